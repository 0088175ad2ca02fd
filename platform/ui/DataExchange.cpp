/*
 * Moves values between a dialog's members and its controls, one field at a time, in the direction
 * fixed when the DataExchange is made. Numbers are formatted with to_chars and parsed with
 * from_chars after trimming white space and a single leading plus. The first integer or number
 * that fails to parse marks the exchange failed, and every later operation on the same object then
 * returns without touching its control.
 */
#include "platform/ui/DataExchange.h"

#include "platform/ui/Application.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Services.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <string_view>

namespace ui
{
namespace
{

// A combo box's text holds at most this many bytes when taken.
constexpr size_t kMaxComboText = 255;

std::string_view Trimmed(const std::string& text)
{
    // Only space, tab, CR and LF are trimmed; text made of nothing but those gives an empty view,
    // which both parsers reject.
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const size_t last = text.find_last_not_of(" \t\r\n");
    return std::string_view(text).substr(first, last - first + 1);
}

// A leading '+' that from_chars does not take.
std::string_view WithoutPlus(std::string_view text)
{
    // "+5" becomes "5", but a lone "+", "+-5" and "++5" are kept so that from_chars rejects them.
    return text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+' ? text.substr(1) : text;
}

} // namespace

Field TextField(int32_t control, std::string& member)
{
    return {control, FieldKind::Text, &member};
}

Field IntegerField(int32_t control, int32_t& member)
{
    return {control, FieldKind::Integer, &member};
}

Field NumberField(int32_t control, float& member)
{
    return {control, FieldKind::Number, &member};
}

Field FlagField(int32_t control, int32_t& member)
{
    return {control, FieldKind::Flag, &member};
}

Field ChoiceField(int32_t control, int32_t& member)
{
    return {control, FieldKind::Choice, &member};
}

Field ComboTextField(int32_t control, std::string& member)
{
    return {control, FieldKind::ComboText, &member};
}

Field SliderField(int32_t control, int32_t& member)
{
    return {control, FieldKind::Slider, &member};
}

std::string FormatInteger(int32_t value)
{
    return std::to_string(value);
}

std::string FormatNumber(double value)
{
    char text[64];
    const std::to_chars_result result =
        std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6);
    return std::string(text, result.ptr);
}

std::optional<int32_t> ParseInteger(const std::string& text)
{
    const std::string_view digits = WithoutPlus(Trimmed(text));
    int64_t value = 0;
    // Parsing into 64 bits lets the range check below catch 3000000000: it parses, then fails as
    // above INT32_MAX. The end check rejects trailing text such as "12abc".
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return int32_t(value);
}

std::optional<float> ParseNumber(const std::string& text)
{
    const std::string_view digits = WithoutPlus(Trimmed(text));
    double value = 0.0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    // from_chars accepts inf and nan, which isfinite rejects; 1e39 parses as a double but exceeds
    // FLT_MAX and is rejected.
    if (!std::isfinite(value) || std::fabs(value) > FLT_MAX) return std::nullopt;
    return float(value);
}

void DataExchange::Fail(int32_t control, const char* message)
{
    failed_ = true;
    dialog_.SetFocusControl(control);
    MessageBox(message, dialog_.GetApplication().GetAppName(), kMbOk | kMbIconExclamation, dialog_.Id());
}

void DataExchange::Text(int32_t control, std::string& member)
{
    Control* box = dialog_.GetControl(control);
    if (failed_ || !box) return;
    if (take_)
        member = box->GetText();
    else
        box->SetText(member);
}

void DataExchange::Integer(int32_t control, int32_t& member)
{
    Control* box = dialog_.GetControl(control);
    if (failed_ || !box) return;
    if (!take_)
        box->SetText(FormatInteger(member));
    else if (const std::optional<int32_t> value = ParseInteger(box->GetText()))
        member = *value;
    else
        Fail(control, "Please enter an integer.");
}

void DataExchange::Number(int32_t control, float& member)
{
    Control* box = dialog_.GetControl(control);
    if (failed_ || !box) return;
    if (!take_)
        box->SetText(FormatNumber(member));
    else if (const std::optional<float> value = ParseNumber(box->GetText()))
        member = *value;
    else
        Fail(control, "Please enter a number.");
}

void DataExchange::Flag(int32_t control, int32_t& member)
{
    Plain(control, member, &Control::GetCheck, &Control::SetCheck);
}

void DataExchange::Choice(int32_t control, int32_t& member)
{
    Plain(control, member, &Control::GetCurSel, &Control::SetCurSel);
}

void DataExchange::ComboText(int32_t control, std::string& member)
{
    Control* box = dialog_.GetControl(control);
    if (failed_ || !box) return;
    if (take_)
    {
        // Whole characters only.
        size_t cut = std::min(box->GetText().size(), kMaxComboText);
        // A byte of the form 10xxxxxx continues a UTF-8 character, so the cut backs up to that
        // character's first byte: 254 ASCII bytes followed by a two-byte character keep only the
        // 254.
        while (cut > 0 && cut < box->GetText().size() && (uint8_t(box->GetText()[cut]) & 0xC0) == 0x80)
            --cut;
        member = box->GetText().substr(0, cut);
    }
    else if (box->SelectString(-1, member) < 0)
    {
        // No entry starts with the text: clearing the selection first blanks a combo box's text,
        // and the member's own text is then put in its place; a match instead shows the entry
        // through SetCurSel.
        box->SetCurSel(-1);
        box->SetText(member);
    }
}

void DataExchange::Slider(int32_t control, int32_t& member)
{
    Plain(control, member, &Control::GetPos, &Control::SetPos);
}

// Setter is a template parameter because SetCheck returns nothing while SetCurSel returns bool, so
// their member pointers differ in type.
template <class Setter>
void DataExchange::Plain(int32_t control, int32_t& member, int32_t (Control::*get)() const, Setter set)
{
    Control* box = dialog_.GetControl(control);
    if (failed_ || !box) return;
    if (take_)
        member = (box->*get)();
    else
        (box->*set)(member);
}

void DataExchange::Exchange(const Field& field)
{
    switch (field.kind)
    {
    case FieldKind::Text:
        // Each kind reads the pointer type its factory stores; a Field whose kind and pointer
        // disagree makes std::get throw std::bad_variant_access.
        Text(field.control, *std::get<std::string*>(field.member));
        break;
    case FieldKind::Integer:
        Integer(field.control, *std::get<int32_t*>(field.member));
        break;
    case FieldKind::Number:
        Number(field.control, *std::get<float*>(field.member));
        break;
    case FieldKind::Flag:
        Flag(field.control, *std::get<int32_t*>(field.member));
        break;
    case FieldKind::Choice:
        Choice(field.control, *std::get<int32_t*>(field.member));
        break;
    case FieldKind::ComboText:
        ComboText(field.control, *std::get<std::string*>(field.member));
        break;
    case FieldKind::Slider:
        Slider(field.control, *std::get<int32_t*>(field.member));
        break;
    }
}

void DataExchange::Exchange(const std::vector<Field>& fields)
{
    for (const Field& field : fields)
        Exchange(field);
}

} // namespace ui
