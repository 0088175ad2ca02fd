/*
 * A horizontal slider whose value lives in the item's Ref function. Each update asks that function
 * for the value with krMenuValue and turns the answer into fraction over Range. Each drag frame
 * turns the pointer into a fraction, passes it through LimitAndSnap, where the PercRange and
 * Precision functions may rewrite the limits and step, and sends the resulting value back with
 * krMenuItemValueChanged. Render snaps the fraction the same way and draws the track with either a
 * fill bar or a sliding knob. The images load in InitFunctions.
 */
#include "engine/menu/krSlider.h"

#include "engine/core/base/krMessageNameRegistry.h"
#include "engine/devices/input/krInput.h"
#include "engine/menu/krMenuContainerInput.h"
#include "engine/runtime/krEngine.h"
#include "engine/sprites/krSpriteRenderer.h"
#include "engine/video/krVideo.h"

#include <algorithm>
#include <cmath>

namespace
{

// A number attribute into the field; text that reads as no finite number
// ("nan", "inf") leaves it as it was, so no NaN reaches the value.
void ReadSliderNumber(const char* text, float& into)
{
    const float number = MenuAttributeFloat(text);
    if (std::isfinite(number)) into = number;
}

// "Min" 0, "Center" 1, "Max" 2; another word leaves the field.
void ReadSliderAlign(const char* text, int32_t& into)
{
    if (StrEqualNoCase(text, "Min"))
        into = 0;
    else if (StrEqualNoCase(text, "Center"))
        into = 1;
    else if (StrEqualNoCase(text, "Max"))
        into = 2;
}

float SliderAlignShift(int32_t align, float extent)
{
    // Example: an extent of 200 gives a shift of 0, 100 or 200 for Min, Center and Max, so pos
    // marks the left, middle or right edge.
    return align == 1 ? extent * 0.5f : align == 2 ? extent : 0.0f;
}

float TextureWidth(const krTextureRef& texture)
{
    // With no texture the width is 0, so a missing bar image leaves the hit area and the knob
    // position unshifted.
    return texture.Get() != nullptr ? float(texture.Get()->GetSize().Width) : 0.0f;
}

} // namespace

krSlider::krSlider()
{
    deactivateWithParent = false;
    LoadShader(krString(u"krSprite_Alpha.KRS"));
}

void krSlider::LoadShader(const krString& name)
{
    krEngine& engine = krEngine::Global();
    krVideo* video = engine.GetVideo();
    if (video == nullptr) return;
    // The slider owns the shader, so a later "Shader" element releases the previous one.
    shader.reset(video->LoadShader(name, krPropertyTable()));
    if (shader != nullptr && engine.GetSpriteRenderer() != nullptr)
        shader->SetParent(engine.GetSpriteRenderer());
}

bool krSlider::ReadProperty(krMenuReader* reader, const char* name, const char** attributes)
{
    const auto each = [attributes](auto&& read)
    {
        for (const char** pair = attributes; pair && pair[0]; pair += 2)
            read(pair[0], pair[1]);
    };
    if (StrEqualNoCase(name, "Image"))
        each(
            [this](const char* key, const char* value)
            {
                if (StrEqualNoCase(key, "Background"))
                    backgroundName = krString::FromUtf8(value);
                else if (StrEqualNoCase(key, "Slider"))
                    barName = krString::FromUtf8(value);
                else if (StrEqualNoCase(key, "Style"))
                    style = MenuAttributeInt(value);
            });
    else if (StrEqualNoCase(name, "Shader"))
        each(
            [this](const char* key, const char* value)
            {
                if (StrEqualNoCase(key, "Name")) LoadShader(krString::FromUtf8(value));
            });
    else if (StrEqualNoCase(name, "Pos"))
        each(
            [this](const char* key, const char* value)
            {
                if (StrEqualNoCase(key, "x")) ReadSliderNumber(value, pos[0]);
                if (StrEqualNoCase(key, "y")) ReadSliderNumber(value, pos[1]);
            });
    else if (StrEqualNoCase(name, "Range"))
        each(
            [this](const char* key, const char* value)
            {
                if (StrEqualNoCase(key, "Min")) ReadSliderNumber(value, rangeMin);
                if (StrEqualNoCase(key, "Max")) ReadSliderNumber(value, rangeMax);
            });
    else if (StrEqualNoCase(name, "PercRange"))
        each(
            [this](const char* key, const char* value)
            {
                if (StrEqualNoCase(key, "Min")) ReadSliderNumber(value, percRangeMin);
                if (StrEqualNoCase(key, "Max")) ReadSliderNumber(value, percRangeMax);
                if (StrEqualNoCase(key, "Func")) percRangeFunction.classId = MenuAttributeHash(value);
            });
    else if (StrEqualNoCase(name, "Precision"))
        each(
            [this](const char* key, const char* value)
            {
                if (StrEqualNoCase(key, "Value")) ReadSliderNumber(value, precision);
                if (StrEqualNoCase(key, "Func")) precisionFunction.classId = MenuAttributeHash(value);
            });
    else if (StrEqualNoCase(name, "Align"))
        each(
            [this](const char* key, const char* value)
            {
                if (StrEqualNoCase(key, "x")) ReadSliderAlign(value, alignX);
                if (StrEqualNoCase(key, "y")) ReadSliderAlign(value, alignY);
            });
    else
        return krGameMenuItem::ReadProperty(reader, name, attributes);
    return true;
}

void krSlider::InitFunctions()
{
    krVideo* video = krEngine::Global().GetVideo();
    if (video == nullptr) return;
    // Loading here picks up any image names that ReadProperty set.
    background.Reset(video->LoadTexture(backgroundName));
    bar.Reset(video->LoadTexture(barName));
    const float value = AskValue();
    fraction = FractionOf(value);
    // Sending the value straight back gives the Ref function the slider's starting value; the
    // fraction is first snapped at the next Render.
    TellValue(value);
}

krMenuRect krSlider::GetRect(int32_t) const
{
    const krTexture* track = background.Get();
    if (track == nullptr) return {pos[0], pos[1], pos[0], pos[1]};
    const krTextureSize size = track->GetSize();
    const float w = float(size.Width);
    const float h = float(size.Height);
    const float left = pos[0] - SliderAlignShift(alignX, w);
    const float top = pos[1] - SliderAlignShift(alignY, h);
    return {left, top, left + w, top + h};
}

float krSlider::AskValue()
{
    EnterMessageNameOnce<krMenuValue>();
    krMenuValueData asked;
    asked.item = this;
    asked.value = 0.0f;
    SendToEntry<krMenuValue>(refFunc, asked);
    return asked.value;
}

void krSlider::TellValue(float value)
{
    EnterMessageNameOnce<krMenuItemValueChanged>();
    krMenuItemValueChangedData changed;
    changed.item = this;
    changed.value = value;
    SendToEntry<krMenuItemValueChanged>(refFunc, changed);
}

float krSlider::FractionOf(float value) const
{
    // An empty range (Min = Max) has every value at fraction 0.
    const float span = rangeMax - rangeMin;
    // Example: Range 10..30 and value 25 give 0.75; values outside the range give fractions
    // outside 0..1.
    const float f = span != 0.0f ? (value - rangeMin) / span : 0.0f;
    return std::isfinite(f) ? f : 0.0f;
}

float krSlider::LimitAndSnap(float f)
{
    EnterMessageNameOnce<krSliderPercRangeMessage>();
    EnterMessageNameOnce<krSliderPrecisionMessage>();
    krSliderPercRangeData limits;
    limits.item = this;
    // The limits start at PercRange, and the answering function may rewrite them, as it may
    // rewrite the precision below.
    limits.minimum = percRangeMin;
    limits.maximum = percRangeMax;
    SendToEntry<krSliderPercRangeMessage>(percRangeFunction, limits);
    krSliderPrecisionData step;
    step.item = this;
    step.precision = precision;
    SendToEntry<krSliderPrecisionMessage>(precisionFunction, step);
    const float lo = limits.minimum;
    const float hi = limits.maximum;
    const float p = step.precision;
    // NaN passes no comparison: it starts at the lower limit instead.
    if (std::isnan(f)) f = std::isfinite(lo) ? lo : 0.0f;
    if (f < lo)
        f = lo;
    else if (f > hi)
        f = hi;
    if (p != 0.0f && std::isfinite(p))
    {
        // Adding half a step before truncating rounds f at or above zero to the nearest step: p
        // 0.25 and f 0.6 give trunc(2.9) = 2, which is 0.5.
        const float snapped = std::trunc((p * 0.5f + f) / p) * p;
        if (std::isfinite(snapped)) f = snapped;
    }
    return std::isfinite(f) ? f : 0.0f;
}

void krSlider::OnUpdate(krGameMenuUpdateData& record)
{
    krGameMenuItem::OnUpdate(record);
    // Re-reads the value after the Update functions run, so a value changed elsewhere moves the
    // bar.
    fraction = FractionOf(AskValue());
}

void krSlider::HandleInput(krGameMenuInputData& input)
{
    krInput* device = krEngine::Global().GetInput();
    // Without a track (no video device) there is nothing to hit.
    if (!IsEnabled() || input.depth != 1 || background.Get() == nullptr || device == nullptr)
    {
        Deactivate(input.stack);
        return;
    }
    const krMenuRect r = GetRect(0);
    const float barWidth = TextureWidth(bar);
    krMenuRect hit = r;
    // In knob styles the hit area loses the bar's width on the right, because the knob's left edge
    // reaches at most the track width minus the bar width; style 1 also gets 10 units of slack
    // above and below.
    if (style != 0) hit.right -= barWidth;
    if (style == 1)
    {
        hit.top -= 10.0f;
        hit.bottom += 10.0f;
    }
    if (!active)
    {
        const bool inside = hit.left <= input.cursorX && input.cursorX < hit.right &&
                            hit.top <= input.cursorY && input.cursorY < hit.bottom;
        // A drag starts only on a press inside the hit area; hovering alone does nothing.
        if (inside && device->WasPressed(kMenuClickKey)) Activate(input.stack);
        return;
    }
    // Dragging: the pointer is followed wherever it is. A track no wider than
    // the bar (or than nothing) has no span and keeps fraction 0.
    const float span = style == 0 ? r.right - r.left : hit.right - r.left;
    // In knob styles the pointer stands for the knob's centre. For example, track 200, bar 20 and
    // a pointer at left + 110 give along 100 over span 180, a fraction of about 0.56.
    const float along = style == 0 ? input.cursorX - r.left : input.cursorX - r.left - barWidth * 0.5f;
    fraction = LimitAndSnap(span > 0.0f ? along / span : 0.0f);
    // The value uses the fraction clamped to 0..1 even where the limits allow more, so the value
    // sent stays between rangeMin and rangeMax.
    const float g = std::clamp(fraction, 0.0f, 1.0f);
    const float value = rangeMin + (rangeMax - rangeMin) * g;
    TellValue(std::isfinite(value) ? value : rangeMin);
    // The release is checked after the value is sent, so the last drag position still reaches the
    // Ref function.
    if (device->WasReleased(kMenuClickKey)) Deactivate(input.stack);
}

void krSlider::Render(krGameMenuRenderData& record)
{
    // Limits and precision apply here too, so a fraction read in OnUpdate is drawn snapped.
    fraction = LimitAndSnap(fraction);
    krSpriteRenderer* sprites = krEngine::Global().GetSpriteRenderer();
    krTexture* track = background.Get();
    if (sprites == nullptr || track == nullptr) return;
    const float* tint = record.colour;
    const krColor shade{colour[0] * tint[0], colour[1] * tint[1], colour[2] * tint[2], colour[3] * tint[3]};
    // Falls back to the renderer's alpha sprite shader when the slider has no shader of its own.
    krShader* used = shader != nullptr ? shader.get() : sprites->GetShader(krSpriteShader::Alpha);
    const krMenuRect r = GetRect(0);
    const krTextureSize trackSize = track->GetSize();
    const float trackSource[4] = {0.0f, 0.0f, float(trackSize.Width), float(trackSize.Height)};
    const float corner[2] = {r.left, r.top};
    sprites->DrawImage(track, trackSource, corner, shade, used);
    krTexture* knob = bar.Get();
    if (knob == nullptr) return;
    const krTextureSize barSize = knob->GetSize();
    if (style == 0)
    {
        // In fill style the bar's source is cut to fraction of its width and drawn from the
        // track's corner; for example, a bar 200 wide at fraction 0.3 draws 60.
        const float source[4] = {0.0f, 0.0f, float(barSize.Width) * fraction, float(barSize.Height)};
        sprites->DrawImage(knob, source, corner, shade, used);
        return;
    }
    const float source[4] = {0.0f, 0.0f, float(barSize.Width), float(barSize.Height)};
    // The knob slides over the track width minus the bar width, so at fraction 1 its right edge
    // meets the track's.
    const float place[2] = {r.left + float(trackSize.Width - barSize.Width) * fraction, r.top};
    sprites->DrawImage(knob, source, place, shade, used);
}
