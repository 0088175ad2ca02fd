#pragma once
// Small TrueType fonts for tests and fuzz seeds, written table by table: a box
// with one curved corner, a composite of the second glyph and a space, mapped
// from 'A', 'B' and 'C' (or, in a symbol font, from U+F041 to U+F043), with
// head, hhea, hmtx, maxp, cmap, OS/2, post and (unless left out) name tables.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace fonttest
{

struct TrueTypeStyle
{
    uint32_t weight = 400;
    bool italic = false;
    bool symbol = false; // a Microsoft symbol character map instead of a Unicode one
    bool names = true;   // without a name table the font has no family name
    std::string family = "Seed Sans";
};

std::vector<uint8_t> WriteTrueType(const TrueTypeStyle& style);
// A collection file holding one font of each style.
std::vector<uint8_t> WriteTrueTypeCollection(std::span<const TrueTypeStyle> faces);

} // namespace fonttest
