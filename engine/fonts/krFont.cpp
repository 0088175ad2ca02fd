/*
 * Glyph lookup tries a 256-entry pointer cache, then the glyph map, then one rasterising attempt
 * per missing code. Measuring sums advances while skipping colour codes. Line breaking measures
 * ever longer prefixes up to successive spaces to find the last one that fits, and MeasureBlock
 * sums those lines' widths and heights.
 */
#include "engine/fonts/krFont.h"

#include <algorithm>

namespace
{
constexpr char16_t kLineBreak = 0x2026;
constexpr char16_t kColourCode = u'^';
} // namespace

krFont::krFont(int32_t size) : size_(size) {}

krFont::~krFont() = default;

const krGlyph* krFont::FindGlyph(char16_t code)
{
    // Only codes below 256 use the cache; the rest go to the map every time.
    const bool firstCode = code < firstCodes_.size();
    if (firstCode && firstCodes_[code]) return firstCodes_[code];
    auto found = glyphs_.find(code);
    // A character the face cannot give is asked for once, not on every lookup.
    if (found == glyphs_.end() && IsRasterized() && missing_.insert(code).second)
    {
        RasterizeCharacters(krCharList{code});
        found = glyphs_.find(code);
        // A code that now has a glyph leaves the missing set, so the set holds only codes that
        // stayed without one.
        if (found != glyphs_.end()) missing_.erase(code);
    }
    if (found == glyphs_.end()) return nullptr;
    // Map nodes stay where they are: from now on the code finds its glyph at once.
    if (firstCode) firstCodes_[code] = &found->second;
    return &found->second;
}

bool krFont::GetGlyph(char16_t code, krGlyph& glyph)
{
    const krGlyph* found = FindGlyph(code);
    // On a miss the caller's glyph is overwritten with empty values, not left as it was.
    glyph = found ? *found : krGlyph{};
    return found != nullptr;
}

float krFont::GetAdvance(char16_t code)
{
    const krGlyph* found = FindGlyph(code);
    return found ? found->advance : 0.0f;
}

void krFont::AddGlyph(char16_t code, const krGlyph& glyph)
{
    // emplace leaves an existing entry in place, so the first glyph given for a code wins.
    glyphs_.emplace(code, glyph);
}

void krFont::AddPage(krTexture* page)
{
    if (page) pages_.push_back(std::make_unique<krTextureRef>(page));
}

float krFont::MeasureRange(const krString& text, int32_t start, int32_t count, float limit)
{
    const char16_t* chars = text.CStr();
    const int32_t end = std::min(start + std::max(count, 0), text.Length());
    // The margin is taken off once: with a margin of 2 and two advances of 8, the width is 14.
    float width = -marginX_;
    for (int32_t i = std::max(start, 0); i < end; ++i)
    {
        char16_t c = chars[i];
        // A caret and the character after it add nothing; "^^" adds one caret's advance; a caret
        // that is last in the range is measured as an ordinary character.
        if (c == kColourCode && i + 1 < end)
        {
            ++i;
            if (chars[i] != kColourCode) continue;
        }
        width += GetAdvance(c);
        // The width returned early is only the part measured so far, just over the limit.
        if (width > limit) return width;
    }
    return width;
}

float krFont::MeasureWidth(const krString& text, float limit)
{
    return MeasureRange(text, 0, text.Length(), limit);
}

void krFont::ForEachLine(const krString& text, float limit, const std::function<void(const krTextLine&)>& use)
{
    const int32_t length = text.Length();
    int32_t p = 0;
    while (p < length)
    {
        const int32_t e = text.FindChar(kLineBreak, 1, p);
        const float w = MeasureRange(text, p, e - p, limit);
        if (w <= limit)
        {
            use({p, e, w, false, e == length});
            // Adding one steps over the break character, so it never starts a line.
            p = e + 1;
            continue;
        }
        // Wrap at the last space that fits, never past the line's break.
        float best = 0.0f;
        // Example: in "ab cd ef gh" where "ab cd" fits but "ab cd ef" does not, q moves to 2 and
        // then to 5; the line is [0, 5), and the next starts at 6, past the space.
        int32_t q = p;
        int32_t next = p + 1;
        for (;;)
        {
            next = q + 1;
            if (next > e) break;
            const int32_t space = std::min(text.FindChar(u' ', 1, next), e);
            const float fitted = MeasureRange(text, p, space - p, limit);
            if (fitted > limit) break;
            q = space;
            best = fitted;
        }
        use({p, q, best, true, false});
        // next is one past the last space that fitted, or p + 1 when none fitted.
        p = next;
    }
}

void krFont::MeasureBlock(const krString& text, int32_t maxWidth, int32_t maxHeight, int32_t& width,
                          int32_t& height)
{
    float widest = 0.0f;
    int32_t total = 0;
    ForEachLine(text, float(maxWidth),
                [&](const krTextLine& line)
                {
                    widest = std::max(widest, line.width);
                    // The last line takes the font size and the others the line spacing: three
                    // lines with spacing 20 and size 16 give 56 before clamping to maxHeight.
                    total += line.endsText ? size_ : lineSpacing_;
                });
    width = int32_t(widest);
    height = std::min(total, maxHeight);
}
