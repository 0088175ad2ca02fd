/*
 * Resolves the texture files a mesh material names and stores each loaded texture as an owned
 * texture parameter of the block. For each texture slot, ChooseTextureFile tries variant and
 * detail files before the plain name, the loader is called once, and SetLoadedTexture adds or
 * reuses the parameter. Until some Tex1 exists, each chosen file's companion "_S" file is looked
 * for and loaded as Tex1.
 */
#include "engine/core/io/krResourceFactory.h"
#include "engine/video/krTexture.h"
#include "engine/video/krVideo.h"
#include "engine/video/shaders/krMeshTextureSlot.h"
#include "engine/video/shaders/krShaderParams.h"

#include <algorithm>
#include <array>

namespace
{
// The name less its last four characters (the extension and its dot).
krString WithoutExtension(const krString& name)
{
    // For example, "rock.tga" becomes "rock", and a name of four characters or fewer becomes
    // empty.
    return krString(name.View().substr(0, name.View().size() - std::min<size_t>(4, name.View().size())));
}

krString Joined(std::initializer_list<std::u16string_view> parts)
{
    std::u16string text;
    for (const std::u16string_view part : parts)
        text += part;
    return krString(std::u16string_view(text));
}

// The first of the material's own variant and detail files that the texture
// folders have, else the name as the material gives it.
krString ChooseTextureFile(const krString& name, const krString& variant, const krString& detailSuffix)
{
    const krString stem = WithoutExtension(name);
    const std::u16string_view base = stem.View();
    // For example, "rock.tga" with detail "_1" and variant "B" tries rock_1B.KRT, rockB.KRT and
    // rock_1.KRT, in that order.
    const std::array<krString, 3> candidates{
        Joined({base, detailSuffix.View(), variant.View(), u".KRT"}),
        Joined({base, variant.View(), u".KRT"}),
        Joined({base, detailSuffix.View(), u".KRT"}),
    };
    krString found;
    for (const krString& candidate : candidates)
        if (TextureFactory.FindFile(found, candidate, false)) return candidate;
    return name;
}
} // namespace

void krShaderParams::LoadTextures(const TextureLoader& load, const std::vector<krMeshTextureSlot>& slots,
                                  const krString& variant, const krString& detailSuffix)
{
    // Once a Tex1 exists, from the material or from a companion, no further companions are looked
    // for.
    bool hasTex1 = std::any_of(slots.begin(), slots.end(),
                               [](const krMeshTextureSlot& slot) { return slot.Name.EqualsW(u"Tex1"); });
    for (const krMeshTextureSlot& slot : slots)
    {
        if (slot.Type != krMeshTextureSlot::kTextureSlot) continue;
        // Slot values are UTF-8 bytes.
        const krString name =
            krString::FromUtf8Bytes(reinterpret_cast<const char*>(slot.Value.data()), slot.Value.size());
        const krString chosen = ChooseTextureFile(name, variant, detailSuffix);
        SetLoadedTexture(slot.Name, load(chosen));
        if (hasTex1) continue;
        krString companion;
        // The companion is built from the chosen file. For example, rockB.KRT gives rockB_S.KRT,
        // and an unreplaced rock.tga gives rock_S.KRT.
        if (!TextureFactory.FindFile(companion, Joined({WithoutExtension(chosen).View(), u"_S.KRT"}), false))
            continue;
        SetLoadedTexture(krString(u"Tex1"), load(companion));
        hasTex1 = true;
    }
}

void krShaderParams::LoadTextures(krVideo* video, const std::vector<krMeshTextureSlot>& slots,
                                  const krString& variant, const krString& detailSuffix)
{
    LoadTextures([video](const krString& name) { return video->LoadTexture(name); }, slots, variant,
                 detailSuffix);
}

// AddParam leaves an existing entry as it is, so FindOwn always finds one in this block. A texture
// entry takes the new handle as owned and deletes the handle it owned before.
void krShaderParams::SetLoadedTexture(const krString& name, krTexture* texture)
{
    krShaderParamEntry* entry = FindOwn(AddParam(name, krShaderParamTexture, false, true));
    // A parameter of another kind under that name keeps its value.
    if (!entry->SetOwnedTexture(texture)) delete texture;
}
