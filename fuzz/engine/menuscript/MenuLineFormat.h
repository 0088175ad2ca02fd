#pragma once
// The layout of a MenuLineFormatFuzz input: the format, the name, the value and
// the frame time as texts, separated by unit separators (0x1F).
#include "fuzz/support/FuzzText.h"

#include <charconv>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz
{

inline constexpr std::string_view kMenuLineSeparator = "\x1f";

struct MenuLineInput
{
    std::string_view format;
    std::string_view name;
    double value = 0.0;
    double frameTime = 0.0;
};

inline double MenuLineNumber(std::string_view text)
{
    double number = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), number);
    return number;
}

inline MenuLineInput ReadMenuLineInput(std::string_view text)
{
    const std::vector<std::string_view> parts = SplitText(text, kMenuLineSeparator, 4);
    MenuLineInput input;
    input.format = parts[0];
    if (parts.size() > 1) input.name = parts[1];
    if (parts.size() > 2) input.value = MenuLineNumber(parts[2]);
    if (parts.size() > 3) input.frameTime = MenuLineNumber(parts[3]);
    return input;
}

} // namespace fuzz
