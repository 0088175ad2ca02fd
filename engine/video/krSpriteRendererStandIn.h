#pragma once
// Stand-in for the sprite renderer until the video subsystem is built: it draws
// nothing and only tells its watcher what it was asked to draw. Delete with the
// other stand-ins of this folder.
#include "engine/video/krSpriteRenderer.h"

#include <functional>

class krSpriteRendererStandIn : public krSpriteRenderer
{
public:
    struct DrawnText
    {
        const krString& text;
        krFont* font;
        int32_t layout;
        const float* position;
        int32_t layout2;
        const krColor* color;
        krShader* shader;
    };
    // An empty watcher (the default) hears nothing.
    using TextWatcher = std::function<void(const DrawnText& drawn)>;

    void DrawTextEx(const krString& text, krFont* font, int32_t layout, const float position[2],
                    int32_t layout2, const krColor* color, krShader* shader) override;

    void SetTextWatcher(TextWatcher watcher) { textWatcher_ = std::move(watcher); }

private:
    TextWatcher textWatcher_;
};
