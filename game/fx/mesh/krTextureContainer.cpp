#include "game/fx/mesh/krTextureContainer.h"

#include "engine/runtime/krEngine.h"

int32_t krTextureContainer::OnStartElement(krXmlParseContext& context, const char* name,
                                           const char** attributes)
{
    return ReadElement(
        context, name, attributes,
        [this](const krString& file)
        {
            // Without a device (a run without a window) nothing is drawn that would need them.
            if (krVideo* video = Game().GetVideo()) textures_.emplace_back(video->LoadTexture(file));
        },
        [](const char*, const char*) {});
}
