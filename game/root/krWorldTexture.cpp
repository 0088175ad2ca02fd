#include "game/root/krWorldTexture.h"

#include "engine/video/krShaderParamsStandIn.h"
#include "engine/video/krTexture.h"

namespace
{
constexpr int32_t kTextureParamType = 4;
}

void SetWorldTexture(krShaderParams& params, const krString& name, krTexture* texture)
{
    params.AddParam(name, kTextureParamType, false, false);
    // The parameter block cannot hold a texture yet: the reference goes back.
    texture->Release(1);
}
