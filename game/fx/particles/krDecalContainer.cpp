/*
 * Reads a DecalContainer element's attributes into its name, capacity, texture and shader, and on
 * entering a scene registers the container and binds that texture to the shader under
 * "DecalTexture". OnSceneAdd binds whatever shader and texture the attributes left behind, so the
 * element is read before the container joins a scene.
 */
#include "game/fx/particles/krDecalContainer.h"

#include "engine/core/config/krPropertyTable.h"
#include "engine/runtime/krEngine.h"
#include "engine/video/shaders/krShaderParamEntry.h"

namespace
{
// The texture addressing that stops at the edges.
constexpr int32_t kDecalClampAddress = 3;
} // namespace

int32_t krDecalContainer::OnStartElement(krXmlParseContext& context, const char* name,
                                         const char** attributes)
{
    // This handler is pushed even for an element of another name, which then returns 1 with
    // nothing read.
    context.Push(this);
    if (!StrEqualNoCase(name, "DecalContainer")) return 1;
    // Without a device (a run without a window) nothing is drawn that would need them.
    krVideo* video = Game().GetVideo();
    // Attributes come as name/value pairs ending at a null name and are applied in the order they
    // stand, so of repeated Texture or Shader keys the last one is kept.
    for (; attributes[0]; attributes += 2)
    {
        const char* key = attributes[0];
        const krString value = krString::FromUtf8(attributes[1]);
        if (StrEqualNoCase(key, "Name"))
            registration_.SetName(value);
        else if (StrEqualNoCase(key, "Count"))
            SetCapacity(value.ToInt());
        else if (StrEqualNoCase(key, "Texture") && video)
        {
            texture.Reset(video->LoadTexture(value));
            if (krTexture* loaded = texture.Get())
            {
                loaded->SetAddressU(kDecalClampAddress);
                loaded->SetAddressV(kDecalClampAddress);
            }
        }
        else if (StrEqualNoCase(key, "Shader") && video)
        {
            shader.reset(video->LoadShader(value, krPropertyTable()));
            if (shader) shader->SetParent(&params);
        }
    }
    return 1;
}

void krDecalContainer::OnSceneAdd()
{
    registration_.Enter(this);
    if (!shader) return;
    // The parameter is added on every scene entry, and it gets whatever texture the Texture
    // attribute loaded.
    const uint32_t id = shader->AddParam(krString(u"DecalTexture"), krShaderParamTexture, false, false);
    shader->SetTexture(id, texture.Get());
}
