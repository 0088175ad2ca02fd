/*
 * Reads shader attribute numbers: integers go straight to krString::ToInt, while floats are first
 * cut to their longest decimal prefix by DecimalPrefix and then clamped to the finite float range.
 */
#include "engine/video/shaders/krShaderValueText.h"

#include <algorithm>
#include <cfloat>
#include <string>

namespace
{
bool IsBlank(char16_t c)
{
    // Space, or tab through carriage return (tab, newline, vertical tab, form feed, carriage
    // return).
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// Appends the digits at text[at...] to out; returns how many there were.
size_t TakeDigits(std::u16string_view text, size_t& at, std::u16string& out)
{
    const size_t start = at;
    while (at < text.size() && IsDigit(text[at]))
        out += text[at++];
    return at - start;
}

// The longest decimal number at the start of text, after its blanks.
std::u16string DecimalPrefix(std::u16string_view text)
{
    size_t at = 0;
    while (at < text.size() && IsBlank(text[at]))
        ++at;
    std::u16string number;
    if (at < text.size() && (text[at] == u'+' || text[at] == u'-')) number += text[at++];
    size_t digits = TakeDigits(text, at, number);
    if (at < text.size() && text[at] == u'.')
    {
        number += text[at++];
        digits += TakeDigits(text, at, number);
    }
    // A sign or point without any digits, such as "-." or "+", is no number.
    if (digits == 0) return std::u16string();
    if (at < text.size() && (text[at] == u'e' || text[at] == u'E'))
    {
        std::u16string exponent(1, text[at]);
        size_t next = at + 1;
        if (next < text.size() && (text[next] == u'+' || text[next] == u'-')) exponent += text[next++];
        // An exponent counts only with digits: "2e+" keeps "2", while "  -1.5e3x" gives "-1.5e3".
        if (TakeDigits(text, next, exponent) > 0) number += exponent;
    }
    return number;
}
} // namespace

int32_t ReadShaderInt(const krString& text)
{
    return text.ToInt();
}

float ReadShaderFloat(const krString& text)
{
    const std::u16string number = DecimalPrefix(text.View());
    if (number.empty()) return 0.0f;
    // A result beyond the float range, such as an infinity, is clamped to plus or minus FLT_MAX.
    return std::clamp(krString(std::u16string_view(number)).ToFloat(), -FLT_MAX, FLT_MAX);
}
