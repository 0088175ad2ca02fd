#pragma once
// One declaration of "Fonts\Fonts.krFont" while it is read, and as the font
// registry keeps it.
#include "engine/core/base/krString.h"
#include "engine/fonts/krFont.h"
#include "engine/fonts/krGdiFont.h"

#include <cstdint>
#include <memory>
#include <vector>

struct krFontImage
{
    std::shared_ptr<krTextureRef> texture;
    int32_t key = 0;
};

struct krGlyphDefinition
{
    char16_t code = 0;
    int64_t left = 0, top = 0, right = 0, bottom = 0;
    int64_t advance = 0;
};

struct krFontDefinition
{
    // Name, face ("Arial" at first), size, weight, italic, blur, outline, colours.
    krGdiFontParams params;
    int32_t lineSpacing = 0; // kept from one declaration to the next
    std::shared_ptr<krFont> font;
    std::vector<krFontImage> images;
    std::vector<krGlyphDefinition> glyphs;
    // The grid texture of the last "UserFont"; kept from one declaration to the next.
    std::shared_ptr<krTextureRef> texture;

    // Back to the start values, keeping line spacing and texture.
    void Reset();
    // Face (any case), size, weight, italic, blur, outline and colours are equal.
    bool RendersLike(const krFontDefinition& other) const;
};
