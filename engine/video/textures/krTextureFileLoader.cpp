/*
 * Loads .KRT texture files. LoadOpened gets the whole file as one byte span, has
 * ReadTextureFileLayout check it, and then picks one of three builders: MakeVersion2 for version 2
 * files, MakeFrame for a single frame, or MakeAnimation for several frames. MakeAnimation calls
 * MakeFrame once per frame, giving each frame an id from TextureFrameId. Every builder creates the
 * texture through krVideo and fills its levels through WriteLevel. WriteLevel copies rows straight
 * in when the texture's format is the file's, and otherwise hands the bytes to CopyFromMemory.
 * Level offsets and sizes are taken from the checked layout as they stand.
 */
#include "engine/video/textures/krTextureFileLoader.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/video/D3D9Formats.h"
#include "engine/video/krAnimatedTexture.h"
#include "engine/video/krVideo.h"
#include "engine/video/textures/krTextureFileFormat.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

namespace
{

// One level of one surface to fill: level must stay below levelCount, and width and height are
// that level's own size.
struct LevelTarget
{
    krTexture* surface; // the texture, or the face of a cube
    int32_t levelCount; // the texture's
    int32_t level;
    int32_t width;
    int32_t height;
};

bool IsPowerOfTwo(int32_t value)
{
    // value & (value - 1) clears the lowest set bit, so only a single-bit value leaves zero: 64 &
    // 63 is 0, while 48 & 47 is 32. Zero and negative values are refused first.
    return value > 0 && (value & (value - 1)) == 0;
}

// Rows of the level in the file go straight into the locked level, each to its
// own row of the texture's memory.
void CopyRows(const LevelTarget& target, int32_t code, const uint8_t* bytes)
{
    // The level's size at height 1 is the byte length of one file row. A non-positive result
    // leaves the level untouched, which also keeps the division below away from zero.
    const int64_t rowBytes = LevelByteSize(code, target.width, 1);
    if (rowBytes <= 0) return;
    // The row count is the full size divided by one row's bytes, so it follows what LevelByteSize
    // counts as a row rather than target.height directly.
    const int64_t rows = LevelByteSize(code, target.width, target.height) / rowBytes;
    const krLockedRect locked = target.surface->Lock(nullptr, target.level);
    // Copying row by row at the locked pitch lets the texture's rows be wider than the file's. A
    // failed lock, or a pitch narrower than a file row, copies nothing.
    if (locked.Bits != nullptr && locked.Pitch >= rowBytes)
        for (int64_t row = 0; row < rows; ++row)
            std::memcpy(static_cast<uint8_t*>(locked.Bits) + row * locked.Pitch, bytes + row * rowBytes,
                        size_t(rowBytes));
    // Reached on every path after Lock, including a failed lock.
    target.surface->Unlock(target.level);
}

// A level the texture lacks, or one with too few bytes, is skipped. exact: the
// byte count must be the level's size, not merely cover it.
void WriteLevel(const LevelTarget& target, int32_t code, std::span<const uint8_t> bytes, bool exact,
                const krTextureSize& limit)
{
    const int64_t expected = LevelByteSize(code, target.width, target.height);
    const auto size = int64_t(bytes.size());
    // MakeFrame passes exact as true, so a level expected at 64 bytes needs exactly 64.
    // MakeVersion2 passes false, so 80 bytes also pass and only the first 64 are used.
    if (target.level >= target.levelCount || size < expected || (exact && size != expected)) return;
    // When the formats match, the bytes are copied without the size limit check below.
    if (target.surface->GetFormat() == code)
    {
        CopyRows(target, code, bytes.data());
        return;
    }
    // The converting path refuses a level wider or taller than the limit it is given: the texture
    // size from MakeFrame, or the image size from MakeVersion2.
    if (float(target.width) > limit.Width || float(target.height) > limit.Height) return;
    const os::Rect rect{0, 0, target.width, target.height};
    // The source pitch is one row's byte size in the file's format code. CopyFromMemory is told
    // that code so it can read the rows.
    const krLockedRect source{const_cast<uint8_t*>(bytes.data()),
                              int32_t(LevelByteSize(code, target.width, 1))};
    target.surface->CopyFromMemory(&rect, target.level, &source, code);
}

std::span<const uint8_t> LevelBytes(std::span<const uint8_t> file, const krTextureFileLevel& level)
{
    // Points into the file at the offset and size the layout gives; nothing is checked here.
    return {file.data() + level.offset, size_t(level.size)};
}

krTexture* MakeFrame(const krTextureFileFrame& frame, uint32_t id, const krString& path, krVideo& video,
                     std::span<const uint8_t> file)
{
    krTexture* texture = video.CreateTexture(&frame.desc, id);
    if (texture == nullptr) return nullptr;
    texture->SetName(path);
    texture->SetAddressU(frame.address[0]);
    texture->SetAddressV(frame.address[1]);
    texture->SetAddressW(frame.address[2]);
    texture->SetLodBias(frame.lodBias);
    // A cube's faces are fetched one by one; any other texture is its own single surface. A face
    // count of 0, as for volumes, writes no level at all.
    auto* cube = dynamic_cast<krCubeTexture*>(texture);
    const int32_t faces = TextureFileFaceCount(frame.desc.Kind);
    const int32_t levels = frame.desc.Levels;
    for (int32_t face = 0; face < faces; ++face)
    {
        krTexture* surface = cube ? cube->GetFace(face) : texture;
        if (surface == nullptr) continue;
        // Sizes start from the created texture, not from the desc, and the level bound is the
        // texture's own level count.
        LevelTarget target{surface, texture->GetLevelCount(), 0, int32_t(texture->GetWidth()),
                           int32_t(texture->GetHeight())};
        // Walks the file's level count; levels past what the texture holds are skipped inside
        // WriteLevel.
        for (; target.level < levels; ++target.level)
        {
            WriteLevel(target, frame.desc.Format,
                       LevelBytes(file, frame.levels[size_t(face * levels + target.level)]), true,
                       texture->GetSize());
            // Each level halves but never drops below 1: 256x64 gives 128x32, and later 4x1 gives
            // 2x1.
            target.width = std::max(target.width / 2, 1);
            target.height = std::max(target.height / 2, 1);
        }
    }
    return texture;
}

krTexture* MakeVersion2(const krTextureFileLayout& layout, uint32_t id, const krString& path, krVideo& video,
                        std::span<const uint8_t> file)
{
    // Only the first frame is used. The layout's lod bias applies, and the frame's address modes
    // are not applied.
    const krTextureFileFrame& frame = layout.frames.front();
    krTexture* texture = video.CreateTexture(&frame.desc, id);
    if (texture == nullptr) return nullptr;
    texture->SetName(path);
    texture->SetLodBias(layout.lodBias);
    // When either allocated side is not a power of two, U and V addressing become mode 3 and
    // mipmapping is turned off.
    if (!IsPowerOfTwo(frame.desc.AllocWidth) || !IsPowerOfTwo(frame.desc.AllocHeight))
    {
        texture->SetAddressU(3);
        texture->SetAddressV(3);
        texture->SetMipmapping(false);
    }
    const auto width = int32_t(texture->GetWidth());
    const auto height = int32_t(texture->GetHeight());
    for (int32_t l = 0; l < int32_t(frame.levels.size()); ++l)
    {
        const krTextureFileLevel& level = frame.levels[size_t(l)];
        // Only what fits the texture's own level.
        if (level.width > std::max(width >> l, 1) || level.height > std::max(height >> l, 1)) continue;
        const LevelTarget target{texture, texture->GetLevelCount(), l, level.width, level.height};
        // Level sizes come from the file, and byte counts need only cover the level; the size
        // limit is the texture's image size.
        WriteLevel(target, frame.desc.Format, LevelBytes(file, level), false, texture->GetImageSize());
    }
    return texture;
}

krTexture* MakeAnimation(const krTextureFileLayout& layout, uint32_t id, const krString& path, krVideo& video,
                         std::span<const uint8_t> file)
{
    // If any frame fails, the function returns null and the unique_ptr destroys the unfinished
    // animation.
    auto animation = std::make_unique<krAnimatedTexture>(path, &video, id);
    for (size_t i = 0; i < layout.frames.size(); ++i)
    {
        krTexture* frame = MakeFrame(layout.frames[i], TextureFrameId(id, int32_t(i)), path, video, file);
        if (frame == nullptr) return nullptr;
        animation->Frames.emplace_back(frame);
    }
    for (const krTextureFileEntry& entry : layout.sequence)
    {
        // Each sequence entry names a frame by index and adds its duration to TotalDuration;
        // entries of 0.1, 0.1 and 0.2 add 0.4.
        animation->Sequence.push_back({animation->Frames[size_t(entry.frame)].get(), entry.duration});
        animation->TotalDuration += entry.duration;
    }
    animation->LoopStart = layout.loopStart;
    // The instance owns the animation from here on.
    return animation.release()->NewInstance();
}

} // namespace

// Frame 0 keeps the id unchanged. For each i from 1 to frame, the four bytes of i, low byte first,
// are hashed into id and then id ^= 4. So frame 1 costs four HashStep calls with bytes 1, 0, 0, 0,
// each frame's id builds on every earlier step, and the work grows with frame.
uint32_t TextureFrameId(uint32_t id, int32_t frame)
{
    for (int32_t i = 1; i <= frame; ++i)
    {
        for (int shift = 0; shift < 32; shift += 8)
            id = krString::HashStep(id, uint8_t(uint32_t(i) >> shift));
        id ^= 4;
    }
    return id;
}

krTexture* krTextureFileLoader::Load(const krString& path, uint32_t id, krVideo& video)
{
    const std::unique_ptr<krReadStream> stream = OpenFileRead(path);
    if (!stream)
    {
        // A file that cannot be opened prints the same line as one that does not hold together.
        krConsoleHub::Printf("%ls is not a valid texture", path);
        return nullptr;
    }
    return LoadOpened(path, id, video, *stream);
}

krTexture* krTextureFileLoader::LoadOpened(const krString& path, uint32_t id, krVideo& video,
                                           krReadStream& stream)
{
    // A file already in memory is read where it lies.
    std::vector<uint8_t> copy;
    // A stream that already holds its bytes is read in place; an empty span means it does not, and
    // the bytes are copied.
    std::span<const uint8_t> file = stream.InMemory();
    bool read = !file.empty();
    if (!read)
    {
        // A negative size is treated as 0. The empty copy then fails the 10-byte check below.
        copy.resize(size_t(std::max(stream.GetSize(), 0)));
        // Seeking to 0 first lets the stream be at any position; a short read counts as a failure.
        read = stream.Seek(0, krStream::FromStart) == 0 &&
               stream.Read(copy.data(), int32_t(copy.size())) == int32_t(copy.size());
        file = copy;
    }
    krTextureFileLayout layout;
    if (!read || file.size() < 10 || !ReadTextureFileLayout(file, layout))
    {
        // Version 2 files with a pixel format outside its table are refused without the message.
        if (!layout.unknownFormat) krConsoleHub::Printf("%ls is not a valid texture", path);
        return nullptr;
    }
    // The version is tested before the frame count, so a version 2 file always takes MakeVersion2.
    if (layout.version == 2) return MakeVersion2(layout, id, path, video, file);
    if (layout.frames.size() == 1) return MakeFrame(layout.frames.front(), id, path, video, file);
    return MakeAnimation(layout, id, path, video, file);
}
