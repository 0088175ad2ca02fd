/*
 * Wraps one sized FreeType face. Metrics are read once at construction. Each character is looked
 * up, loaded as a hinted outline and given any synthesised slant and bold, then either measured
 * from its advance or rendered to 8-bit coverage and merged into a caller's page. Every measure or
 * draw overwrites the face's one glyph slot.
 */
#include "platform/font/Font.h"

#include FT_SYNTHESIS_H

#include <algorithm>

namespace font
{
namespace
{

// Hinted outlines, rendered as 8-bit coverage; embedded bitmaps are skipped so
// every size and synthesis looks alike.
constexpr FT_Int32 kLoadFlags = FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_NORMAL;

// The private-use block symbol fonts keep their characters in.
constexpr char32_t kSymbolBlock = 0xF000;

// Converts 26.6 fixed point to whole pixels, rounding halves up: 1000 (15.625 px) gives 16, and
// -300 gives -5.
int32_t RoundPixels(FT_Pos value)
{
    return int32_t((value + 32) >> 6);
}

} // namespace

Font::Font(std::unique_ptr<OpenFace> face, int32_t pixelSize, Synthesis synthesis)
    : face_(std::move(face)), pixelSize_(pixelSize), synthesis_(synthesis)
{
    const FT_Size_Metrics& size = face_->Get()->size->metrics;
    metrics_.ascender = RoundPixels(size.ascender);
    metrics_.descender = RoundPixels(size.descender);
    metrics_.height = metrics_.ascender - metrics_.descender;
}

FT_UInt Font::GlyphIndex(char32_t code) const
{
    FT_Face face = face_->Get();
    FT_UInt index = FT_Get_Char_Index(face, code);
    // Symbol-encoded fonts keep their characters in the private-use block, so a missed code below
    // 0x100 is tried again there: 'A' (0x41) becomes 0xF041.
    if (index == 0 && face->charmap && face->charmap->encoding == FT_ENCODING_MS_SYMBOL && code < 0x100)
        index = FT_Get_Char_Index(face, kSymbolBlock | code);
    return index;
}

bool Font::HasCharacter(char32_t code) const
{
    return GlyphIndex(code) != 0;
}

bool Font::LoadGlyph(char32_t code)
{
    FT_Face face = face_->Get();
    // An index of 0 loads the face's missing-glyph shape, so only a load failure or a non-outline
    // glyph returns false.
    if (FT_Load_Glyph(face, GlyphIndex(code), kLoadFlags) != 0) return false;
    if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return false;
    if (synthesis_.italic) FT_GlyphSlot_Oblique(face->glyph);
    if (synthesis_.bold) FT_GlyphSlot_Embolden(face->glyph);
    return true;
}

TextExtent Font::GetCharacterExtent(char32_t code)
{
    // A glyph that fails to load measures as zero width, and a negative advance is also clamped to
    // 0.
    const int32_t advance = LoadGlyph(code) ? RoundPixels(face_->Get()->glyph->advance.x) : 0;
    return {std::max(advance, 0), metrics_.height};
}

bool Font::DrawCharacter(const CoveragePage& page, int32_t x, int32_t y, char32_t code)
{
    if (!LoadGlyph(code)) return false;
    FT_GlyphSlot slot = face_->Get()->glyph;
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return false;
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return false;
    // The glyph is still rendered first, so for a page without pixels the result only tells
    // whether the glyph could be drawn.
    if (!page.bytes || page.width <= 0 || page.height <= 0 || page.pitch < page.width) return true;

    // These sums are 64-bit so that adding the bearing and ascender to the caller's coordinates
    // cannot overflow. Example: a left of -3 makes firstColumn 3, which skips the three columns
    // left of the page.
    const int64_t left = int64_t(x) + slot->bitmap_left;
    const int64_t top = int64_t(y) + metrics_.ascender - slot->bitmap_top;
    const int64_t firstColumn = std::max<int64_t>(0, -left);
    const int64_t lastColumn = std::min<int64_t>(bitmap.width, page.width - left);
    const int64_t firstRow = std::max<int64_t>(0, -top);
    const int64_t lastRow = std::min<int64_t>(bitmap.rows, page.height - top);
    const int64_t rowStep = bitmap.pitch < 0 ? -int64_t(bitmap.pitch) : bitmap.pitch;
    for (int64_t row = firstRow; row < lastRow; ++row)
    {
        // A negative pitch stores the rows bottom-up.
        const int64_t sourceRow = bitmap.pitch < 0 ? bitmap.rows - 1 - row : row;
        const uint8_t* source = bitmap.buffer + sourceRow * rowStep;
        uint8_t* target = page.bytes + (top + row) * page.pitch;
        for (int64_t column = firstColumn; column < lastColumn; ++column)
            target[left + column] = std::max(target[left + column], source[column]);
    }
    return true;
}

} // namespace font
