/*
 * Builds a whole TrueType font in memory. Tables makes each table's bytes from the style and keys
 * them by tag. Font lays those tables out after a directory, filling in the search fields, the
 * checksums and offsets counted from a given base. WriteTrueType uses base 0.
 * WriteTrueTypeCollection appends fonts after a 'ttcf' header and passes each font its own start,
 * so every directory offset counts from the start of the file. Writer is the shared big-endian
 * byte builder behind all of them.
 */
#include "tools/testfonts/TrueTypeWriter.h"

#include <map>

namespace fonttest
{
namespace
{

using Bytes = std::vector<uint8_t>;

// U16 and U32 keep only the low bits of their argument: U16(0x12345) writes 23 45.
struct Writer
{
    Bytes bytes;
    void U8(uint32_t v) { bytes.push_back(uint8_t(v)); }
    void U16(uint32_t v)
    {
        U8(v >> 8);
        U8(v);
    }
    void U32(uint32_t v)
    {
        U16(v >> 16);
        U16(v);
    }
    void Zeros(size_t count) { bytes.insert(bytes.end(), count, 0); }
    void Append(const Bytes& more) { bytes.insert(bytes.end(), more.begin(), more.end()); }
    // Pads to a multiple of 4: a size of 13 gets 3 zeros, a size of 16 gets none.
    void Pad() { Zeros((4 - bytes.size() % 4) % 4); }
};

// This count is used for the loca entries, the number of advances in hhea and the glyph count in
// maxp. The four advances in hmtx must match it.
constexpr uint32_t kGlyphCount = 4; // .notdef box, curve, composite, space

// One outline: a box with a corner cut by an off-curve point.
Bytes SimpleGlyph(int16_t left, int16_t bottom, int16_t right, int16_t top)
{
    Writer w;
    w.U16(1); // contours
    w.U16(uint16_t(left));
    w.U16(uint16_t(bottom));
    w.U16(uint16_t(right));
    w.U16(uint16_t(top));
    w.U16(4); // last point of the contour
    w.U16(0); // no instructions
    const int16_t xs[] = {left, right, right, left, left};
    const int16_t ys[] = {bottom, bottom, top, top, bottom};
    // Flag 1 marks a point on the curve; the third point, the top right corner, is off the curve,
    // which rounds that corner. There are no repeat or short-vector bits, so every coordinate
    // takes 16 bits.
    const uint8_t onCurve[] = {1, 1, 0, 1, 1};
    for (uint8_t flag : onCurve)
        w.U8(flag);
    for (int axis = 0; axis < 2; ++axis)
        for (int i = 0; i < 5; ++i)
        {
            const int16_t* values = axis == 0 ? xs : ys;
            // Each coordinate is stored as the change from the previous point, and the first as
            // the change from 0. For the box (50, 0, 550, 700) the x values are 50, 500, 0, -500,
            // 0.
            w.U16(uint16_t(int16_t(values[i] - (i ? values[i - 1] : 0))));
        }
    // Each simple glyph is 39 bytes, padded to 40, which keeps offsets even, as short loca offsets
    // need.
    w.Pad();
    return w.bytes;
}

Bytes CompositeGlyph()
{
    Writer w;
    w.U16(0xFFFF); // -1 contours: made of other glyphs
    w.U16(uint16_t(int16_t(-50)));
    w.U16(0);
    w.U16(700);
    w.U16(650);
    // ARG_1_AND_2_ARE_WORDS | ARGS_ARE_XY_VALUES with no MORE_COMPONENTS bit, so there is one
    // component: glyph 1 shifted by (-50, -50). The glyph takes 18 bytes.
    w.U16(0x0001 | 0x0002); // word arguments, as x and y offsets
    w.U16(1);
    w.U16(uint16_t(int16_t(-50)));
    w.U16(uint16_t(int16_t(-50)));
    return w.bytes;
}

std::map<std::string, Bytes> Tables(const TrueTypeStyle& style)
{
    std::map<std::string, Bytes> tables;
    const Bytes glyphs[kGlyphCount] = {
        SimpleGlyph(50, 0, 550, 700), SimpleGlyph(60, -120, 640, 600), CompositeGlyph(), {}};
    Writer glyf, loca;
    for (const Bytes& glyph : glyphs)
    {
        // Short loca stores offset / 2, so the entries are 0, 20, 40, 49, 49.
        loca.U16(uint32_t(glyf.bytes.size() / 2));
        glyf.Append(glyph);
    }
    // The last entry equals the space glyph's start, which gives the space an empty outline.
    loca.U16(uint32_t(glyf.bytes.size() / 2));
    tables["glyf"] = glyf.bytes;
    tables["loca"] = loca.bytes;

    Writer head;
    head.U32(0x00010000);
    head.U32(0x00010000);
    head.U32(0);          // checksum adjustment
    head.U32(0x5F0F3CF5); // magic
    head.U16(0x000B);
    head.U16(1000); // units per em
    head.Zeros(16); // created, modified
    // xMin, yMin, xMax, yMax cover all the glyphs; -120 comes from the second glyph.
    for (int16_t v : {-50, -120, 700, 700})
        head.U16(uint16_t(v));
    // macStyle: bit 0 is set for bold (weight 700 or more), bit 1 for italic.
    head.U16((style.weight >= 700 ? 1 : 0) | (style.italic ? 2 : 0));
    head.U16(8); // smallest readable size
    head.U16(2);
    head.U16(0); // short loca offsets
    head.U16(0);
    tables["head"] = head.bytes;

    Writer hhea;
    hhea.U32(0x00010000);
    // ascender, descender, lineGap, advanceWidthMax, minLeftSideBearing, minRightSideBearing,
    // xMaxExtent, caret rise 1 and run 0, then caret offset, reserved and metric format, all 0.
    for (int16_t v : {800, -200, 90, 750, -50, 0, 700, 1, 0, 0, 0, 0, 0, 0, 0})
        hhea.U16(uint16_t(v));
    hhea.U16(kGlyphCount); // every glyph has its own advance
    tables["hhea"] = hhea.bytes;

    Writer hmtx;
    // One advance and a left side bearing of 50 for each glyph, in glyph order.
    for (uint32_t advance : {600, 700, 750, 300})
    {
        hmtx.U16(advance);
        hmtx.U16(50);
    }
    tables["hmtx"] = hmtx.bytes;

    Writer maxp;
    maxp.U32(0x00010000);
    // Version 1.0 maxp: the glyph count, 5 points and 1 contour, the same for composites, 2 zones,
    // zeros for the hinting limits, then 1 component element at depth 1.
    for (uint32_t v : {kGlyphCount, 5u, 1u, 5u, 1u, 2u, 0u, 0u, 0u, 0u, 0u, 0u, 1u, 1u})
        maxp.U16(v);
    tables["maxp"] = maxp.bytes;

    // Format 4: 'A'..'C' (or the symbol block's) to glyphs 1..3, then the end segment.
    const uint32_t first = style.symbol ? 0xF041 : 0x41;
    Writer cmap;
    cmap.U16(0);
    cmap.U16(1);
    cmap.U16(3);
    // One encoding record for platform 3: encoding 0 for symbol, 1 for Unicode BMP. The subtable
    // starts at offset 12, after the 4-byte header and this 8-byte record.
    cmap.U16(style.symbol ? 0 : 1);
    cmap.U32(12);
    cmap.U16(4);
    // The length is 16 fixed bytes plus 2 segments × 8 bytes of end, start, delta and range
    // offset.
    cmap.U16(16 + 8 * 2);
    cmap.U16(0);
    for (uint32_t v : {4u, 4u, 1u, 0u}) // segments x 2, search range, selector, shift
        cmap.U16(v);
    // End codes, then the reserved pad, then start codes, then deltas, then range offsets, each an
    // array with one entry per segment.
    cmap.U16(first + 2);
    cmap.U16(0xFFFF);
    cmap.U16(0);
    cmap.U16(first);
    cmap.U16(0xFFFF);
    // The delta works modulo 65536: 0x41 + (1 - 0x41) = 1. For symbols the delta wraps to 0x0FC0,
    // and 0xF041 + 0x0FC0 = 0x10001, which gives 1.
    cmap.U16(uint16_t(1 - first));
    // The final segment maps 0xFFFF to (0xFFFF + 1) mod 65536 = 0, which is .notdef.
    cmap.U16(1);
    cmap.U16(0);
    cmap.U16(0);
    tables["cmap"] = cmap.bytes;

    Writer os2;
    // Version 1, an average width of 600, the style's weight class.
    os2.U16(1);
    os2.U16(600);
    os2.U16(style.weight);
    os2.U16(5);                  // normal width
    os2.Zeros(2 * 12 + 10 + 16); // embedding, sub- and superscripts, strikeout, class, panose, ranges
    os2.bytes.insert(os2.bytes.end(), {'R', 'U', 'V', 'X'});
    // fsSelection: bit 0 for italic, bit 5 for bold, and bit 6 (regular) only when the style is
    // neither.
    os2.U16((style.italic ? 1 : 0) | (style.weight >= 700 ? 0x20 : 0) |
            (style.italic || style.weight >= 700 ? 0 : 0x40));
    // The first and last character match the cmap range.
    os2.U16(first);
    os2.U16(first + 2);
    // Typo ascender, descender and line gap, then the Windows ascent and descent.
    for (int16_t v : {800, -200, 90, 900, 250})
        os2.U16(uint16_t(v));
    // Code page range 1 has only bit 0 set; range 2 is empty.
    os2.U32(1);
    os2.U32(0);
    tables["OS/2"] = os2.bytes;

    Writer post;
    post.U32(0x00030000);
    // The italic angle is 16.16 fixed point: 0xFFF40000 is -12.0.
    post.U32(style.italic ? 0xFFF40000u : 0);
    post.U16(uint16_t(int16_t(-100)));
    post.U16(50);
    // Version 3.0 post carries no glyph names, so the fixed-pitch and memory fields are all that
    // follow.
    post.Zeros(20);
    tables["post"] = post.bytes;

    if (style.names)
    {
        // Weight 700 with italic gives "Bold Italic"; the defaults give "Regular", so name 4
        // becomes "Seed Sans Regular".
        const std::string subfamily =
            std::string(style.weight >= 700 ? "Bold" : "Regular") + (style.italic ? " Italic" : "");
        const std::pair<uint32_t, std::string> names[] = {
            {1, style.family}, {2, subfamily}, {4, style.family + " " + subfamily}, {6, "SeedSans-Fuzz"}};
        // Macintosh Roman records first, then Microsoft ones in UTF-16.
        Writer records, strings;
        for (int platform : {1, 3})
            for (const auto& [id, text] : names)
            {
                records.U16(platform);
                records.U16(platform == 1 ? 0 : 1);
                records.U16(platform == 1 ? 0 : 0x409);
                records.U16(id);
                // Lengths are in bytes: "Seed Sans" is 9 bytes on the Macintosh platform and 18 in
                // UTF-16.
                records.U16(uint32_t(text.size() * (platform == 1 ? 1 : 2)));
                // No strings are shared: each record points at its own copy in string storage.
                records.U16(uint32_t(strings.bytes.size()));
                for (char c : text)
                    platform == 1 ? strings.U8(uint8_t(c)) : strings.U16(uint8_t(c));
            }
        // Each record is 12 bytes: 2 platforms × 4 names make 8 records.
        const uint32_t count = uint32_t(records.bytes.size() / 12);
        Writer name;
        name.U16(0);
        name.U16(count);
        // String storage starts after the 6-byte header and the records: 6 + 96 = 102.
        name.U16(6 + 12 * count);
        name.Append(records.bytes);
        name.Append(strings.bytes);
        tables["name"] = name.bytes;
    }
    return tables;
}

// Adds big-endian 32-bit words, zero-filling a short tail and wrapping modulo 2^32. The bytes 00
// 01 00 00 00 02 give 0x00010000 + 0x00020000 = 0x00030000.
uint32_t Checksum(const Bytes& table)
{
    uint32_t sum = 0;
    for (size_t i = 0; i < table.size(); i += 4)
        for (size_t k = 0; k < 4; ++k)
            sum += uint32_t(i + k < table.size() ? table[i + k] : 0) << (24 - 8 * k);
    return sum;
}

// One font's directory and tables, laid out as if it started `base` bytes into its file.
Bytes Font(const TrueTypeStyle& style, uint32_t base)
{
    const std::map<std::string, Bytes> tables = Tables(style); // ordered by tag, as the directory must be
    const uint32_t count = uint32_t(tables.size());
    uint32_t power = 1, selector = 0;
    // power is the largest power of two not above count, and selector is its log2. Nine tables
    // give 8 and 3, so searchRange is 128 and rangeShift is 16.
    while (power * 2 <= count)
    {
        power *= 2;
        ++selector;
    }
    Writer directory, data;
    directory.U32(0x00010000);
    directory.U16(count);
    directory.U16(power * 16);
    directory.U16(selector);
    directory.U16(count * 16 - power * 16);
    // Data starts after the 12-byte header and one 16-byte record per table, shifted by base.
    const uint32_t dataStart = base + 12 + 16 * count;
    for (const auto& [tag, table] : tables)
    {
        directory.bytes.insert(directory.bytes.end(), tag.begin(), tag.end());
        directory.U32(Checksum(table));
        // Tables before this one are already padded, so each offset is 4-aligned whenever base is.
        directory.U32(dataStart + uint32_t(data.bytes.size()));
        // The recorded length is the table's size before padding.
        directory.U32(uint32_t(table.size()));
        data.Append(table);
        data.Pad();
    }
    directory.Append(data.bytes);
    return directory.bytes;
}

} // namespace

std::vector<uint8_t> WriteTrueType(const TrueTypeStyle& style)
{
    return Font(style, 0);
}

std::vector<uint8_t> WriteTrueTypeCollection(std::span<const TrueTypeStyle> faces)
{
    Writer w;
    // Tag, version 1.0 and the font count, then one offset per font, zero until it is patched.
    w.bytes.insert(w.bytes.end(), {'t', 't', 'c', 'f'});
    w.U32(0x00010000);
    w.U32(uint32_t(faces.size()));
    const size_t offsetsAt = w.bytes.size();
    w.Zeros(4 * faces.size());
    for (size_t i = 0; i < faces.size(); ++i)
    {
        const uint32_t at = uint32_t(w.bytes.size());
        for (int k = 0; k < 4; ++k)
            w.bytes[offsetsAt + 4 * i + k] = uint8_t(at >> (24 - 8 * k));
        w.Append(Font(faces[i], at));
    }
    return w.bytes;
}

} // namespace fonttest
