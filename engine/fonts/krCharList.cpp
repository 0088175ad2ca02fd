/*
 * Builds character lists from flag bits: each bit appends one fixed range of UTF-16 codes, and the
 * combined builder walks the bits lowest first.
 */
#include "engine/fonts/krCharList.h"

namespace
{
void AppendRange(krCharList& list, char16_t first, char16_t last)
{
    // Both ends are included, so 'a' to 'z' appends 26 codes.
    for (char16_t c = first; c <= last; ++c)
        list.push_back(c);
}
} // namespace

void BuildCharacterSet(krCharList& list, int32_t flag)
{
    switch (flag)
    {
    case 1:
        AppendRange(list, u'a', u'z');
        break;
    case 2:
        AppendRange(list, u'A', u'Z');
        break;
    case 4:
        AppendRange(list, u'0', u'9');
        break;
    case 8:
        // The four ranges are 16, 7, 6 and 4 codes, 33 in all: the printable ASCII that is neither
        // letter nor digit.
        AppendRange(list, 0x20, 0x2F);
        AppendRange(list, 0x3A, 0x40);
        AppendRange(list, 0x5B, 0x60);
        AppendRange(list, 0x7B, 0x7E);
        break;
    case 16:
        // 161 codes; with 26, 26, 10 and 33 from the other sets this makes the 256 of all five.
        AppendRange(list, 0x7F, 0x11F);
        break;
    default:
        break;
    }
}

krCharList BuildCharacterSets(int32_t flags)
{
    krCharList list;
    // Bits above 16 are ignored, and the sets never overlap, so no code is listed twice.
    for (int32_t flag = 1; flag <= 16; flag <<= 1)
        if (flags & flag) BuildCharacterSet(list, flag);
    return list;
}
