#pragma once
// How CharacterDefinitionFuzz cuts its input: "Characters\Default.XML", then
// files the definition may include, each after a separator, named in turn
// "Characters\Inc1.xml" and "Characters\Player01\Inc2.xml", alternately.
#include "fuzz/support/FuzzText.h"

#include <string>
#include <string_view>
#include <vector>

namespace characterfuzz
{

inline constexpr std::string_view kSeparator = "|XML|";
inline constexpr size_t kMaxFiles = 6;

inline std::u16string FileName(size_t index)
{
    if (index == 0) return u"Characters\\Default.XML";
    const std::u16string number(1, char16_t(u'0' + index));
    return (index % 2 ? u"Characters\\Inc" : u"Characters\\Player01\\Inc") + number + u".xml";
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
