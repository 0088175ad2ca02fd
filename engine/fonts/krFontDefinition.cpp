#include "engine/fonts/krFontDefinition.h"

namespace
{
bool SameColour(const krFontColour& a, const krFontColour& b)
{
    // The channels are compared exactly as floats, alpha included.
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}
} // namespace

void krFontDefinition::Reset()
{
    const int32_t keptSpacing = lineSpacing;
    // The texture is moved out before the assignment, so its reference survives the reset rather
    // than being dropped with the old value.
    std::shared_ptr<krTextureRef> keptTexture = std::move(texture);
    *this = krFontDefinition{};
    lineSpacing = keptSpacing;
    texture = std::move(keptTexture);
}

bool krFontDefinition::RendersLike(const krFontDefinition& other) const
{
    const krGdiFontParams& a = params;
    const krGdiFontParams& b = other.params;
    // Name, line spacing, images, glyphs and texture take no part in the comparison, and blur and
    // outline must match exactly.
    return a.face.Equals(b.face) && a.size == b.size && a.weight == b.weight && a.italic == b.italic &&
           a.blur == b.blur && a.outline == b.outline && SameColour(a.fill, b.fill) &&
           SameColour(a.edge, b.edge);
}
