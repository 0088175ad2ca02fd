#pragma once
// Cutting a fuzz input that is mostly text into its parts.
#include <cstdint>
#include <string_view>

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

inline std::string_view AsText(const uint8_t* data, size_t size)
{
    return std::string_view(reinterpret_cast<const char*>(data), size);
}

} // namespace fuzz
