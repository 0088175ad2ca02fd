/*
 * Builds a font's textures page by page, backed by a cache of page files. RasterizeCharacters
 * derives a cache path from the font name, the language file and the characters. If that file
 * exists and decodes, the page is loaded from it; otherwise the face is opened in the font
 * library, drawn with DrawFontPage, compressed and written to the cache. MakeTexture turns either
 * kind of page into a texture and registers each glyph's rectangle on it. The font context
 * supplies the video device, the library and the language file.
 */
#include "engine/fonts/krGdiFont.h"

#include "engine/core/config/krVariables.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/core/io/krFile.h"
#include "engine/fonts/krFontFileBytes.h"
#include "engine/video/krTextureFill.h"
#include "engine/video/krVideo.h"
#include "platform/font/FontLibrary.h"

#include <algorithm>

namespace
{

constexpr uint32_t kCacheKeySalt = 346677;
constexpr int32_t kSmallestArea = 64;
constexpr int32_t kLargestEdgeWithoutDevice = 4096;
// A page of the largest area with its glyphs stays well below this.
constexpr int32_t kLargestPageFile = 64 << 20;
constexpr int32_t kDxt3FormatCode = 5;

int32_t LargestEdge(krVideo* video)
{
    // With no device, or a size that is not positive, the edge falls back to 4096.
    return video && video->MaxTextureSize > 0 ? video->MaxTextureSize : kLargestEdgeWithoutDevice;
}

bool CannotStandInFileName(char16_t c)
{
    return c < 0x20 || c == u'\\' || c == u'/' || c == u':' || c == u'*' || c == u'?' || c == u'"' ||
           c == u'<' || c == u'>' || c == u'|';
}

void Report(bool written, const krString& path)
{
    if (!written) krConsoleHub::Printf("Could not write the font cache file %ls", path);
}

} // namespace

int32_t FontCacheKey(const krString& languageFile, const krCharList& characters)
{
    // The key depends on the language file and on each character in order (low byte, then high
    // byte), and finally on the byte count. Reordering the same characters gives another key.
    uint32_t h = languageFile.Hash() + kCacheKeySalt;
    for (char16_t c : characters)
    {
        h = krString::HashStep(h, uint8_t(c));
        h = krString::HashStep(h, uint8_t(c >> 8));
    }
    return int32_t(h ^ uint32_t(characters.size() * 2));
}

krString FontCachePath(const krString& fontName, int32_t key)
{
    std::u16string name(fontName.CStr(), size_t(fontName.Length()));
    // Control characters, path separators and wildcard characters become underscores: "Title: Big"
    // gives Fonts\Cache\Title_ Big - key.KRF.
    std::replace_if(name.begin(), name.end(), CannotStandInFileName, u'_');
    return krString::Format(u"Fonts\\Cache\\%ls - %d.KRF", name.c_str(), key);
}

int32_t FontAreaSize(int32_t largest)
{
    const int32_t wanted = krVariables.Get(u"FontSize").GetInt(1024);
    // FontSize is clamped between 64 and the largest edge (at least 64), then rounded down to a
    // multiple of 4. So 1022 gives 1020, and with a largest edge of 512, 1024 gives 512.
    return std::clamp(wanted, kSmallestArea, std::max(largest, kSmallestArea)) / 4 * 4;
}

krGdiFont::krGdiFont(const krGdiFontParams& params, const krFontContext& context)
    : krFont(params.size), blur_(params.blur), outline_(params.outline), fill_(params.fill),
      edge_(params.edge), context_(context)
{
    SetName(params.name);
    SetFace(params.face);
    SetWeight(params.weight);
    SetItalic(params.italic);
}

std::unique_ptr<krGdiFont> CreateGdiFont(int32_t flags, const krGdiFontParams& params,
                                         const krFontContext& context)
{
    auto font = std::make_unique<krGdiFont>(params, context);
    font->RasterizeCharacters(BuildCharacterSets(flags));
    return font;
}

void krGdiFont::RasterizeCharacters(const krCharList& characters)
{
    if (characters.empty()) return;
    if (characters.size() == 1)
    {
        // singlePages_ keeps counting past the limit, so the message prints only for the first
        // refused page: it equals the limit then and is larger afterwards.
        if (singlePages_ >= kMaxSingleCharacterPages)
        {
            if (singlePages_++ == kMaxSingleCharacterPages)
                krConsoleHub::Printf("Font %ls has %d pages of single characters; no more are made",
                                     GetName(), kMaxSingleCharacterPages);
            return;
        }
        ++singlePages_;
    }
    const krString path = FontCachePath(GetName(), FontCacheKey(context_.languageFile, characters));
    // LoadPage sets the margin from the file; DrawPage sets it from the drawn page.
    krTexture* page = FileExists(path) ? LoadPage(path) : nullptr;
    // A cache file that cannot be used counts as absent and is written anew.
    if (page == nullptr) page = DrawPage(characters, path);
    AddPage(page);
}

krTexture* krGdiFont::MakeTexture(const krFontPage& page, const krString& path)
{
    krTextureDesc desc{};
    desc.Format = kDxt3FormatCode;
    // Width and Height are the used image; the Alloc sizes are the whole texture the texels fill.
    desc.Width = page.imageWidth;
    desc.Height = page.imageHeight;
    desc.AllocWidth = page.textureWidth;
    desc.AllocHeight = page.textureHeight;
    desc.Levels = 1;
    krTexture* texture = CreateFilledTexture(context_.video, desc, path, page.texels.data(), page.pitch);
    // Without a texture, none of the page's glyphs are registered.
    if (texture == nullptr) return nullptr;
    for (const krFontPageGlyph& glyph : page.glyphs)
        AddGlyph(glyph.code,
                 {texture, {glyph.rect[0], glyph.rect[1], glyph.rect[2], glyph.rect[3]}, glyph.advance});
    return texture;
}

krTexture* krGdiFont::LoadPage(const krString& path)
{
    const std::optional<std::vector<uint8_t>> bytes = ReadFileBytes(path, kLargestPageFile);
    krFontPage page;
    // A file that is too large or unreadable is treated as damaged, so the page is drawn and
    // written again. NotAPage gives no message.
    const krFontPageRead read =
        bytes ? DecodeFontPage(*bytes, LargestEdge(context_.video), page) : krFontPageRead::Damaged;
    if (read == krFontPageRead::NotAFont) krConsoleHub::Printf("%ls is not a font", path);
    if (read == krFontPageRead::Damaged)
        krConsoleHub::Printf("%ls is a damaged font page; drawing it again", path);
    if (read != krFontPageRead::Ok) return nullptr;
    SetMargin(page.marginX, page.marginY);
    return MakeTexture(page, path);
}

krTexture* krGdiFont::DrawPage(const krCharList& characters, const krString& path)
{
    if (context_.library == nullptr) return nullptr;
    font::FontRequest request;
    request.family = GetFace().ToUtf8();
    request.pixelSize = GetSize();
    // The weight is clamped to the library's range before it is converted to an int.
    request.weight = int32_t(std::clamp(GetWeight(), 0.0f, float(font::kMaxWeight)));
    request.italic = IsItalic();
    font::FontOpening opened = context_.library->CreateFont(request);
    if (!opened.font)
    {
        krConsoleHub::Printf("Font %ls: %s", GetName(), opened.message.c_str());
        return nullptr;
    }

    krFontStyle style;
    style.size = GetSize();
    style.blur = blur_;
    style.outline = outline_;
    style.extraSpace = krVariables.Get(u"ExtraFontSpace").GetFloat(0.0f);
    style.fill = fill_;
    style.edge = edge_;
    const int32_t area = FontAreaSize(LargestEdge(context_.video));
    const krDrawnPage drawn = DrawFontPage(*opened.font, characters, style, area);
    SetMargin(drawn.margin, drawn.margin);

    krFontPage page;
    page.marginX = page.marginY = drawn.margin;
    page.glyphs = drawn.glyphs;
    if (krVariables.Get(u"WriteWiiFonts").GetInt(1) != 0)
    {
        // The raw page keeps rows up to two past the last visible one, rounded up to whole 4-row
        // blocks and bounded by the drawn height. A maxY of 37 gives 39 rows and 40 kept; a maxY
        // below 2 keeps 4.
        const int32_t rows = drawn.maxY >= 2 ? std::min(drawn.maxY + 2, drawn.height) : 4;
        page.imageWidth = page.textureWidth = drawn.width;
        page.imageHeight = page.textureHeight = std::min((rows + 3) / 4 * 4, drawn.height);
        page.pitch = drawn.width * 4;
        // The 32-bit pixels are written as their bytes in memory order, four bytes per pixel, to
        // the cache path with "wii" appended.
        const auto* first = reinterpret_cast<const uint8_t*>(drawn.pixels.data());
        page.texels.assign(first, first + size_t(page.pitch) * size_t(page.textureHeight));
        const krString wiiPath = krString::Format(u"%lswii", path);
        Report(WriteFontPageFile(wiiPath, page), wiiPath);
    }

    // The image edges are powers of two covering the last visible column and row, while the
    // texture keeps the full drawn size.
    page.imageWidth = PageImageEdge(drawn.maxX);
    page.imageHeight = PageImageEdge(drawn.maxY);
    page.textureWidth = drawn.width;
    page.textureHeight = drawn.height;
    page.pitch = (drawn.width + 3) / 4 * 16;
    page.texels = CompressDxt3(drawn.pixels, drawn.width, drawn.height);
    krTexture* texture = MakeTexture(page, path);
    const krProperty& writeFiles = krVariables.Get(u"WriteFontFiles");
    // Cache files are written unless WriteFontFiles is present and 0.
    if (!writeFiles.IsPresent() || writeFiles.GetInt(0) != 0) Report(WriteFontPageFile(path, page), path);
    return texture;
}
