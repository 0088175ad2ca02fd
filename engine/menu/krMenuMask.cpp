/*
 * Reads TGA files from the menu images folder into byte masks, one byte per pixel, and keeps each
 * decoded mask in a program-wide map keyed by name without regard to case. LoadMenuMask checks the
 * map, then reads and decodes the file, printing the reason on the console when it fails.
 * DecodeMenuMask validates the header and copies the first byte of every pixel into a buffer with
 * the top row first. Copies of a mask share that one buffer.
 */
#include "engine/menu/krMenuMask.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/core/io/krFile.h"
#include "engine/fonts/krFontFileBytes.h"

#include <map>

namespace
{

constexpr size_t kTgaHeaderSize = 18;
constexpr uint8_t kTgaTopOrigin = 0x20;

int32_t TgaInt16(std::span<const uint8_t> file, size_t at)
{
    // Little-endian and read as signed, so a side of 0x8000 or more comes out negative and fails
    // the size check.
    return int16_t(uint16_t(file[at] | (file[at + 1] << 8)));
}

struct NoCaseLess
{
    bool operator()(const krString& a, const krString& b) const
    {
        const std::u16string_view x = a.View();
        const std::u16string_view y = b.View();
        return CompareStringsNoCase(x.data(), int32_t(x.size()), y.data(), int32_t(y.size())) < 0;
    }
};

// Never freed: elements torn down at exit may still hold their masks.
std::map<krString, krMenuMask, NoCaseLess>& MaskCache()
{
    static auto& cache = *new std::map<krString, krMenuMask, NoCaseLess>;
    return cache;
}

krMenuMask Refuse(const char*& why, const char* reason)
{
    why = reason;
    return {};
}

} // namespace

bool krMenuMask::Hits(int32_t column, int32_t row) const
{
    if (pixels == nullptr || column < 0 || row < 0 || column >= width || row >= height) return false;
    return (*pixels)[size_t(row) * size_t(width) + size_t(column)] != 0;
}

krMenuMask DecodeMenuMask(std::span<const uint8_t> file, const char*& why)
{
    if (file.size() < kTgaHeaderSize) return Refuse(why, "shorter than its header");
    const uint8_t idLength = file[0];
    const uint8_t kind = file[2];
    if (file[1] != 0) return Refuse(why, "has a colour map");
    if (kind != 2 && kind != 3) return Refuse(why, "is not an uncompressed grey or true-colour image");
    const int32_t width = TgaInt16(file, 12);
    const int32_t height = TgaInt16(file, 14);
    if (width < 1 || height < 1 || width > kMenuMaskMaxSide || height > kMenuMaskMaxSide)
        return Refuse(why, "has sides outside 1 to 4096");
    const int32_t bits = file[16];
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32) return Refuse(why, "has an unknown pixel size");
    const size_t stride = size_t(bits / 8);
    const size_t start = kTgaHeaderSize + idLength;
    const size_t count = size_t(width) * size_t(height);
    // Dividing the bytes left by the pixel size avoids a multiplication; a 2 by 2 image of 24 bits
    // with no ID needs 12 bytes after the 18 header bytes.
    if (file.size() < start || (file.size() - start) / stride < count) return Refuse(why, "is cut short");

    const bool topFirst = (file[17] & kTgaTopOrigin) != 0;
    auto pixels = std::make_shared<std::vector<uint8_t>>(count);
    for (int32_t row = 0; row < height; ++row)
    {
        // Files store the bottom row first unless the origin bit is set, in which case output row
        // 0 reads stored row height - 1.
        const size_t stored = size_t(topFirst ? row : height - 1 - row);
        for (int32_t column = 0; column < width; ++column)
            (*pixels)[size_t(row) * size_t(width) + size_t(column)] =
                file[start + (stored * size_t(width) + size_t(column)) * stride];
    }
    why = nullptr;
    return {std::move(pixels), width, height};
}

krMenuMask LoadMenuMask(const krString& name)
{
    auto& cache = MaskCache();
    if (auto found = cache.find(name); found != cache.end()) return found->second;
    const krString path = krString::Format(u"Menu\\Images\\%ls", name);
    if (!FileCanRead(path))
    {
        krConsoleHub::Printf("Menu: mask %ls could not be found", path);
        return {};
    }
    // The largest image the decoder takes, with room for an ID and a footer.
    constexpr int32_t kLimit = kMenuMaskMaxSide * kMenuMaskMaxSide * 4 + 4096;
    const std::optional<std::vector<uint8_t>> file = ReadFileBytes(path, kLimit);
    // Stays as the reason printed when no bytes come back from the read.
    const char* why = "is too large";
    krMenuMask mask = file ? DecodeMenuMask(*file, why) : krMenuMask{};
    if (!mask)
    {
        krConsoleHub::Printf("Menu: mask %ls %s", path, why);
        return {};
    }
    // Only masks that decoded are cached, so a missing or refused file is tried and reported again
    // on each load.
    cache.emplace(name, mask);
    return mask;
}
