#include "game/root/layer/krWorldTexture.h"

#include "engine/video/krTexture.h"
#include "engine/video/shaders/krShaderParams.h"

void SetWorldTexture(krShaderParams& params, const krString& name, krTexture* texture)
{
    const uint32_t id = params.AddParam(name, krShaderParamTexture, false, true);
    krShaderParamEntry* entry = nullptr;
    // A parameter of another kind under the name keeps its value; the texture then goes back.
    if (params.FindById(id, &entry) && entry->SetOwnedTexture(texture)) return;
    delete texture;
}
