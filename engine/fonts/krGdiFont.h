#pragma once
// A font rasterised from a system or private face: every RasterizeCharacters
// call makes one new page, read from the font cache ("Fonts\Cache") when an
// earlier run stored it, else drawn and stored there.
#include "engine/fonts/krFont.h"
#include "engine/fonts/krFontRasterizer.h"

#include <cstdint>

class krVideo;

namespace font
{
class FontLibrary;
}

// Where a rasterised font gets its pages: the device, the faces, and the
// language whose name goes into every cache key.
struct krFontContext
{
    krVideo* video = nullptr;
    font::FontLibrary* library = nullptr;
    krString languageFile;
};

struct krGdiFontParams
{
    krString name;
    krString face = krString(u"Arial");
    int32_t size = 10;
    float weight = 400.0f;
    bool italic = false;
    float blur = 0.0f;
    float outline = 0.0f;
    krFontColour fill;
    krFontColour edge{0.0f, 0.0f, 0.0f, 1.0f};
};

// Pages of single characters one font may make; text from outside cannot
// grow memory and the cache without end.
constexpr int32_t kMaxSingleCharacterPages = 1024;

class krGdiFont : public krFont
{
public:
    krGdiFont(const krGdiFontParams& params, const krFontContext& context);

    void RasterizeCharacters(const krCharList& characters) override;
    bool IsRasterized() const override { return true; }

    float GetBlur() const { return blur_; }
    float GetOutline() const { return outline_; }
    const krFontColour& GetFill() const { return fill_; }
    const krFontColour& GetEdge() const { return edge_; }
    int32_t GetSingleCharacterPages() const { return singlePages_; }

private:
    // The page's texture, or null when the file is absent or unusable.
    krTexture* LoadPage(const krString& path);
    krTexture* DrawPage(const krCharList& characters, const krString& path);
    krTexture* MakeTexture(const krFontPage& page, const krString& path);

    float blur_;
    float outline_;
    krFontColour fill_;
    krFontColour edge_;
    krFontContext context_;
    int32_t singlePages_ = 0;
};

// The font with its first page holding the characters of the flags.
std::unique_ptr<krGdiFont> CreateGdiFont(int32_t flags, const krGdiFontParams& params,
                                         const krFontContext& context);

// The cache key of a character list for a language file.
int32_t FontCacheKey(const krString& languageFile, const krCharList& characters);
// "Fonts\Cache\<name> - <key>.KRF", characters of the name that cannot stand in
// a file name written as '_'.
krString FontCachePath(const krString& fontName, int32_t key);
// "FontSize" rounded to a multiple of 4 within [64, largest].
int32_t FontAreaSize(int32_t largest);
