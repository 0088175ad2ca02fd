#pragma once
// How ChopperDefinitionFuzz cuts its input: "Properties.XML", then the camera
// files 1.CAM, 2.CAM, ... each after a separator.
#include <string>
#include <string_view>
#include <vector>

namespace chopperfuzz
{

inline constexpr std::string_view kSeparator = "|CAM|";
// More files than this are not mounted.
inline constexpr size_t kMaxCameraFiles = 8;

inline std::vector<std::string_view> CutInput(std::string_view input)
{
    std::vector<std::string_view> parts;
    for (;;)
    {
        const size_t at = input.find(kSeparator);
        parts.push_back(input.substr(0, at));
        if (at == input.npos || parts.size() > kMaxCameraFiles) return parts;
        input.remove_prefix(at + kSeparator.size());
    }
}

inline std::string JoinInput(const std::vector<std::string>& parts)
{
    std::string input;
    for (size_t i = 0; i < parts.size(); ++i)
        input += (i ? std::string(kSeparator) : std::string()) + parts[i];
    return input;
}

} // namespace chopperfuzz
