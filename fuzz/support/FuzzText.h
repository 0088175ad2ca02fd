#pragma once
// Cutting a fuzz input that is mostly text into its parts.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz
{

// The text up to the first end (all of it when there is none); the rest of the
// text starts after that end.
inline std::string_view TakeUntil(std::string_view& text, char end)
{
    const size_t at = text.find(end);
    const std::string_view part = text.substr(0, at);
    text.remove_prefix(at == std::string_view::npos ? text.size() : at + 1);
    return part;
}

// The text cut at each separator into at most maxParts fields; what follows
// the last field kept is dropped.
inline std::vector<std::string_view> SplitText(std::string_view text, std::string_view separator,
                                               size_t maxParts)
{
    std::vector<std::string_view> parts;
    for (;;)
    {
        const size_t at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == text.npos || parts.size() >= maxParts) return parts;
        text.remove_prefix(at + separator.size());
    }
}

// The fields with the separator between them, as SplitText takes them apart.
inline std::string JoinText(const std::vector<std::string>& parts, std::string_view separator)
{
    std::string text;
    for (size_t i = 0; i < parts.size(); ++i)
        text += (i ? std::string(separator) : std::string()) + parts[i];
    return text;
}

inline std::string_view AsText(const uint8_t* data, size_t size)
{
    return std::string_view(reinterpret_cast<const char*>(data), size);
}

} // namespace fuzz
