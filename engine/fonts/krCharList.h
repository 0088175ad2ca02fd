#pragma once
// A list of UTF-16 character codes, and the standard character sets that a
// rasterised font starts with.
#include <cstdint>
#include <vector>

using krCharList = std::vector<char16_t>;

// Set bits: 1 'a'-'z', 2 'A'-'Z', 4 '0'-'9', 8 the space and the ASCII
// punctuation, 16 U+007F-U+011F.
constexpr int32_t kAllCharacterSets = 31;

// Appends the characters of one set (a single flag bit); any other value adds none.
void BuildCharacterSet(krCharList& list, int32_t flag);
// The sets of the flags in the order 1, 2, 4, 8, 16; 31 gives 256 characters.
krCharList BuildCharacterSets(int32_t flags);
