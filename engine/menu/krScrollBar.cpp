/*
 * A vertical scroll bar whose only output is scroll[1], kept between 0 and contentSize minus
 * visibleSize. Input first hit-tests the track. It then continues a drag, starts one on the knob,
 * or on a press steps by arrowStep on an arrow or by pageStep toward the pointer. KnobRect maps
 * the scroll onto the track with a knob sized visible over content, lengthened to the knob's
 * natural size when that is longer. Drag turns pointer movement back into scroll.
 */
#include "engine/menu/krScrollBar.h"

#include "engine/devices/input/krInput.h"
#include "engine/menu/krMenuContainerInput.h"
#include "engine/runtime/krEngine.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{

constexpr char kKnobPrefix[] = "Scroll_";

bool Holds(const krMenuRect& rect, float x, float y)
{
    return rect.left <= x && x < rect.right && rect.top <= y && y < rect.bottom;
}

} // namespace

bool krScrollBar::ReadProperty(krMenuReader* reader, const char* name, const char** attributes)
{
    if (StrEqualNoCase(name, "Scroll"))
    {
        for (const char** pair = attributes; pair && pair[0]; pair += 2)
            if (StrEqualNoCase(pair[0], "Amount")) pageStep = MenuAttributeFloat(pair[1]);
        return true;
    }
    if (track.ReadProperty(reader, name, attributes)) return true;
    if (StrStartsWithNoCase(name, kKnobPrefix))
        return knob.ReadProperty(reader, name + std::strlen(kKnobPrefix), attributes);
    krButton::ReadProperty(reader, name, attributes);
    return true;
}

krMenuRect krScrollBar::GetRect(int32_t) const
{
    return {x, y, 0.0f, 0.0f};
}

bool krScrollBar::Scrolls() const
{
    // Written so that NaN sizes do not scroll either.
    return visibleSize[1] > 0.0f && contentSize[1] > visibleSize[1] && std::isfinite(contentSize[1]);
}

float krScrollBar::MaxScroll() const
{
    return Scrolls() ? contentSize[1] - visibleSize[1] : 0.0f;
}

void krScrollBar::SetScrollFraction(float fraction)
{
    const float s = MaxScroll() * fraction;
    scroll[1] = std::isfinite(s) ? std::clamp(s, 0.0f, MaxScroll()) : 0.0f;
}

float krScrollBar::KnobExtra() const
{
    const krMenuRect natural = knob.GetBounds({});
    const float v = visibleSize[1];
    // Example: natural knob 40, visible 100 and content 1000 give a proportional length of 10 and
    // an extra of 30.
    return std::max(natural.bottom - natural.top - v * v / contentSize[1], 0.0f);
}

krMenuRect krScrollBar::KnobRect() const
{
    const krMenuRect b = track.GetBounds(area);
    if (!Scrolls()) return b;
    const float v = visibleSize[1];
    const float t = contentSize[1];
    const float s = scroll[1];
    const float extra = KnobExtra();
    // The natural length when longer than the proportional one.
    const float length = v * v / t + extra;
    // The extra length is taken back from the top in proportion to the scroll, so at full scroll
    // the knob's bottom sits v below b.top. For example, v 100, t 1000, extra 30 and s 900 give
    // top 90 - 30 = 60 and bottom 100.
    const float top = b.top + s * v / t - extra * s / (t - v);
    return {b.left, top, b.right, top + length};
}

void krScrollBar::Render(krGameMenuRenderData&)
{
    track.Draw(area, krColor::White, false);
    knob.Draw(KnobRect(), krColor::White, false);
}

void krScrollBar::HandleInput(krGameMenuInputData& input)
{
    const float px = input.cursorX;
    const float py = input.cursorY;
    const krMenuRect b = track.GetBounds(area);
    // Outside the track and not dragging, the bar deactivates; a drag keeps it active wherever the
    // pointer goes.
    if (!dragging && !Holds(b, px, py)) return Deactivate(input.stack);
    Activate(input.stack);
    krInput* device = krEngine::Global().GetInput();
    const bool pressed = device != nullptr && device->WasPressed(kMenuClickKey);
    const bool released = device != nullptr && device->WasReleased(kMenuClickKey);
    if (dragging) return Drag(py, pressed, released);

    const krMenuRect knobRect = KnobRect();
    if (Holds(knobRect, px, py)) return Drag(py, pressed, released);
    if (!pressed || !Scrolls()) return;
    float& s = scroll[1];
    if (Holds(track.GetNamedBounds(area, krString(u"Up")), px, py))
        s = std::max(s - arrowStep[1], 0.0f);
    else if (Holds(track.GetNamedBounds(area, krString(u"Down")), px, py))
        s = std::min(s + arrowStep[1], MaxScroll());
    else
    {
        // A pointer above the knob pages up and one below pages down; the knob's own span was
        // handled above, so this only covers the rest of the track.
        const float direction = knobRect.top > py ? -1.0f : py >= knobRect.bottom ? 1.0f : 0.0f;
        s = std::clamp(s + pageStep * direction, 0.0f, MaxScroll());
    }
    if (!std::isfinite(s)) s = 0.0f;
}

void krScrollBar::Drag(float pointerY, bool pressed, bool released)
{
    if (pressed)
    {
        dragAnchor[1] = pointerY;
        dragging = true;
    }
    if (released)
    {
        dragAnchor[1] = pointerY;
        dragging = false;
        return;
    }
    if (!dragging || !Scrolls()) return;
    const float v = visibleSize[1];
    const float t = contentSize[1];
    float& s = scroll[1];
    const float p = s + (pointerY - dragAnchor[1]) * t / v;
    // p scales the pointer's movement by t / v, and n adds the extra-length correction in
    // proportion to that movement.
    const float n = p + KnobExtra() * (p - s) / (t - v);
    if (!std::isfinite(n)) return;
    // Only a result inside 0 to t moves the anchor, so pulling past an end and back keeps the grab
    // point; the last line clamps the scroll to 0..t - v.
    if (0.0f <= n && n < t)
    {
        s = n;
        dragAnchor[1] = pointerY;
    }
    s = n < 0.0f ? 0.0f : std::min(t - v, n);
}
