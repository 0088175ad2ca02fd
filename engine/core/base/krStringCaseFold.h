#pragma once
// Case-insensitive text order: Unicode simple case folding, then code-unit order.
// Equality is exactly "neither sorts before the other", so ordered maps and
// equality tests agree. No locale takes part.
#include <cstddef>
#include <string_view>

// The simple case fold of one code point (itself when it has none).
char32_t krFoldCase(char32_t cp);

// -1, 0 or 1 as a sorts before, equal to or after b.
int krCompareNoCase(std::u16string_view a, std::u16string_view b);

// A hash on which texts that compare equal agree.
size_t krHashNoCase(std::u16string_view text);
