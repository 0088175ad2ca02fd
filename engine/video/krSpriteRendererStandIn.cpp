/*
 * Passes each text draw request to an optional watcher, and makes this renderer for any video.
 */
#include "engine/video/krSpriteRendererStandIn.h"

void krSpriteRendererStandIn::DrawTextEx(const krString& text, krFont* font, int32_t layout,
                                         const float position[2], int32_t layout2, const krColor* color,
                                         krShader* shader)
{
    // The watcher sees references to the caller's arguments, which are valid only during this
    // call.
    if (textWatcher_) textWatcher_({text, font, layout, position, layout2, color, shader});
}

std::unique_ptr<krSpriteRenderer> CreateSpriteRenderer(krVideo*)
{
    return std::make_unique<krSpriteRendererStandIn>();
}

krShader* GetSpriteAlphaShader()
{
    return nullptr;
}
