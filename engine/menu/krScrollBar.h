#pragma once
// A vertical scroll bar: a track (whose elements named "Up..." and "Down..."
// are its arrows) and a knob whose length and place show the visible part of a
// taller content. The pointer drags the knob, clicks an arrow or pages in the
// track; the bar moves only its scroll position, which its owner reads.
#include "engine/menu/krBorder.h"
#include "engine/menu/krButton.h"

class krScrollBar : public krButton
{
    KR_CLASS(krScrollBar, krButton)
public:
    static void DeclareMessages(krMessageDeclarer<krScrollBar>& messages)
    {
        messages.Handle<krGameMenuInput, &krScrollBar::HandleInput>();
        messages.Handle<krGameMenuUpdate, &krScrollBar::OnUpdate>();
        messages.Handle<krGameMenuRender, &krScrollBar::Render>();
    }

    // "Scroll" (its "Amount" is the page step), the track's elements, and
    // "Scroll_" followed by a knob element; the rest goes to the button and
    // counts as read.
    bool ReadProperty(krMenuReader* reader, const char* name, const char** attributes) override;
    // Its position, with no size.
    krMenuRect GetRect(int32_t mode) const override;
    // No update functions run.
    void OnUpdate(krGameMenuUpdateData&) override {}
    // Hover over the track, the arrows and the track once per press, the knob drag.
    void HandleInput(krGameMenuInputData& input) override;
    // The track over area, then the knob, in their normal colours.
    virtual void Render(krGameMenuRenderData& record);

    // (t - v) x f, kept within the scroll range.
    void SetScrollFraction(float fraction);
    // Whether the content is taller than the visible part, so that it scrolls.
    bool Scrolls() const;
    // The furthest scroll: max(0, t - v).
    float MaxScroll() const;
    // The whole track's bounds while the content fits.
    krMenuRect KnobRect() const;

    float dragAnchor[2] = {};
    bool dragging = false;
    krBorder track;
    krBorder knob;
    float scroll[2] = {};
    float visibleSize[2] = {100.0f, 100.0f};
    float contentSize[2] = {1000.0f, 1000.0f};
    float arrowStep[2] = {10.0f, 10.0f};
    krMenuRect area;
    float pageStep = 10.0f;

private:
    // The knob's natural length less the proportional one, when longer.
    float KnobExtra() const;
    void Drag(float pointerY, bool pressed, bool released);
};
