#pragma once
// How ChopperDefinitionFuzz cuts its input: "Properties.XML", then the camera
// files 1.CAM, 2.CAM, ... each after a separator.
#include "fuzz/support/FuzzText.h"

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
    return fuzz::SplitText(input, kSeparator, kMaxCameraFiles + 1);
}

inline std::string JoinInput(const std::vector<std::string>& parts)
{
    return fuzz::JoinText(parts, kSeparator);
}

} // namespace chopperfuzz
