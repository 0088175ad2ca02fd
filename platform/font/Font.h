#pragma once
// One face at one pixel size in the layer's single antialiased mode, with bold
// or slant synthesised where the face lacks them. Characters are measured and
// drawn one at a time; a character the face lacks measures and draws as the
// face's missing-glyph shape.
#include "platform/font/FaceChoice.h"
#include "platform/font/FontTypes.h"
#include "platform/font/FreeTypeFace.h"

#include <memory>
#include <string>

namespace font
{

class Font
{
public:
    Font(std::unique_ptr<OpenFace> face, int32_t pixelSize, Synthesis synthesis);

    // The pen's advance by the line height.
    TextExtent GetCharacterExtent(char32_t code);
    // Adds the character's coverage to the page (each byte keeps the larger of
    // what it held and the glyph's coverage), with the cell's top-left corner
    // at (x, y) and the glyph's baseline `ascender` rows below it. What falls
    // outside the page is cut off. False when the glyph could not be rendered.
    bool DrawCharacter(const CoveragePage& page, int32_t x, int32_t y, char32_t code);
    // True when the face has a glyph of its own for the character.
    bool HasCharacter(char32_t code) const;

    const FontMetrics& GetMetrics() const { return metrics_; }
    int32_t GetPixelSize() const { return pixelSize_; }
    std::string GetFamily() const { return face_->Get()->family_name; }
    FaceStyle GetFaceStyle() const { return face_->Style(); }
    const Synthesis& GetSynthesis() const { return synthesis_; }
    // True when the face was registered privately, false for an installed one.
    bool IsPrivateFace() const { return face_->Source().bytes != nullptr; }

private:
    FT_UInt GlyphIndex(char32_t code) const;
    // Loads the glyph into the face's slot with synthesis applied.
    bool LoadGlyph(char32_t code);

    std::unique_ptr<OpenFace> face_;
    int32_t pixelSize_;
    Synthesis synthesis_;
    FontMetrics metrics_;
};

} // namespace font
