/*
 * Parses the layout of a texture file from memory without copying pixel data: FileCursor walks the
 * bytes with bounds-checked reads, and each level records the offset and size of its data in the
 * file. Versions 0 and 1 hold one or more frame records, followed by a playback sequence when
 * there are several frames; version 2 holds a single frame with its own header. Every size, count
 * and index is checked against the bytes left and the gfx limits before it sizes a vector.
 */
#include "engine/video/textures/krTextureFileFormat.h"

#include "platform/gfx/FormatInfo.h"
#include "platform/gfximage/ImageTypes.h"

#include <cmath>
#include <cstring>

namespace
{

class FileCursor
{
public:
    explicit FileCursor(std::span<const uint8_t> file) : file_(file) {}

    size_t Position() const { return position_; }
    size_t Left() const { return file_.size() - position_; }
    // Copies sizeof(T) raw bytes in the host's byte order; when too few bytes are left it fails
    // without moving.
    template <class T> bool Read(T& value)
    {
        if (Left() < sizeof(T)) return false;
        std::memcpy(&value, file_.data() + position_, sizeof(T));
        position_ += sizeof(T);
        return true;
    }
    bool Skip(size_t count)
    {
        if (Left() < count) return false;
        position_ += count;
        return true;
    }

private:
    std::span<const uint8_t> file_;
    size_t position_ = 0;
};

bool SizeFits(int32_t size)
{
    return size >= 1 && uint32_t(size) <= gfx::kMaxImageDimension;
}

bool AreaFits(int64_t width, int64_t height, int64_t depth = 1)
{
    // Computed in 64 bits: 65536 x 65536 would overflow 32 bits but multiplies exactly here.
    return width * height * depth <= int64_t(gfx::kMaxImagePixels);
}

bool LevelCountFits(int32_t levels, int32_t width, int32_t height, int32_t depth = 1)
{
    return levels >= 0 &&
           uint32_t(levels) <= gfx::FullMipCount(uint32_t(width), uint32_t(height), uint32_t(depth));
}

bool DescFits(const krTextureDesc& d)
{
    // Kind 0 checks the allocated size, kind 1 a square with six faces, and kind 2 uses AllocWidth
    // as the third dimension; any other kind fails.
    switch (d.Kind)
    {
    case 0:
        return SizeFits(d.Width) && SizeFits(d.Height) && SizeFits(d.AllocWidth) && SizeFits(d.AllocHeight) &&
               AreaFits(d.AllocWidth, d.AllocHeight) && LevelCountFits(d.Levels, d.AllocWidth, d.AllocHeight);
    case 1:
        return SizeFits(d.Width) && AreaFits(d.Width, d.Width, 6) &&
               LevelCountFits(d.Levels, d.Width, d.Width);
    case 2:
        return SizeFits(d.Width) && SizeFits(d.Height) && SizeFits(d.AllocWidth) &&
               AreaFits(d.Width, d.Height, d.AllocWidth) &&
               LevelCountFits(d.Levels, d.Width, d.Height, d.AllocWidth);
    default:
        return false;
    }
}

bool ReadLevel(FileCursor& cursor, krTextureFileLevel& level)
{
    // The size must fit in the bytes left, and offset records where the level's data starts in the
    // file.
    if (!cursor.Read(level.size) || level.size < 0 || size_t(level.size) > cursor.Left()) return false;
    level.offset = cursor.Position();
    return cursor.Skip(size_t(level.size));
}

bool ReadFrame(FileCursor& cursor, krTextureFileFrame& frame)
{
    if (!cursor.Read(frame.desc) || !cursor.Read(frame.address) || !cursor.Read(frame.lodBias) ||
        !DescFits(frame.desc))
        return false;
    // Dynamic and RenderTarget are cleared whatever the file says.
    frame.desc.Dynamic = frame.desc.RenderTarget = 0;
    // Kind 2 has face count 0, so its frame reads no level records.
    const size_t count = size_t(TextureFileFaceCount(frame.desc.Kind)) * size_t(frame.desc.Levels);
    frame.levels.resize(count);
    for (krTextureFileLevel& level : frame.levels)
        if (!ReadLevel(cursor, level)) return false;
    return true;
}

bool ReadSequence(FileCursor& cursor, int32_t frames, krTextureFileLayout& layout)
{
    int32_t count = 0;
    // At most the bytes left divided by eight, so a huge count cannot size the vector beyond what
    // the file could hold.
    if (!cursor.Read(count) || count < 1 || size_t(count) > cursor.Left() / 8) return false;
    layout.sequence.resize(size_t(count));
    for (krTextureFileEntry& entry : layout.sequence)
        if (!cursor.Read(entry.frame) || !cursor.Read(entry.duration) || entry.frame < 0 ||
            entry.frame >= frames || !std::isfinite(entry.duration) || entry.duration < 0.0f)
            return false;
    return cursor.Read(layout.loopStart) && layout.loopStart >= 0 && layout.loopStart < count;
}

// The engine format code of a version-2 pixel format; -1 for others.
int32_t Version2Format(int8_t format)
{
    switch (format)
    {
    case 0:
        return 0;
    case 5:
        return 2;
    case 8:
        return 4;
    case 9:
        return 5;
    case 10:
        return 6;
    default:
        return -1;
    }
}

bool ReadVersion2(FileCursor& cursor, krTextureFileLayout& layout)
{
    krTextureFileFrame& frame = layout.frames.emplace_back();
    krTextureDesc& d = frame.desc;
    int8_t format = 0;
    int32_t unused = 0;
    // Header order: lodBias, 4 skipped bytes, width, height, an ignored int32, a one-byte format,
    // the level count, then the allocated width and height.
    if (!cursor.Read(layout.lodBias) || !cursor.Skip(4) || !cursor.Read(d.Width) || !cursor.Read(d.Height) ||
        !cursor.Read(unused) || !cursor.Read(format) || !cursor.Read(d.Levels) ||
        !cursor.Read(d.AllocWidth) || !cursor.Read(d.AllocHeight))
        return false;
    d.Format = Version2Format(format);
    // Set before the checks below, so a caller can tell an unknown format from other failures.
    layout.unknownFormat = d.Format < 0;
    if (layout.unknownFormat || !DescFits(d) || d.Levels < 1) return false;
    frame.lodBias = layout.lodBias;
    frame.levels.resize(size_t(d.Levels));
    // Level 0 takes the allocated size; each later level's width and height are read right after
    // the data of the level before it.
    int32_t width = d.AllocWidth;
    int32_t height = d.AllocHeight;
    for (size_t l = 0; l < frame.levels.size(); ++l)
    {
        krTextureFileLevel& level = frame.levels[l];
        level.width = width;
        level.height = height;
        if (!ReadLevel(cursor, level)) return false;
        if (l + 1 < frame.levels.size() &&
            (!cursor.Read(width) || !cursor.Read(height) || !SizeFits(width) || !SizeFits(height)))
            return false;
    }
    return true;
}

} // namespace

int32_t TextureFileFaceCount(int32_t kind)
{
    return kind == 0 ? 1 : kind == 1 ? 6 : 0;
}

bool ReadTextureFileLayout(std::span<const uint8_t> file, krTextureFileLayout& layout)
{
    FileCursor cursor(file);
    char magic[3] = {};
    uint32_t id = 0;
    if (!cursor.Read(magic) || std::memcmp(magic, "KR2", 3) != 0 || !cursor.Read(layout.version) ||
        !cursor.Read(id))
        return false;
    if (layout.version == 2) return ReadVersion2(cursor, layout);
    if (layout.version != 0 && layout.version != 1) return false;
    int32_t frames = 1;
    // Four bytes are skipped; only version 1 stores a frame count, so version 0 always has one
    // frame.
    if (!cursor.Skip(4) || (layout.version == 1 && !cursor.Read(frames))) return false;
    // A frame takes at least its 39-byte record.
    if (frames < 1 || size_t(frames) > cursor.Left() / 39) return false;
    layout.frames.resize(size_t(frames));
    for (krTextureFileFrame& frame : layout.frames)
        if (!ReadFrame(cursor, frame)) return false;
    // A single frame needs no sequence; several frames must be followed by a valid one.
    return frames == 1 || ReadSequence(cursor, frames, layout);
}
