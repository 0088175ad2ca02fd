/*
 * Draws text as one DrawQuad per glyph, reading caret codes as it goes: a digit or a letter a to h
 * changes the colour, and "^^" draws one caret. DrawTextRange and DrawTextEx both lead to
 * DrawGlyphs. The first snaps the pen to whole units; the second adds an anchor offset within the
 * mapped area. DrawTextBlock takes its lines from the font and places each with DrawAlignedLine,
 * which shifts the line or justifies it with DrawJustifiedLine. DrawJustifiedLine measures the
 * visible characters and widens every space by the width left over.
 */
#include "engine/core/math/krTruncate.h"
#include "engine/fonts/krFont.h"
#include "engine/sprites/krSpriteRenderer.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr char16_t kColourCode = u'^';

// The colour a code gives, drawn with `passed`: digits multiply every
// component, letters take red, green and blue and keep the passed alpha.
// False for a character that is no code.
bool CodeColour(char16_t code, const krColor& passed, krColor& out)
{
    // Eight colours indexed by bit: 1 red, 2 green, 4 blue. For example, "^3" is yellow times the
    // passed colour, and "^d" is pure yellow with the passed alpha.
    static const krColor table[8] = {{0, 0, 0, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}, {1, 1, 0, 1},
                                     {0, 0, 1, 1}, {0, 1, 1, 1}, {1, 0, 1, 1}, {1, 1, 1, 1}};
    if (code >= u'0' && code <= u'7')
    {
        const krColor& c = table[code - u'0'];
        out = {c.r * passed.r, c.g * passed.g, c.b * passed.b, c.a * passed.a};
        return true;
    }
    if (code >= u'a' && code <= u'h')
    {
        const krColor& c = table[code - u'a'];
        out = {c.r, c.g, c.b, passed.a};
        return true;
    }
    return false;
}

// The range cut to the text.
krRange ClipRange(const krString& text, krRange range)
{
    const int32_t length = text.Length();
    const int32_t first = std::clamp(range.first, 0, length);
    // The sum is done in 64 bits so first + count cannot overflow. For example, with a length of
    // 5, {3, 10} becomes {3, 2} and {-2, 4} becomes {0, 2}; a negative count gives 0.
    const int32_t last =
        std::clamp(int64_t(range.first) + std::max(range.count, 0), int64_t(first), int64_t(length));
    return {first, int32_t(last - first)};
}
} // namespace

void krSpriteRenderer::DrawGlyphs(const krString& text, krRange range, krFont* font, const float start[2],
                                  const krColor& colour, krShader* shader, float extraSpace, bool truncatePen,
                                  const float offset[2])
{
    range = ClipRange(text, range);
    if (font == nullptr || range.count == 0) return;
    const char16_t* chars = text.CStr();
    const int32_t end = range.first + range.count;
    krColor current = colour;
    float x = start[0];
    const float y = start[1];
    for (int32_t i = range.first; i < end; ++i)
    {
        char16_t c = chars[i];
        // A NUL inside the range ends the text.
        if (c == 0) return;
        // A caret as the range's last character is drawn as a glyph.
        if (c == kColourCode && i + 1 < end)
        {
            const char16_t code = chars[++i];
            if (code != kColourCode)
            {
                // Codes are applied to the passed colour, not the current one, so they never
                // compound. An unknown code is still consumed and leaves the colour unchanged.
                CodeColour(code, colour, current);
                continue;
            }
        }
        krGlyph glyph;
        font->GetGlyph(c, glyph);
        float advance = glyph.advance;
        if (c == u' ') advance += extraSpace;
        // A glyph without a page draws nothing and does not move the pen either.
        if (glyph.page == nullptr) continue;
        float source[4];
        for (int k = 0; k < 4; ++k)
            source[k] = float(TruncateToInt32(glyph.rect[k]));
        const float left = truncatePen ? float(TruncateToInt32(x)) : x;
        const float destination[4] = {left + offset[0], y + offset[1],
                                      left + source[2] - source[0] + offset[0],
                                      y + source[3] - source[1] + offset[1]};
        DrawQuad(glyph.page, source, destination, current, shader);
        x += advance;
    }
}

void krSpriteRenderer::DrawTextRange(const krString& text, krRange range, krFont* font,
                                     const float position[2], const krColor& colour, krShader* shader,
                                     float extraSpace)
{
    if (font == nullptr) return;
    const float pen[2] = {position[0] - font->GetMarginX(),
                          float(TruncateToInt32(position[1] - font->GetMarginY()))};
    const float none[2] = {0.0f, 0.0f};
    DrawGlyphs(text, range, font, pen, colour, shader, extraSpace, true, none);
}

void krSpriteRenderer::DrawText(const krString& text, krFont* font, const float position[2],
                                const krColor& colour, krShader* shader)
{
    DrawTextRange(text, {0, text.Length()}, font, position, colour, shader, 0.0f);
}

void krSpriteRenderer::DrawTextEx(const krString& text, krFont* font, const float position[2], int32_t anchor,
                                  const krColor& colour, krShader* shader)
{
    if (font == nullptr) return;
    float halfWidth = 0.0f, halfHeight = 0.0f;
    if (video_) MappedHalfSize(halfWidth, halfHeight);
    float offset[2] = {0.0f, 0.0f};
    if (anchor & krSpriteAlignVCentre) offset[1] += halfHeight;
    if (anchor & krSpriteAlignBottom) offset[1] += 2.0f * halfHeight;
    if (anchor & krSpriteAlignHCentre) offset[0] += halfWidth;
    if (anchor & krSpriteAlignRight) offset[0] += 2.0f * halfWidth;
    // Unlike DrawTextRange, neither the pen nor the glyphs are snapped to whole units.
    const float pen[2] = {position[0] - font->GetMarginX(), position[1] - font->GetMarginY()};
    DrawGlyphs(text, {0, text.Length()}, font, pen, colour, shader, 0.0f, false, offset);
}

void krSpriteRenderer::DrawTextEx(const krString& text, krFont* font, int32_t, const float position[2],
                                  int32_t anchor, const krColor* colour, krShader* shader)
{
    DrawTextEx(text, font, position, anchor, colour ? *colour : krColor::White, shader);
}

void krSpriteRenderer::DrawJustifiedLine(const krString& text, krRange range, krFont* font,
                                         const float position[2], const krColor& colour, krShader* shader,
                                         float width)
{
    if (font == nullptr) return;
    range = ClipRange(text, range);
    const char16_t* chars = text.CStr();
    const int32_t end = range.first + range.count;
    float sum = 0.0f;
    int32_t spaces = 0;
    for (int32_t i = range.first; i < end; ++i)
    {
        const char16_t c = chars[i];
        // A colour code has no width; "^^" falls through below and counts as one caret.
        if (c == kColourCode && i + 1 < end && chars[i + 1] != kColourCode)
        {
            ++i;
            continue;
        }
        if (c == kColourCode && i + 1 < end) ++i;
        sum += font->GetAdvance(c);
        if (c == u' ') ++spaces;
    }
    // For example, a width of 200, a measured 170 and 3 spaces widen each space by 10. A line
    // already at or over the width gets nothing.
    const float extra = spaces > 0 && width > sum ? (width - sum) / float(spaces) : 0.0f;
    DrawTextRange(text, range, font, position, colour, shader, extra);
}

void krSpriteRenderer::DrawAlignedLine(const krString& text, const krTextLine& line, krFont* font,
                                       const float rect[4], float top, int32_t alignment,
                                       const krColor& colour, krShader* shader)
{
    const float width = rect[2] - rect[0];
    const krRange range{line.start, line.end - line.start};
    // The last line of the text is not justified; with alignment 3 it falls through with a shift
    // of 0, so it is left-aligned.
    if (alignment == 3 && !line.endsText)
    {
        const float at[2] = {rect[0], top};
        return DrawJustifiedLine(text, range, font, at, colour, shader, width);
    }
    const float measure = line.width;
    float shift = 0.0f;
    // For example, with a width of 300 and a measured 200, right alignment shifts by 100 and
    // centred by 50.
    if (alignment == 1)
        shift = width - measure;
    else if (alignment != 0 && alignment != 3)
        shift = (width - measure) * 0.5f;
    const float at[2] = {rect[0] + shift, top};
    DrawTextRange(text, range, font, at, colour, shader, 0.0f);
}

void krSpriteRenderer::DrawTextBlock(const krString& text, krFont* font, const float rect[4],
                                     int32_t alignment, const krColor& colour, krShader* shader)
{
    if (font == nullptr) return;
    int32_t offset = 0;
    // The font measures blocks by the same lines.
    font->ForEachLine(text, rect[2] - rect[0],
                      [&](const krTextLine& line)
                      {
                          // Line tops step down by the font's line spacing from the rectangle's
                          // top.
                          DrawAlignedLine(text, line, font, rect, rect[1] + float(offset), alignment, colour,
                                          shader);
                          offset += font->GetLineSpacing();
                      });
}
