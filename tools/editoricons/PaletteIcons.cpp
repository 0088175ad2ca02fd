/*
 * Draws the 16 × 16 tiles of the editor palette and wraps each one in an icon file. TileLetters
 * splits a tool's text into words to pick up to two capitals, and TileColour hashes the text into
 * a hue. DrawPaletteIcon fills the corners, border, body and letters through Put. PaletteIconFile
 * encodes the picture as PNG and puts it behind a one-entry icon header.
 */
#include "tools/editoricons/PaletteIcons.h"

#include "platform/gfximage/ImageEncoder.h"

#include <cmath>
#include <cstring>

namespace editoricons
{
namespace
{

// Capital letters three pixels wide and five high, a row of three bits a line, top first.
constexpr uint16_t kLetters[26][5] = {
    {2, 5, 7, 5, 5}, {6, 5, 6, 5, 6}, {3, 4, 4, 4, 3}, {6, 5, 5, 5, 6}, {7, 4, 6, 4, 7}, {7, 4, 6, 4, 4},
    {3, 4, 5, 5, 3}, {5, 5, 7, 5, 5}, {7, 2, 2, 2, 7}, {1, 1, 1, 5, 2}, {5, 5, 6, 5, 5}, {4, 4, 4, 4, 7},
    {5, 7, 7, 5, 5}, {6, 5, 5, 5, 5}, {2, 5, 5, 5, 2}, {6, 5, 6, 4, 4}, {2, 5, 5, 6, 3}, {6, 5, 6, 5, 5},
    {3, 4, 2, 1, 6}, {7, 2, 2, 2, 2}, {5, 5, 5, 5, 7}, {5, 5, 5, 5, 2}, {5, 5, 7, 7, 5}, {5, 5, 2, 5, 5},
    {5, 5, 2, 2, 2}, {7, 1, 2, 4, 7},
};
// Each letter's pixel drawn as a square of this many.
constexpr int32_t kScale = 2;

char Capital(char16_t c)
{
    // Other characters give 0, which callers treat as no letter, so only 'A' to 'Z' ever index
    // kLetters.
    if (c >= u'a' && c <= u'z') return char(c - u'a' + 'A');
    if (c >= u'A' && c <= u'Z') return char(c);
    return 0;
}

std::vector<std::u16string_view> Words(std::u16string_view text)
{
    std::vector<std::u16string_view> words;
    size_t start = 0;
    // i runs one past the end so that the last word is closed. Empty runs, such as two spaces in a
    // row, give no word.
    for (size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == u' ' || text[i] == u'-')
        {
            if (i > start) words.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    return words;
}

void Put(gfx::Image& picture, int32_t x, int32_t y, uint32_t argb)
{
    // Pixels outside the picture are dropped, so anything drawn past an edge is clipped.
    if (x < 0 || y < 0 || x >= int32_t(picture.width) || y >= int32_t(picture.height)) return;
    std::memcpy(picture.bytes.data() + size_t(y) * picture.pitch + size_t(x) * 4, &argb, 4);
}

uint32_t Darker(uint32_t argb)
{
    // Alpha stays as it is, and each colour byte is cut to 3/5, for example 200 to 120.
    uint32_t out = argb & 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8)
        out |= ((argb >> shift & 0xFFu) * 3 / 5) << shift;
    return out;
}

// Little-endian, as the icon header needs.
void Put16(std::vector<uint8_t>& out, uint32_t value)
{
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t value)
{
    Put16(out, value & 0xFFFFu);
    Put16(out, value >> 16);
}

} // namespace

std::string TileLetters(std::u16string_view text)
{
    std::vector<std::u16string_view> words = Words(text);
    // If every word is removed, as with "Trigger Event", the list ends up empty and so does the
    // result.
    if (words.size() > 1)
        std::erase_if(words, [](std::u16string_view word)
                      { return word == u"Trigger" || word == u"trigger" || word == u"Event"; });
    std::string letters;
    if (words.size() == 1)
    {
        // Characters that aren't letters are skipped, not counted toward the two.
        for (const char16_t c : words[0])
            if (const char capital = Capital(c); capital && letters.size() < 2) letters += capital;
        return letters;
    }
    for (const std::u16string_view word : words)
        if (const char capital = Capital(word[0]); capital && letters.size() < 2) letters += capital;
    return letters;
}

uint32_t TileColour(std::u16string_view text)
{
    // An xor-then-multiply hash over the UTF-16 units, so the same text always gives the same
    // colour.
    uint32_t hash = 2166136261u;
    for (const char16_t c : text)
        hash = (hash ^ uint32_t(c)) * 16777619u;
    // A hue of the text's own, deep enough for white letters to stand out.
    const float hue = float(hash % 360u) / 60.0f;
    const float value = 0.62f, chroma = value * 0.7f;
    const float x = chroma * (1.0f - std::fabs(std::fmod(hue, 2.0f) - 1.0f));
    float rgb[3] = {};
    // This is the usual HSV to RGB step, with value 0.62 and saturation 0.7. The sector (0 to 5)
    // picks which channel takes chroma and which takes x, and the third stays 0 before floor is
    // added. For hash % 360 = 0, red is 0.62 and the others 0.186, giving 0xFF9E2F2F.
    const int32_t sector = int32_t(hue);
    const int32_t big[6] = {0, 1, 1, 2, 2, 0}, small[6] = {1, 0, 2, 1, 0, 2};
    rgb[big[sector]] = chroma;
    rgb[small[sector]] = x;
    const float floor = value - chroma;
    uint32_t argb = 0xFF000000u;
    for (int i = 0; i < 3; ++i)
        argb |= uint32_t(std::lround((rgb[i] + floor) * 255.0f)) << (16 - 8 * i);
    return argb;
}

gfx::Image DrawPaletteIcon(std::u16string_view text)
{
    gfx::Image picture = gfx::MakeImage(kIconSize, kIconSize, gfx::Format::A8R8G8B8);
    const uint32_t tile = TileColour(text);
    const uint32_t edge = Darker(tile);
    const int32_t last = kIconSize - 1;
    for (int32_t y = 0; y < kIconSize; ++y)
        for (int32_t x = 0; x < kIconSize; ++x)
        {
            // Corner pixels are written as 0, which is fully transparent, so the tile's corners
            // are cut off.
            const bool corner = (x == 0 || x == last) && (y == 0 || y == last);
            const bool border = x == 0 || y == 0 || x == last || y == last;
            Put(picture, x, y, corner ? 0u : border ? edge : tile);
        }
    const std::string letters = TileLetters(text);
    // Each letter takes 4 columns (3 plus a gap), minus the last gap. Two letters are 14 pixels
    // wide from x = 1, one letter is 6 wide from x = 5, and top is 3 for letters 10 pixels high.
    // With no letters the loop below draws nothing.
    const int32_t width = int32_t(letters.size()) * 4 * kScale - kScale;
    const int32_t left = (kIconSize - width) / 2, top = (kIconSize - 5 * kScale) / 2;
    for (size_t i = 0; i < letters.size(); ++i)
        for (int32_t row = 0; row < 5; ++row)
            for (int32_t column = 0; column < 3; ++column)
            {
                // Bit 2 of a row is the left column.
                if ((kLetters[letters[i] - 'A'][row] >> (2 - column) & 1) == 0) continue;
                const int32_t x = left + (int32_t(i) * 4 + column) * kScale, y = top + row * kScale;
                for (int32_t dy = 0; dy < kScale; ++dy)
                    for (int32_t dx = 0; dx < kScale; ++dx)
                        Put(picture, x + dx, y + dy, 0xFFFFFFFFu);
            }
    return picture;
}

std::vector<uint8_t> PaletteIconFile(std::u16string_view text)
{
    const gfx::Image picture = DrawPaletteIcon(text);
    std::vector<uint8_t> png;
    // An empty result tells the caller that PNG encoding failed.
    if (!gfx::SaveSurfaceToMemory(png, gfx::ImageFileType::Png, picture.View(), nullptr)) return {};
    std::vector<uint8_t> file;
    // Reserved field.
    Put16(file, 0);
    Put16(file, 1); // an icon
    Put16(file, 1); // one picture
    file.push_back(uint8_t(kIconSize));
    file.push_back(uint8_t(kIconSize));
    file.push_back(0); // no palette
    file.push_back(0);
    Put16(file, 1);  // planes
    Put16(file, 32); // bits a pixel
    Put32(file, uint32_t(png.size()));
    // Offset of the PNG: 18 bytes so far plus this 4-byte field gives 22, the size of the header
    // and its one entry.
    Put32(file, uint32_t(file.size() + 4));
    file.insert(file.end(), png.begin(), png.end());
    return file;
}

} // namespace editoricons
