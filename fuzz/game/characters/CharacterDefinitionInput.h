#pragma once
// How CharacterDefinitionFuzz cuts its input: "Characters\Default.XML", then
// files the definition may include, each after a separator, named in turn
// "Characters\Inc1.xml", "Characters\Player01\Inc2.xml", "Characters\Inc3.xml"
// and so on (characterfile::IncludePath).
#include "fuzz/support/FuzzText.h"
#include "tools/characters/CharacterWriter.h"

#include <string>
#include <string_view>
#include <vector>

namespace characterfuzz
{

inline constexpr std::string_view kSeparator = "|XML|";
// Room for includes that fan out further than a definition may read.
inline constexpr size_t kMaxFiles = 64;

inline std::u16string FileName(size_t index)
{
    return index == 0 ? u"Characters\\Default.XML" : characterfile::IncludePath(index);
}

inline std::vector<std::string_view> CutInput(std::string_view input)
{
    return fuzz::SplitText(input, kSeparator, kMaxFiles);
}

inline std::string JoinInput(const std::vector<std::string>& parts)
{
    return fuzz::JoinText(parts, kSeparator);
}

} // namespace characterfuzz
