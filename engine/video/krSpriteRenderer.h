#pragma once
// The 2D sprite and text renderer that HUD, menu and overlay text is drawn with.
#include "engine/core/base/krString.h"
#include "engine/core/math/krColor.h"

#include <cstdint>
#include <memory>

class krFont;
class krShader;
class krVideo;

class krSpriteRenderer
{
public:
    virtual ~krSpriteRenderer() = default;

    // Draws the text with its colour codes; the two layout arguments and negative
    // positions are the renderer's to interpret.
    virtual void DrawTextEx(const krString& text, krFont* font, int32_t layout, const float position[2],
                            int32_t layout2, const krColor* color, krShader* shader) = 0;
};

// The renderer for the video device.
std::unique_ptr<krSpriteRenderer> CreateSpriteRenderer(krVideo* video);

// The alpha-blend sprite shader ("krSprite_Alpha.KRS") that the renderer loads.
krShader* GetSpriteAlphaShader();
