/*
 * Reads the icon file whole into memory and decodes a 32-pixel and a 16-pixel icon from it. A
 * failure at any step gives empty icons.
 */
#include "engine/app/window/krWindowIcons.h"

#include "engine/core/io/krFileDiskPath.h"
#include "platform/gfximage/ByteOrder.h"
#include "platform/gfximage/IconFile.h"
#include "platform/os/File.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace
{
constexpr uint32_t kLargeEdge = 32;
constexpr uint32_t kSmallEdge = 16;
// Far beyond any icon file: a larger one is not read at all.
constexpr int64_t kMaxIconFileBytes = int64_t(4) << 20;

std::vector<uint8_t> ReadIconFile()
{
    const std::optional<std::string> path = krResolveDiskPath(krString(kWindowIconFile));
    if (!path) return {};
    const std::unique_ptr<os::File> file = os::File::OpenRead(*path);
    if (!file) return {};
    const int64_t size = file->Size();
    // An empty file, or one over 4 MiB (4 << 20 bytes), is not read.
    if (size <= 0 || size > kMaxIconFileBytes) return {};
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    // A short read shrinks the buffer to the bytes actually read.
    bytes.resize(file->ReadAt(bytes.data(), bytes.size(), 0));
    return bytes;
}

os::WindowIcon IconOf(std::span<const uint8_t> file, uint32_t edge)
{
    gfx::Image picture;
    if (!gfx::DecodeIconFromMemory(file, edge, picture)) return {};
    os::WindowIcon icon{int(edge), int(edge), std::vector<uint32_t>(size_t(edge) * edge)};
    for (uint32_t y = 0; y < edge; ++y)
        for (uint32_t x = 0; x < edge; ++x)
            icon.pixels[size_t(y) * edge + x] =
                gfx::LoadLe32(&picture.bytes[size_t(y) * picture.pitch + x * 4]);
    return icon;
}
} // namespace

krWindowIcons LoadWindowIcons()
{
    const std::vector<uint8_t> file = ReadIconFile();
    if (file.empty()) return {};
    return {IconOf(file, kLargeEdge), IconOf(file, kSmallEdge)};
}
