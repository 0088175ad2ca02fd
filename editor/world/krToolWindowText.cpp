/*
 * Converts stored values to and from the text of tool-window boxes and the colour chooser's packed
 * colours, and gives krToolExchange its show and take steps for each control. Showing formats the
 * value and writes only text that changed. Taking reads the text and parses it, and any failure
 * leaves the value untouched.
 */
#include "editor/world/krToolWindowText.h"

#include "platform/ui/DataExchange.h"
#include "platform/ui/Dialog.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace
{
// Texts longer than this are written without first being compared.
constexpr size_t kMostComparedToolText = 256;

// Past leading white space and a '+', which the C library's readers allow.
const char* ToolNumberStart(const std::string& text)
{
    const char* at = text.c_str();
    while (*at == ' ' || *at == '\t' || *at == '\n' || *at == '\r' || *at == '\f' || *at == '\v')
        ++at;
    // std::from_chars accepts neither white space nor a '+', so both are skipped: "  +12" reads as
    // 12. In "+-5" the '+' is kept, so the parse fails.
    if (*at == '+' && at[1] != '-') ++at;
    return at;
}

int32_t ToolColorChannel(float value)
{
    // The negated test also sends NaN to 0. The scaled value is capped and truncated: 0.5 gives
    // 127 and 2.0 gives 255.
    if (!(value > 0.0f)) return 0;
    return int32_t(std::min(value * 255.0f, 255.0f));
}
} // namespace

std::string ShowToolFloat(float value)
{
    return ui::FormatNumber(double(value));
}

void TakeToolFloat(const std::string& text, float& value)
{
    const char* start = ToolNumberStart(text);
    double parsed = 0.0;
    const std::from_chars_result read = std::from_chars(start, text.c_str() + text.size(), parsed);
    // "1e400" fails in from_chars, "inf" fails the finite test and "1e39" exceeds the float range;
    // each of them keeps the old value.
    if (read.ec != std::errc() || !std::isfinite(parsed) ||
        std::fabs(parsed) > double(std::numeric_limits<float>::max()))
        return;
    value = float(parsed);
}

void TakeToolInteger(const std::string& text, int32_t& value)
{
    const char* start = ToolNumberStart(text);
    int64_t parsed = 0;
    const std::from_chars_result read = std::from_chars(start, text.c_str() + text.size(), parsed);
    // The parse goes through 64 bits so that "3000000000" is rejected rather than wrapped; "12.7"
    // gives 12.
    if (read.ec != std::errc() || parsed < INT32_MIN || parsed > INT32_MAX) return;
    value = int32_t(parsed);
}

float DegreesOf(float radians)
{
    return float(double(radians) * 180.0 / double(kToolWindowPi));
}

float RadiansOf(float degrees)
{
    return float(double(degrees) * double(kToolWindowPi) / 180.0);
}

ui::ColorRef PackToolColor(const krColor& color)
{
    // Red goes in the low byte: r=1, g=0.5, b=0 gives 0x00007FFF.
    return ui::ColorRef(ToolColorChannel(color.r)) | ui::ColorRef(ToolColorChannel(color.g)) << 8 |
           ui::ColorRef(ToolColorChannel(color.b)) << 16;
}

void UnpackToolColor(ui::ColorRef packed, krColor& color)
{
    // 0x7F gives 127/255, about 0.498, so a stored 0.5 comes back slightly lower.
    color.r = float(packed & 0xFF) / 255.0f;
    color.g = float(packed >> 8 & 0xFF) / 255.0f;
    color.b = float(packed >> 16 & 0xFF) / 255.0f;
}

void krToolExchange::Show(int32_t control, const std::string& text)
{
    ui::Control* box = dialog_.GetControl(control);
    if (!box) return;
    // Equal text is not rewritten, so a box being typed in keeps its caret.
    if (text.size() <= kMostComparedToolText && box->GetText() == text) return;
    box->SetText(text);
}

bool krToolExchange::Read(int32_t control, std::string& text) const
{
    const ui::Control* box = dialog_.GetControl(control);
    if (!box) return false;
    text = box->GetText();
    return true;
}

void krToolExchange::Float(int32_t control, float& value)
{
    std::string text;
    if (!take_)
        Show(control, ShowToolFloat(value));
    else if (Read(control, text))
        TakeToolFloat(text, value);
}

void krToolExchange::Integer(int32_t control, int32_t& value)
{
    std::string text;
    if (!take_)
        Show(control, ui::FormatInteger(value));
    else if (Read(control, text))
        TakeToolInteger(text, value);
}

void krToolExchange::Angle(int32_t control, float& radians)
{
    float degrees = DegreesOf(radians);
    Float(control, degrees);
    // Taking converts the degrees back to radians even when the box was not edited.
    if (take_) radians = RadiansOf(degrees);
}

void krToolExchange::Text(int32_t control, krString& value)
{
    std::string text;
    if (!take_)
        Show(control, value.ToUtf8());
    else if (Read(control, text))
        value = krString::FromUtf8(text.c_str());
}

void krToolExchange::Check(int32_t control, int32_t& value)
{
    ui::Control* box = dialog_.GetControl(control);
    if (!box) return;
    // A ticked box keeps a flag's other set values (a shadow mode of 2).
    if (take_)
        value = box->GetCheck() == 0 ? 0 : value != 0 ? value : 1;
    else
        box->SetCheck(value != 0 ? 1 : 0);
}

void krToolExchange::Choice(int32_t control, int32_t& value)
{
    ui::Control* box = dialog_.GetControl(control);
    if (!box) return;
    if (!take_)
        box->SetCurSel(value);
    else if (box->GetCurSel() >= 0)
        value = box->GetCurSel();
}
