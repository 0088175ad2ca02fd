#pragma once
// The horizontal slider of the menus: a track image and over it a bar, either
// a fill bar cut at the current fraction (style 0) or a knob placed along the
// track. Pressing the first mouse button on it and dragging sets the fraction;
// the value lives in its "Ref" function, which it asks every frame and tells of
// every drag frame. Without a video device it has no images, no extent, takes
// no input and draws nothing.
#include "engine/menu/krGameMenuItem.h"
#include "engine/video/krTexture.h"
#include "engine/video/shaders/krShader.h"

#include <memory>

class krSlider : public krGameMenuItem
{
    KR_CLASS(krSlider, krGameMenuItem)
public:
    static void DeclareMessages(krMessageDeclarer<krSlider>& messages)
    {
        messages.Handle<krGameMenuInput, &krSlider::HandleInput>();
        messages.Handle<krGameMenuUpdate, &krSlider::OnUpdate>();
        messages.Handle<krGameMenuRender, &krSlider::Render>();
        messages.Handle<krMenuClicked, &krSlider::OnClicked>();
    }

    // Loads the sprite shader through the video device, when there is one.
    krSlider();

    // "Image", "Shader", "Pos", "Range", "PercRange", "Precision" and "Align";
    // any other name goes to the base.
    bool ReadProperty(krMenuReader* reader, const char* name, const char** attributes) override;
    // Loads the images, reads the function's value and tells it back. The base's
    // functions get no krMenuItemInit.
    void InitFunctions() override;
    // The track's rectangle at the position, by the alignment; {pos, pos}
    // without a track image.
    krMenuRect GetRect(int32_t mode) const override;
    // The Update functions, then the fraction from the function's value.
    void OnUpdate(krGameMenuUpdateData& record) override;
    virtual void HandleInput(krGameMenuInputData& input);
    virtual void Render(krGameMenuRenderData& record);
    void OnClicked(const krMenuCallData&) {}

    // The fraction limited by the range functions (or PercRange) and snapped to
    // the precision; NaN becomes the lower limit.
    float LimitAndSnap(float fraction);
    // The function's value (0 when none answers) as a fraction of the range.
    float FractionOf(float value) const;
    // The function's value; 0 when nothing answers.
    float AskValue();

    krString backgroundName{u"Slider_Background.KRT"};
    krString barName{u"Slider_Bar.KRT"};
    krTextureRef background;
    krTextureRef bar;
    std::unique_ptr<krShader> shader;
    float pos[2] = {0.0f, 0.0f};
    float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float rangeMin = 0.0f;
    float rangeMax = 1.0f;
    float precision = 0.0f;
    float percRangeMin = 0.0f;
    float percRangeMax = 1.0f;
    int32_t alignX = 0;
    int32_t alignY = 0;
    krMenuFuncEntry percRangeFunction;
    krMenuFuncEntry precisionFunction;
    int32_t style = 0;
    float fraction = 1.0f;

private:
    void LoadShader(const krString& name);
    void TellValue(float value);
};
