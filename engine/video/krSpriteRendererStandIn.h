#pragma once
// Stand-in for the sprite renderer until the video subsystem is built: records
// the texts it is asked to draw. Delete with the other stand-ins of this folder.
#include "engine/video/krSpriteRenderer.h"

#include <string>
#include <vector>

class krSpriteRendererStandIn : public krSpriteRenderer
{
public:
    struct DrawnText
    {
        std::u16string text;
        krFont* font;
        int32_t layout;
        float x;
        float y;
        int32_t layout2;
        krColor color;
        krShader* shader;
    };

    explicit krSpriteRendererStandIn(krVideo* video) : video(video) {}

    void DrawTextEx(const krString& text, krFont* font, int32_t layout, const float position[2],
                    int32_t layout2, const krColor* color, krShader* shader) override;

    krVideo* video;
    std::vector<DrawnText> texts;
};
