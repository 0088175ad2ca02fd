#pragma once
// The conversions of the editor's live tool windows, which take on every
// keystroke: a number or integer is read from the start of the text ("12abc"
// gives 12); a text that gives none, or no finite float, or no 32-bit integer,
// keeps the value, so clearing a box to retype changes nothing. Angles show in
// degrees and keep radians; colours go to the colour chooser as 0x00BBGGRR,
// each channel clamped to 0..255 first.
#include "engine/core/base/krString.h"
#include "engine/core/math/krColor.h"
#include "platform/ui/UiTypes.h"

#include <cstdint>
#include <string>

namespace ui
{
class Dialog;
}

inline constexpr float kToolWindowPi = 3.1415927f;

std::string ShowToolFloat(float value);
void TakeToolFloat(const std::string& text, float& value);
void TakeToolInteger(const std::string& text, int32_t& value);
float DegreesOf(float radians);
float RadiansOf(float degrees);
ui::ColorRef PackToolColor(const krColor& color);
// Red, green and blue of the packed colour; the fourth component stays.
void UnpackToolColor(ui::ColorRef packed, krColor& color);

// One control's exchange in a live tool window: showing writes the text only
// when it differs (a short text; a box being typed in keeps its caret),
// taking reads the control's text. A missing control exchanges nothing.
class krToolExchange
{
public:
    krToolExchange(ui::Dialog& dialog, bool take) : dialog_(dialog), take_(take) {}
    bool IsTaking() const { return take_; }
    void Float(int32_t control, float& value);
    void Integer(int32_t control, int32_t& value);
    void Angle(int32_t control, float& radians);
    void Text(int32_t control, krString& value);
    void Check(int32_t control, int32_t& value);
    void Choice(int32_t control, int32_t& value);

private:
    void Show(int32_t control, const std::string& text);
    bool Read(int32_t control, std::string& text) const;

    ui::Dialog& dialog_;
    const bool take_;
};
