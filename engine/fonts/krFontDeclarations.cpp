// The elements of "Fonts\Fonts.krFont": a declaration's attributes are read at
// its start tag and the font is made and registered at its end tag.
#include "engine/core/console/krConsoleHub.h"
#include "engine/fonts/krFontSystem.h"
#include "engine/video/krVideo.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <strings.h>

namespace
{

// Names and keys are matched without regard to case, so "font" and "FONT" both start a font.
bool Is(const char* name, const char* wanted)
{
    return strcasecmp(name, wanted) == 0;
}

// An optional sign and the digits up to the first other character; 0 without
// any, clamped to 32 bits.
int32_t ParseInt(const char* text)
{
    const long long value = std::strtoll(text, nullptr, 10);
    return int32_t(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

float ParseFloat(const char* text)
{
    // Infinity and NaN, including the HUGE_VALF that strtof gives on overflow, become 0.
    const float value = std::strtof(text, nullptr);
    return std::isfinite(value) ? value : 0.0f;
}

float ParseColour(const char* text)
{
    // Maps 0-255 onto 0-1 (128 gives about 0.502) without clamping, so 510 gives 2.
    return float(ParseInt(text)) / 255.0f;
}

// Walks name/value pairs.
template <class Handle> void ForEachAttribute(const char** attributes, Handle handle)
{
    // Stops at a null array, a null name, or a name without a value, so an odd last entry is
    // ignored.
    for (const char** at = attributes; at && at[0] && at[1]; at += 2)
        handle(at[0], at[1]);
}

} // namespace

// Null when there is no video device or the device loads no texture; otherwise the shared
// reference wraps the loaded texture.
std::shared_ptr<krTextureRef> krFontSystem::LoadTexture(const char* name)
{
    krVideo* video = context_.video;
    krTexture* texture = video ? video->LoadTexture(krString::FromUtf8(name)) : nullptr;
    return texture ? std::make_shared<krTextureRef>(texture) : nullptr;
}

void krFontSystem::StartElement(const char* name, const char** attributes)
{
    // Unknown elements are ignored; SpecialCharacter and Image do all their work at the start tag.
    if (Is(name, "UserFont"))
        StartUserFont(attributes);
    else if (Is(name, "SpecialCharacter"))
        StartSpecialCharacter(attributes);
    else if (Is(name, "Font"))
        StartFont(attributes);
    else if (Is(name, "Image"))
        StartImage(attributes);
}

void krFontSystem::EndElement(const char* name)
{
    // Only these two end tags make and register a font.
    if (Is(name, "UserFont"))
        EndUserFont();
    else if (Is(name, "Font"))
        EndFont();
}

void krFontSystem::StartUserFont(const char** attributes)
{
    krString characters;
    int32_t cellWidth = 0, glyphHeight = 0, advance = 0, rowStep = 0;
    ForEachAttribute(attributes,
                     [&](const char* key, const char* value)
                     {
                         if (Is(key, "Name"))
                             current_.params.name = krString::FromUtf8(value);
                         else if (Is(key, "Characters"))
                             characters = krString::FromUtf8(value);
                         else if (Is(key, "Width"))
                             cellWidth = ParseInt(value);
                         else if (Is(key, "Height"))
                             glyphHeight = ParseInt(value);
                         else if (Is(key, "CharWidth"))
                             advance = ParseInt(value);
                         else if (Is(key, "Texture"))
                             current_.texture = LoadTexture(value);
                         else if (Is(key, "LineSpacing"))
                             current_.lineSpacing = ParseInt(value);
                         else if (Is(key, "OffsetY"))
                             rowStep = ParseInt(value);
                     });
    // With no characters no glyphs are cut, but the end tag still registers a font, one without
    // glyphs.
    if (characters.IsEmpty()) return;
    // Without a Texture attribute, the grid is the one kept from an earlier UserFont.
    const krTexture* grid = current_.texture ? current_.texture->Get() : nullptr;
    const int64_t gridWidth = grid ? int64_t(grid->GetImageWidth()) : 0;
    if (gridWidth <= 0)
    {
        krConsoleHub::Printf("UserFont %ls has no texture to cut its glyphs from", current_.params.name);
        return;
    }
    // Cells are laid out left to right and wrap at the texture width; the 64-bit arithmetic keeps
    // the running offset from overflowing. Example: width 256 and cells of 16 put the 18th
    // character at p = 272, so x = 16 and y = one row step.
    int64_t p = 0;
    for (int32_t i = 0; i < characters.Length(); ++i)
    {
        const int64_t x = p % gridWidth;
        const int64_t y = p / gridWidth * rowStep;
        current_.glyphs.push_back({characters.CStr()[i], x, y, x + cellWidth, y + glyphHeight, advance});
        p += cellWidth;
    }
}

void krFontSystem::StartSpecialCharacter(const char** attributes)
{
    krString characters;
    ForEachAttribute(attributes,
                     [&](const char* key, const char* value)
                     {
                         // Attribute order matters: Width only reaches the characters of a Char
                         // given earlier in the same tag.
                         if (Is(key, "Char"))
                             characters = krString::FromUtf8(value);
                         else if (Is(key, "Width"))
                             for (int32_t i = 0; i < characters.Length(); ++i)
                             {
                                 const char16_t code = characters.CStr()[i];
                                 const auto found = std::find_if(
                                     current_.glyphs.begin(), current_.glyphs.end(),
                                     [code](const krGlyphDefinition& glyph) { return glyph.code == code; });
                                 // Only the first glyph of the enclosing UserFont with that code
                                 // changes; codes the UserFont did not cut are skipped.
                                 if (found != current_.glyphs.end()) found->advance = ParseInt(value);
                             }
                     });
}

void krFontSystem::StartFont(const char** attributes)
{
    ForEachAttribute(attributes,
                     [&](const char* key, const char* value)
                     {
                         if (Is(key, "Name"))
                             current_.params.name = krString::FromUtf8(value);
                         else if (Is(key, "Font"))
                             current_.params.face = krString::FromUtf8(value);
                         else if (Is(key, "Size"))
                         {
                             // Size also resets the line spacing to 1.25 times the size, truncated
                             // (16 gives 20, 15 gives 18), so a LineSpacing given before Size is
                             // overwritten.
                             current_.params.size = ParseInt(value);
                             current_.lineSpacing = int32_t(std::clamp(double(current_.params.size) * 1.25,
                                                                       double(INT32_MIN), double(INT32_MAX)));
                         }
                         else if (Is(key, "LineSpacing"))
                             current_.lineSpacing = ParseInt(value);
                         else if (Is(key, "Bold"))
                             current_.params.weight = ParseInt(value) != 0 ? 700.0f : 400.0f;
                         else if (Is(key, "BoldValue"))
                             current_.params.weight = float(ParseInt(value));
                         else if (Is(key, "Italic"))
                             current_.params.italic = ParseInt(value) != 0;
                         else if (Is(key, "AA"))
                             current_.params.blur = ParseFloat(value);
                         else if (Is(key, "OutLine"))
                             current_.params.outline = ParseFloat(value);
                         else if (Is(key, "Color1r"))
                             current_.params.fill.r = ParseColour(value);
                         else if (Is(key, "Color1g"))
                             current_.params.fill.g = ParseColour(value);
                         else if (Is(key, "Color1b"))
                             current_.params.fill.b = ParseColour(value);
                         else if (Is(key, "Color2r"))
                             current_.params.edge.r = ParseColour(value);
                         else if (Is(key, "Color2g"))
                             current_.params.edge.g = ParseColour(value);
                         else if (Is(key, "Color2b"))
                             current_.params.edge.b = ParseColour(value);
                         else if (Is(key, "Color2a"))
                             current_.params.edge.a = ParseColour(value);
                     });
}

void krFontSystem::StartImage(const char** attributes)
{
    // Each Image tag adds an entry, even with no attributes; a failed load leaves its texture null
    // and a missing Key leaves 0.
    current_.images.push_back({});
    ForEachAttribute(attributes,
                     [&](const char* key, const char* value)
                     {
                         if (Is(key, "Name"))
                             current_.images.back().texture = LoadTexture(value);
                         else if (Is(key, "Key"))
                             current_.images.back().key = ParseInt(value);
                     });
}

void krFontSystem::EndUserFont()
{
    // The line spacing is passed as the font size as well, so MeasureBlock gives the last line the
    // same height as the others.
    auto font = std::make_shared<krFont>(current_.lineSpacing);
    font->SetLineSpacing(current_.lineSpacing);
    // The font keeps its own handle: the declaration's goes with the declaration.
    krTexture* declared = current_.texture ? current_.texture->Get() : nullptr;
    krTexture* grid = declared ? declared->Clone() : nullptr;
    // A null grid adds no page, and the glyphs then point at no page.
    font->AddPage(grid);
    // SetGlyph replaces, so a code listed twice in Characters keeps its later cell.
    for (const krGlyphDefinition& glyph : current_.glyphs)
        font->SetGlyph(glyph.code,
                       {grid,
                        {float(glyph.left), float(glyph.top), float(glyph.right), float(glyph.bottom)},
                        float(glyph.advance)});
    current_.font = std::move(font);
    Register();
}

void krFontSystem::EndFont()
{
    // Names are not compared, so declarations that differ only in name share one font object; the
    // first match in the registry's order is taken.
    const auto match = std::find_if(registry_.begin(), registry_.end(),
                                    [this](const auto& entry) { return entry.second.RendersLike(current_); });
    if (match != registry_.end())
        current_.font = match->second.font;
    else
    {
        // A new font starts with all five character sets, 256 codes.
        std::shared_ptr<krFont> font = CreateGdiFont(kAllCharacterSets, current_.params, context_);
        font->SetLineSpacing(current_.lineSpacing);
        current_.font = std::move(font);
    }
    Register();
}

void krFontSystem::Register()
{
    // A name already registered keeps its first declaration; a font only the
    // dropped copy held is freed with it.
    registry_.try_emplace(current_.params.name.Hash(), current_);
    // Reset keeps line spacing and texture, so a later declaration without them inherits this
    // one's values.
    current_.Reset();
}
