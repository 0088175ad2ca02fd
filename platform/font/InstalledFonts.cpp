/*
 * Asks fontconfig for the installed file and face index closest to a font request. MakePattern
 * turns the request into a fontconfig pattern; Find loads the configuration on its first call,
 * lets fontconfig fill in its substitutions and defaults, and returns the path and index of the
 * match.
 */
#include "platform/font/InstalledFonts.h"

#include "platform/font/FaceChoice.h"

#include <fontconfig/fontconfig.h>

namespace font
{
namespace
{

struct PatternDeleter
{
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

Pattern MakePattern(const FontRequest& request)
{
    Pattern pattern(FcPatternCreate());
    if (!pattern) return nullptr;
    // An empty family adds no family at all, so fontconfig's defaults choose the face.
    if (!request.family.empty())
        FcPatternAddString(pattern.get(), FC_FAMILY,
                           reinterpret_cast<const FcChar8*>(request.family.c_str()));
    // FcWeightFromOpenType maps the OpenType 1..1000 weight scale onto fontconfig's own weight
    // values.
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, FcWeightFromOpenType(RequestedWeight(request)));
    FcPatternAddInteger(pattern.get(), FC_SLANT, request.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddDouble(pattern.get(), FC_PIXEL_SIZE, request.pixelSize);
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    return pattern;
}

} // namespace

InstalledFonts::~InstalledFonts()
{
    if (config_) FcConfigDestroy(config_);
}

std::optional<FaceSource> InstalledFonts::Find(const FontRequest& request)
{
    if (!loaded_)
    {
        // Set before loading, so a configuration that fails to load is not tried again on every
        // later call.
        loaded_ = true;
        config_ = FcInitLoadConfigAndFonts();
    }
    if (!config_) return std::nullopt;
    Pattern pattern = MakePattern(request);
    if (!pattern) return std::nullopt;
    // Both substitution steps must run before FcFontMatch; without them aliases and default values
    // would not be applied to the pattern.
    FcConfigSubstitute(config_, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    Pattern match(FcFontMatch(config_, pattern.get(), &result));
    if (!match) return std::nullopt;
    FcChar8* file = nullptr;
    int index = 0;
    if (FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch || !file) return std::nullopt;
    // A match without an index leaves it at 0, the first face of the file.
    FcPatternGetInteger(match.get(), FC_INDEX, 0, &index);
    FaceSource source;
    source.path = reinterpret_cast<const char*>(file);
    source.index = index;
    return source;
}

} // namespace font
