/*
 * Converts a glyph page to a little-endian byte layout and back, with checks. EncodeFontPage
 * writes the 3-byte tag, three ints (the middle one the file type), the two margins, five size
 * fields, the texel count and texels, and finally the glyph count with 22-byte glyph records;
 * WriteFontPageFile writes that buffer to a file. DecodeFontPage walks the same layout with
 * ByteReader. ByteReader does no bounds checks, so each read is preceded by a Left() test, and
 * every size, count and rectangle is range-checked before it is kept.
 */
#include "engine/fonts/krFontPageFile.h"

#include "engine/core/io/krFile.h"

#include <cmath>
#include <cstring>

namespace
{

// The 3 tag bytes plus eleven 4-byte fields: the three preamble ints, the two margin floats and
// six ints ending with the texel count.
constexpr size_t kHeaderBytes = 47;
// A 2-byte code, four rectangle floats and the advance: 2 + 16 + 4.
constexpr size_t kGlyphBytes = 22;
constexpr int32_t kLargestImageEdge = 2048;
// Margins come from "OutLine" and "ExtraFontSpace"; anything beyond this is not a page of ours.
constexpr float kLargestMargin = 4096.0f;

void PutBytes(std::vector<uint8_t>& out, const void* data, size_t count)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    out.insert(out.end(), bytes, bytes + count);
}

void PutInt(std::vector<uint8_t>& out, int32_t value)
{
    // Least significant byte first, so 0x01020304 is stored as 04 03 02 01.
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(uint8_t(uint32_t(value) >> shift));
}

void PutFloat(std::vector<uint8_t>& out, float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    PutInt(out, int32_t(bits));
}

class ByteReader
{
public:
    explicit ByteReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    // Reads past the end are not guarded inside the reader; DecodeFontPage tests Left() before
    // each group of reads.
    size_t Left() const { return bytes_.size() - at_; }
    int32_t Int()
    {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value |= uint32_t(bytes_[at_ + size_t(i)]) << (8 * i);
        at_ += 4;
        return int32_t(value);
    }
    float Float()
    {
        const uint32_t bits = uint32_t(Int());
        float value;
        std::memcpy(&value, &bits, 4);
        return value;
    }
    uint16_t Short()
    {
        const uint16_t value = uint16_t(bytes_[at_] | (bytes_[at_ + 1] << 8));
        at_ += 2;
        return value;
    }
    std::span<const uint8_t> Take(size_t count)
    {
        const std::span<const uint8_t> taken = bytes_.subspan(at_, count);
        at_ += count;
        return taken;
    }

private:
    std::span<const uint8_t> bytes_;
    size_t at_ = 0;
};

bool Within(float value, float low, float high)
{
    // NaN and infinities fail isfinite, so they are always out of range.
    return std::isfinite(value) && value >= low && value <= high;
}

bool GlyphFits(const krFontPageGlyph& glyph, const krFontPage& page)
{
    // A glyph may reach one texel plus the margin outside the texture, because DrawFontPage widens
    // each glyph's rectangle by its margin; right may not be left of left, nor bottom above top.
    const float slackX = std::fabs(page.marginX) + 1.0f;
    const float slackY = std::fabs(page.marginY) + 1.0f;
    return Within(glyph.rect[0], -slackX, float(page.textureWidth) + slackX) &&
           Within(glyph.rect[2], glyph.rect[0], float(page.textureWidth) + slackX) &&
           Within(glyph.rect[1], -slackY, float(page.textureHeight) + slackY) &&
           Within(glyph.rect[3], glyph.rect[1], float(page.textureHeight) + slackY) &&
           std::isfinite(glyph.advance);
}

} // namespace

std::vector<uint8_t> EncodeFontPage(const krFontPage& page)
{
    std::vector<uint8_t> out;
    out.reserve(kHeaderBytes + page.texels.size() + 4 + page.glyphs.size() * kGlyphBytes);
    PutBytes(out, "KR2", 3);
    PutInt(out, 0);
    PutInt(out, kFontPageFileType);
    PutInt(out, 1);
    PutFloat(out, page.marginX);
    PutFloat(out, page.marginY);
    PutInt(out, page.imageWidth);
    PutInt(out, page.imageHeight);
    PutInt(out, page.textureWidth);
    PutInt(out, page.textureHeight);
    PutInt(out, page.pitch);
    PutInt(out, int32_t(page.texels.size()));
    PutBytes(out, page.texels.data(), page.texels.size());
    PutInt(out, int32_t(page.glyphs.size()));
    for (const krFontPageGlyph& glyph : page.glyphs)
    {
        // The code is written low byte first, matching ByteReader::Short.
        out.push_back(uint8_t(glyph.code));
        out.push_back(uint8_t(glyph.code >> 8));
        for (float value : glyph.rect)
            PutFloat(out, value);
        PutFloat(out, glyph.advance);
    }
    return out;
}

bool WriteFontPageFile(const krString& path, const krFontPage& page)
{
    const std::vector<uint8_t> bytes = EncodeFontPage(page);
    const std::unique_ptr<krWriteStream> stream = OpenFileWrite(path, -1);
    const int32_t written = stream->Write(bytes.data(), int32_t(bytes.size()));
    return written == int32_t(bytes.size()) && !stream->HasFailed();
}

krFontPageRead DecodeFontPage(std::span<const uint8_t> file, int32_t maxEdge, krFontPage& page)
{
    // A file under 10 bytes or without the tag is not a page at all; one with the tag but not the
    // 15 bytes of tag and preamble is a truncated page.
    if (file.size() < 10 || std::memcmp(file.data(), "KR2", 3) != 0) return krFontPageRead::NotAPage;
    if (file.size() < 15) return krFontPageRead::Damaged;
    ByteReader reader(file.subspan(3));
    // The first and third preamble ints are skipped; only the type is checked.
    reader.Int();
    const int32_t type = reader.Int();
    reader.Int();
    if (type != kFontPageFileType) return krFontPageRead::NotAFont;
    // The remaining 32 header bytes hold two floats and six ints. Page fields are filled one by
    // one, so a Damaged result can leave some of them set.
    if (reader.Left() < kHeaderBytes - 15) return krFontPageRead::Damaged;
    page.marginX = reader.Float();
    page.marginY = reader.Float();
    page.imageWidth = reader.Int();
    page.imageHeight = reader.Int();
    page.textureWidth = reader.Int();
    page.textureHeight = reader.Int();
    page.pitch = reader.Int();
    const int32_t n = reader.Int();
    const auto edgeFits = [maxEdge](int32_t edge) { return edge >= 1 && edge <= maxEdge; };
    const auto imageFits = [](int32_t edge) { return edge >= 0 && edge <= kLargestImageEdge; };
    if (!Within(page.marginX, -kLargestMargin, kLargestMargin) ||
        !Within(page.marginY, -kLargestMargin, kLargestMargin) || !edgeFits(page.textureWidth) ||
        !edgeFits(page.textureHeight) || !imageFits(page.imageWidth) || !imageFits(page.imageHeight))
        return krFontPageRead::Damaged;
    // One pitch row of DXT3 holds four rows of texels.
    const int64_t blockRows = (int64_t(page.textureHeight) + 3) / 4;
    // DXT3 stores 16 bytes per 4x4 block. A 1024 x 512 texture needs pitch 256 * 16 = 4096 and n =
    // 4096 * 128 = 524288. Any other count is rejected, and so is a count larger than the bytes
    // left.
    if (page.pitch != (page.textureWidth + 3) / 4 * 16 || int64_t(n) != int64_t(page.pitch) * blockRows ||
        size_t(n) > reader.Left())
        return krFontPageRead::Damaged;
    const std::span<const uint8_t> texels = reader.Take(size_t(n));
    page.texels.assign(texels.begin(), texels.end());
    if (reader.Left() < 4) return krFontPageRead::Damaged;
    const int32_t count = reader.Int();
    // Limiting count to the bytes left divided by 22 stops the resize from allocating more glyphs
    // than the file holds, and stops the loop from reading past the end.
    if (count < 0 || size_t(count) > reader.Left() / kGlyphBytes) return krFontPageRead::Damaged;
    page.glyphs.resize(size_t(count));
    for (krFontPageGlyph& glyph : page.glyphs)
    {
        glyph.code = char16_t(reader.Short());
        for (float& value : glyph.rect)
            value = reader.Float();
        glyph.advance = reader.Float();
        // Glyphs read before the failing one stay in page.glyphs.
        if (!GlyphFits(glyph, page)) return krFontPageRead::Damaged;
    }
    return krFontPageRead::Ok;
}
