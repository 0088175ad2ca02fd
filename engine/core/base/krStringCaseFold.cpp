#include "engine/core/base/krStringCaseFold.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace
{

struct FoldRun
{
    uint32_t first;
    uint32_t last;
    int32_t offset;
    uint32_t step;
};

constexpr FoldRun kFoldRuns[] = {
#include "engine/core/base/krStringCaseFold.inc"
};

// The folded code point at text[i], as a key whose numeric order is the
// code-unit order of its UTF-16 form; advances i.
uint32_t NextKey(std::u16string_view text, size_t& i)
{
    char32_t cp = text[i++];
    if (cp < 0x80) return cp >= u'A' && cp <= u'Z' ? cp + 32 : cp;
    if (cp >= 0xD800 && cp <= 0xDBFF && i < text.size() && text[i] >= 0xDC00 && text[i] <= 0xDFFF)
        cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i++] - 0xDC00);
    cp = krFoldCase(cp);
    // U+E000..U+FFFF come after every surrogate pair in code-unit order.
    return cp >= 0xE000 && cp <= 0xFFFF ? cp + 0x110000 : cp;
}

} // namespace

char32_t krFoldCase(char32_t cp)
{
    const FoldRun* run = std::upper_bound(std::begin(kFoldRuns), std::end(kFoldRuns), cp,
                                          [](char32_t c, const FoldRun& r) { return c < r.first; });
    if (run == std::begin(kFoldRuns)) return cp;
    --run;
    if (cp > run->last || (cp - run->first) % run->step != 0) return cp;
    return char32_t(int32_t(cp) + run->offset);
}

int krCompareNoCase(std::u16string_view a, std::u16string_view b)
{
    size_t i = 0;
    size_t j = 0;
    while (i < a.size() && j < b.size())
    {
        const uint32_t ka = NextKey(a, i);
        const uint32_t kb = NextKey(b, j);
        if (ka != kb) return ka < kb ? -1 : 1;
    }
    const bool aLeft = i < a.size();
    const bool bLeft = j < b.size();
    return aLeft == bLeft ? 0 : aLeft ? 1 : -1;
}

size_t krHashNoCase(std::u16string_view text)
{
    // FNV-1a over the folded keys.
    uint64_t hash = 14695981039346656037u;
    for (size_t i = 0; i < text.size();)
        hash = (hash ^ NextKey(text, i)) * 1099511628211u;
    return size_t(hash);
}
