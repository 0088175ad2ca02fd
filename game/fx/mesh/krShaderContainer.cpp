#include "game/fx/mesh/krShaderContainer.h"

#include "engine/core/config/krPropertyTable.h"
#include "engine/runtime/krEngine.h"

int32_t krShaderContainer::OnStartElement(krXmlParseContext& context, const char* name,
                                          const char** attributes)
{
    return ReadElement(
        context, name, attributes,
        [this](const krString& file)
        {
            // Without a device (a run without a window) nothing is drawn that would need them.
            if (krVideo* video = Game().GetVideo())
                shaders_.emplace_back(video->LoadShader(file, krPropertyTable()));
        },
        [](const char*, const char*) {});
}
