#include "engine/video/krSpriteRendererStandIn.h"
#include "engine/core/base/krRecentLog.h"

void krSpriteRendererStandIn::DrawTextEx(const krString& text, krFont* font, int32_t layout,
                                         const float position[2], int32_t layout2, const krColor* color,
                                         krShader* shader)
{
    AppendRecent(texts, {std::u16string(text.View()), font, layout, position[0], position[1], layout2,
                         color != nullptr ? *color : krColor{}, shader});
}

std::unique_ptr<krSpriteRenderer> CreateSpriteRenderer(krVideo* video)
{
    return std::make_unique<krSpriteRendererStandIn>(video);
}

krShader* GetSpriteAlphaShader()
{
    return nullptr;
}
