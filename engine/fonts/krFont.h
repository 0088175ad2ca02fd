#pragma once
// A face that 2D text is measured and drawn with: glyphs, each a rectangle of
// one of the font's texture pages and an advance, looked up by UTF-16 code.
// Plain fonts are bitmap fonts cut from one texture and never gain glyphs;
// rasterised fonts (krGdiFont) make pages for characters on first use.
#include "engine/core/base/krString.h"
#include "engine/fonts/krCharList.h"
#include "engine/video/krTexture.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

// One line of a text block: characters [start, end) and their measure.
// Wrapped: cut at a space, not at a break or the text's end.
struct krTextLine
{
    int32_t start = 0;
    int32_t end = 0;
    float width = 0.0f;
    bool wrapped = false;
    bool endsText = false;
};

struct krGlyph
{
    krTexture* page = nullptr; // one of the font's pages, not owned
    float rect[4] = {};        // left, top, right, bottom in page pixels
    float advance = 0.0f;
};

class krFont
{
public:
    explicit krFont(int32_t size);
    // Gives back every page's reference that is still alive.
    virtual ~krFont();
    krFont(const krFont&) = delete;
    krFont& operator=(const krFont&) = delete;

    // Makes glyphs for the listed characters; a plain font has none to make.
    virtual void RasterizeCharacters(const krCharList& /*characters*/) {}
    // Whether RasterizeCharacters can add glyphs.
    virtual bool IsRasterized() const { return false; }

    // The glyph of the character, made on demand; false with empty values when
    // there is none.
    bool GetGlyph(char16_t code, krGlyph& glyph);
    float GetAdvance(char16_t code);

    // Width of text[start, start + count), colour codes ("^1") taking no room;
    // stops as soon as the width passes the limit.
    float MeasureRange(const krString& text, int32_t start, int32_t count, float limit);
    float MeasureWidth(const krString& text, float limit);
    // The size of the text broken at U+2026 and wrapped at spaces into lines no
    // wider than maxWidth; the height is clamped to maxHeight.
    void MeasureBlock(const krString& text, int32_t maxWidth, int32_t maxHeight, int32_t& width,
                      int32_t& height);
    // The lines of MeasureBlock in order, which text drawing lays out by too.
    // A wrapped line never runs across a break, and every line moves on by at
    // least one character: a word wider than the limit gives an empty line
    // and loses its first character.
    void ForEachLine(const krString& text, float limit, const std::function<void(const krTextLine&)>& use);

    // Puts a glyph in unless the code has one (first come keeps its glyph).
    void AddGlyph(char16_t code, const krGlyph& glyph);
    // Puts a glyph in, replacing what the code had.
    void SetGlyph(char16_t code, const krGlyph& glyph) { glyphs_[code] = glyph; }
    bool HasGlyph(char16_t code) const { return glyphs_.count(code) != 0; }
    size_t GetGlyphCount() const { return glyphs_.size(); }
    // Takes over one reference.
    void AddPage(krTexture* page);
    size_t GetPageCount() const { return pages_.size(); }
    // Null once the device has ended the page.
    krTexture* GetPage(size_t index) const { return pages_[index]->Get(); }

    const krString& GetName() const { return name_; }
    void SetName(const krString& name) { name_ = name; }
    const krString& GetFace() const { return face_; }
    void SetFace(const krString& face) { face_ = face; }
    int32_t GetSize() const { return size_; }
    int32_t GetLineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(int32_t spacing) { lineSpacing_ = spacing; }
    float GetWeight() const { return weight_; }
    void SetWeight(float weight) { weight_ = weight; }
    bool IsItalic() const { return italic_; }
    void SetItalic(bool italic) { italic_ = italic; }
    float GetMarginX() const { return marginX_; }
    float GetMarginY() const { return marginY_; }
    void SetMargin(float x, float y)
    {
        marginX_ = x;
        marginY_ = y;
    }

private:
    const krGlyph* FindGlyph(char16_t code);

    std::map<char16_t, krGlyph> glyphs_;
    // The glyphs of the first codes once looked up: text is mostly made of them.
    std::array<const krGlyph*, 256> firstCodes_{};
    krString name_;
    krString face_;
    int32_t size_;
    int32_t lineSpacing_ = 0;
    float weight_ = 400.0f;
    bool italic_ = false;
    float marginX_ = 0.0f;
    float marginY_ = 0.0f;
    std::vector<std::unique_ptr<krTextureRef>> pages_;
    // Codes that were asked for once and gave no glyph.
    std::set<char16_t> missing_;
};
