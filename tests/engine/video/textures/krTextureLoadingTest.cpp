/*
 * Tests texture creation and loading on the test D3D9 device: the id hashes and format-code
 * tables, storage shared behind texture handles, setters and quality reaching D3D9Texture, and the
 * file loader for KRT files (plain, cube, animated, version 2) and encoded images. Put, Load and
 * Printed, used unqualified here, store a file, ask for a texture by name and search the printed
 * lines, while the krt helpers build and serialise KRT files. Each test stores bytes, loads them
 * and then checks what the device's caches TexturesById and TexturesByName hold.
 * PiecewiseReadStream and UnopenableTextureFiles cover streams not held in memory and files that
 * vanish between being found and being opened.
 */
#include "engine/core/io/krMemoryStream.h"
#include "engine/video/D3D9Formats.h"
#include "engine/video/d3d9/D3D9RenderTargetSurface.h"
#include "engine/video/d3d9/D3D9Texture.h"
#include "engine/video/d3d9/D3D9TextureHandles.h"
#include "engine/video/krAnimatedTexture.h"
#include "engine/video/textures/krTextureFileLoader.h"
#include "platform/gfximage/ImageEncoder.h"
#include "platform/gfximage/SurfaceLoader.h"
#include "tests/engine/video/textures/krTextureTestRig.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

namespace
{

// A size x size pattern encoded as PNG unless another type is given; the truncation test halves
// its bytes.
std::vector<uint8_t> EncodedImage(int32_t size, gfx::ImageFileType type = gfx::ImageFileType::Png)
{
    std::vector<uint8_t> file;
    gfx::SaveSurfaceToMemory(file, type, krt::DrawPattern(size, size, 1, 0xFFFFFFFFu, 0).View(), nullptr);
    return file;
}

// The expected values are fixed results of the engine's CRC. Frame 0 of id 0 stays 0, while frames
// 1 and 2 give their own ids.
TEST(TextureIds, HashesAndFrameIdsFollowTheEngineCrc)
{
    EXPECT_EQ(TextureNameHash(krString(u"abc")), 0x2C17398Fu);
    EXPECT_EQ(TextureFrameId(0, 0), 0u);
    EXPECT_EQ(TextureFrameId(0, 1), 0xDC6D9AB3u);
    EXPECT_EQ(TextureFrameId(0, 2), 0xF4BF82CBu);
    // Non-ASCII paths hash all their UTF-8 bytes.
    EXPECT_NE(TextureNameHash(krString(u"\u00e9a")), TextureNameHash(krString(u"\u00e9b")));
}

TEST(TextureFormats, CodesConvertBothWays)
{
    // Codes 18 to 21 all map to A8L8, but A8L8 maps back to 40, so these codes do not round-trip;
    // codes that map to Unknown, -1 among them, are listed next.
    for (int32_t code : {18, 19, 20, 21})
        EXPECT_EQ(ToD3DFormat(code), gfx::Format::A8L8);
    EXPECT_EQ(FromD3DFormat(gfx::Format::A8L8), 40);
    for (int32_t code : {16, 17, 22, 28, 34, 36, -1})
        EXPECT_EQ(ToD3DFormat(code), gfx::Format::Unknown);
    // These codes survive a trip to the device format and back unchanged.
    for (int32_t code : {0, 4, 6, 26, 29, 35})
        EXPECT_EQ(FromD3DFormat(ToD3DFormat(code)), code);
    EXPECT_EQ(FromD3DFormat(gfx::Format::L8), 40);
    // Sizes go by 4 x 4 blocks: DXT1 at 2 x 2 rounds up to one block of 8 bytes; format 26 at 8 x
    // 6 is 2 block columns by 2 block rows of 8 bytes, 32; format 6 at 8 x 8 takes one byte per
    // pixel, 64.
    EXPECT_EQ(LevelByteSize(4, 2, 2), 8) << "one whole DXT1 block";
    EXPECT_EQ(LevelByteSize(26, 8, 6), 32) << "ATI1 by block rows";
    EXPECT_EQ(LevelByteSize(6, 8, 8), 64);
    EXPECT_EQ(TextureFormatCandidates(gfx::Format::A8).front(), gfx::Format::L8);
}

using TextureDeviceTest = TextureTest;

TEST_F(TextureDeviceTest, HandlesShareTheirStorageAndTheLastOneEndsIt)
{
    krTextureDesc desc;
    desc.Format = 0;
    desc.Width = desc.AllocWidth = 4096;
    desc.Height = desc.AllocHeight = 4096;
    desc.Levels = 1;
    std::unique_ptr<krTexture> first(video.CreateTexture(&desc, 77));
    ASSERT_TRUE(first);
    // The allocation is held to the device's largest width, while the image width keeps the
    // requested 4096.
    EXPECT_EQ(first->GetWidth(), float(video.Caps.maxTextureWidth));
    EXPECT_EQ(first->GetImageWidth(), 4096.0f);
    // Clone gives a new handle on the same storage.
    std::unique_ptr<krTexture> second(first->Clone());
    EXPECT_NE(second.get(), first.get());
    EXPECT_EQ(second->GetImplementation(), first->GetImplementation());
    // A second texture under id 77; destroying it must leave the cache entry of the first in
    // place.
    std::unique_ptr<krTexture> duplicate(video.CreateTexture(&desc, 77));
    ASSERT_TRUE(duplicate);
    duplicate.reset();
    EXPECT_EQ(video.TexturesById.count(77), 1u) << "a duplicate id never uncaches the older texture";
    // The storage outlives the first handle and leaves the id cache only when the last one,
    // second, is destroyed.
    first.reset();
    EXPECT_TRUE(second->IsValid());
    second.reset();
    EXPECT_EQ(video.TexturesById.count(77), 0u);

    // Kind 2 here: Clone returns the same object, one level is reported and SetName has no effect.
    desc.Kind = 2;
    desc.AllocWidth = 4;
    desc.Width = desc.Height = 8;
    std::unique_ptr<krTexture> volume(video.CreateTexture(&desc, 0));
    ASSERT_TRUE(volume);
    EXPECT_EQ(volume->Clone(), volume.get());
    EXPECT_EQ(volume->GetLevelCount(), 1);
    volume->SetName(krString(u"Ignored"));
    EXPECT_TRUE(volume->GetName().IsEmpty());
}

TEST_F(TextureDeviceTest, SettersReachTheStorageThatBindingReads)
{
    krTextureDesc desc;
    desc.Width = desc.Height = desc.AllocWidth = desc.AllocHeight = 8;
    desc.Levels = 3;
    std::unique_ptr<krTexture> texture(video.CreateTexture(&desc, 0));
    ASSERT_TRUE(texture);
    auto* storage = static_cast<D3D9Texture*>(texture->GetImplementation());
    // Pins the filter values stored for modes 0 and 2, the mip filter once mipmapping is off, and
    // the stored bias for a requested 0.5.
    texture->SetFilter(false, 0);
    EXPECT_EQ(std::make_tuple(storage->MinFilter, storage->MagFilter), std::make_tuple(2u, 1u));
    texture->SetFilter(false, 2);
    EXPECT_EQ(storage->MinFilter, 1u);
    texture->SetMipmapping(false);
    texture->SetLodBias(0.5f);
    EXPECT_EQ(std::make_tuple(storage->MipFilter, storage->LodBias), std::make_tuple(0u, -1.0f));
    // A LOD of 5 on a three-level chain is held at 2, the last level.
    storage->SetLod(5);
    EXPECT_EQ(storage->Texture->GetLOD(), 2u);
}

TEST_F(TextureDeviceTest, TextureQualityReachesTheTexturesThatExist)
{
    krTextureDesc desc;
    desc.Width = desc.Height = desc.AllocWidth = desc.AllocHeight = 16;
    desc.Levels = 4;
    std::unique_ptr<krTexture> unnamed(video.CreateTexture(&desc, 0));
    std::unique_ptr<krTexture> named(video.CreateTexture(&desc, 91));
    ASSERT_TRUE(unnamed && named);
    const auto lod = [](const krTexture& texture)
    { return static_cast<D3D9Texture*>(texture.GetImplementation())->Texture->GetLOD(); };
    // Quality reaches textures that exist, with or without an id; 9 is past a four-level chain and
    // stops at level 3, and going back to 0 resets them and leaves new textures at 0.
    video.SetTextureQuality(2);
    EXPECT_EQ(lod(*unnamed), 2u);
    EXPECT_EQ(lod(*named), 2u);
    video.SetTextureQuality(9); // beyond the chain: its last level
    EXPECT_EQ(lod(*named), 3u);
    video.SetTextureQuality(0);
    std::unique_ptr<krTexture> later(video.CreateTexture(&desc, 0));
    EXPECT_EQ(lod(*unnamed), 0u);
    EXPECT_EQ(lod(*later), 0u);
}

TEST_F(TextureDeviceTest, FilesAreReadOnceWhileHeldAndAgainAfterwards)
{
    // Id 3 in the file; the test expects ids up to 3 to be replaced by the hash of the path found,
    // folder included.
    Put(u"Textures\\Rock.KRT", krt::Write(PlainFile(8, 0, 3)));
    TextureFactory.AddFolder(krString(u"Textures"));
    std::unique_ptr<krTexture> a = Load(u"Rock.KRT");
    std::unique_ptr<krTexture> b = Load(u"Rock.KRT");
    TextureFactory.RemoveFolder(krString(u"Textures"));
    ASSERT_TRUE(a && b);
    // The second load finds the first by name and shares its storage rather than reading the file
    // again.
    EXPECT_EQ(a->GetImplementation(), b->GetImplementation());
    EXPECT_TRUE(a->GetName().EqualsW(u"Textures\\Rock.KRT"));
    const uint32_t hash = TextureNameHash(krString(u"Textures\\Rock.KRT"));
    EXPECT_EQ(a->GetImplementation()->Id, hash) << "ids up to 3 become the path's hash";
    a.reset();
    b.reset();
    // Both caches forget the texture once its last handle is gone.
    EXPECT_TRUE(video.TexturesByName.empty());
    EXPECT_EQ(video.TexturesById.count(hash), 0u);
}

TEST_F(TextureDeviceTest, TwoFilesWithOneIdShareTheFirstTexture)
{
    // Both files carry id 1000; the second, though 4 wide, gets the first file's texture and adds
    // no name entry.
    Put(u"One.KRT", krt::Write(PlainFile(8, 0, 1000)));
    Put(u"Two.KRT", krt::Write(PlainFile(4, 0, 1000)));
    std::unique_ptr<krTexture> one = Load(u"One.KRT");
    std::unique_ptr<krTexture> two = Load(u"Two.KRT");
    ASSERT_TRUE(one && two);
    EXPECT_EQ(one->GetImplementation(), two->GetImplementation());
    EXPECT_EQ(video.TexturesByName.size(), 1u);
}

TEST_F(TextureDeviceTest, MissingFilesShareTheCheckerboardAndUnknownEndingsAreRefused)
{
    // Missing files of a known ending share one "MISSING" DXT1 texture, with a coloured line
    // printed for the name.
    std::unique_ptr<krTexture> a = Load(u"Gone.KRT");
    std::unique_ptr<krTexture> b = Load(u"AlsoGone.png");
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(Printed(u"TextureFactory: Texture ^1Gone.KRT^7 not found!"));
    EXPECT_TRUE(a->GetName().EqualsW(u"MISSING"));
    EXPECT_EQ(a->GetImplementation(), b->GetImplementation());
    EXPECT_EQ(a->GetFormat(), 4);
    // DXT1 block 0: colour 0 white, colour 1 black, transparent black for odd pixels.
    const krLockedRect locked = a->Lock(nullptr, 0);
    ASSERT_TRUE(locked.Bits);
    gfx::Image pixels = gfx::MakeImage(4, 4, gfx::Format::A8R8G8B8);
    const gfx::ImageView block{4, 4, gfx::Format::DXT1, uint32_t(locked.Pitch),
                               static_cast<uint8_t*>(locked.Bits)};
    ASSERT_TRUE(
        gfx::LoadSurfaceFromMemory(pixels.MutableView(), nullptr, block, nullptr, gfx::ImageFilter::None, 0));
    a->Unlock(0);
    uint32_t p[4];
    std::memcpy(p, pixels.bytes.data(), 8);
    std::memcpy(p + 2, pixels.bytes.data() + pixels.pitch, 8);
    EXPECT_EQ(p[0], 0xFFFFFFFFu);
    EXPECT_EQ(p[1] >> 24, 0u);
    EXPECT_EQ(p[2] >> 24, 0u);
    EXPECT_EQ(p[3], 0xFFFFFFFFu);

    // A ".txt" ending has no decoder: no texture, one line.
    Put(u"Notes.txt", {1, 2, 3});
    EXPECT_FALSE(Load(u"Notes.txt"));
    EXPECT_TRUE(Printed(u"TextureFactory: Texture Notes.txt cannot be decoded!"));
}

TEST_F(TextureDeviceTest, LevelsArriveAsWrittenAndCubesFillEveryFace)
{
    // A 16-wide file with five levels; only the first 8 bytes of each are compared, less where a
    // level is smaller.
    const krt::File file = PlainFile(16, 4);
    Put(u"Dxt.krt", krt::Write(file));
    std::unique_ptr<krTexture> texture = Load(u"Dxt.krt");
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->GetLevelCount(), 5);
    for (int32_t level = 0; level < 5; ++level)
    {
        const krLockedRect locked = texture->Lock(nullptr, level);
        ASSERT_TRUE(locked.Bits);
        const std::vector<uint8_t>& expected = file.frames[0].levels[size_t(level)];
        EXPECT_EQ(std::memcmp(locked.Bits, expected.data(), std::min<size_t>(expected.size(), 8)), 0)
            << level;
        texture->Unlock(level);
    }

    krt::File cube;
    cube.frames.push_back(krt::MakeCubeFrame(krt::DrawPattern(64, 64, 8, 0xFF102030u, 0xFFFFFFFFu), 0, 1));
    Put(u"Sky.KRT", krt::Write(cube));
    std::unique_ptr<krTexture> sky = Load(u"Sky.KRT");
    ASSERT_TRUE(sky);
    ASSERT_EQ(sky->GetType(), krTexture::kCubeKind);
    krTexture* face = static_cast<krCubeTexture&>(*sky).GetFace(5);
    ASSERT_EQ(face->GetType(), krTexture::kCubeFaceKind);
    // The TGA is an 18-byte header plus 64 x 64 pixels of 3 bytes, 18 + 12288 = 12306.
    face->Save(krString(u"Face.tga"));
    const std::string& tga = files.Get(u"Face.tga");
    ASSERT_EQ(tga.size(), 12306u);
    // The first row written is the face's bottom row, blue, green, red.
    const std::vector<uint8_t>& source = cube.frames[0].levels[5];
    // Row 63 of the source starts at 63 x 256 bytes (64 pixels of 4 bytes), and its first 3 bytes
    // must match the first pixel written after the header.
    EXPECT_EQ(std::memcmp(tga.data() + 18, source.data() + 63 * 256, 3), 0);
    // Each face is saved to its own file, suffixed _0 to _5.
    sky->SaveContents(krString(u"Sky.bmp"));
    EXPECT_TRUE(files.Has(u"Sky_0.bmp") && files.Has(u"Sky_5.bmp"));
}

// A stream whose bytes do not lie in memory as a whole, as a disk file's.
class PiecewiseReadStream : public krReadStream
{
public:
    // The size is fixed at construction; ReadBytes copies only what lies before it and returns 0
    // once the end is reached.
    explicit PiecewiseReadStream(std::vector<uint8_t> bytes) : bytes_(std::move(bytes))
    {
        SetSize(int32_t(bytes_.size()));
    }
    int32_t Tell() const override { return position_; }

protected:
    int32_t ReadBytes(void* buffer, int32_t count) override
    {
        const int32_t available = std::min(count, GetSize() - position_);
        if (available <= 0) return 0;
        std::memcpy(buffer, bytes_.data() + position_, size_t(available));
        position_ += available;
        return available;
    }
    bool SeekTo(int32_t position) override
    {
        position_ = position;
        return true;
    }

private:
    std::vector<uint8_t> bytes_;
    int32_t position_ = 0;
};

TEST_F(TextureDeviceTest, AnOpenedFileIsReadFromItsStartWhereverItLies)
{
    const krt::File file = PlainFile(16, 4);
    const std::vector<uint8_t> bytes = krt::Write(file);
    krTextureFileLoader loader;
    PiecewiseReadStream piecewise(bytes);
    krMemoryReadStream memory(bytes);
    for (krReadStream* stream : {static_cast<krReadStream*>(&piecewise), static_cast<krReadStream*>(&memory)})
    {
        // The loader must find the file's start itself, whichever stream kind it is handed.
        stream->Skip(11); // where the caller left it after reading the id
        std::unique_ptr<krTexture> texture(loader.LoadOpened(krString(u"Open.KRT"), 0, video, *stream));
        ASSERT_TRUE(texture);
        const krLockedRect locked = texture->Lock(nullptr, 2);
        ASSERT_TRUE(locked.Bits);
        const std::vector<uint8_t>& expected = file.frames[0].levels[2];
        EXPECT_EQ(std::memcmp(locked.Bits, expected.data(), expected.size()), 0);
        texture->Unlock(2);
    }
    // One byte short of the whole file must fail with the invalid-texture line.
    PiecewiseReadStream cut({bytes.begin(), bytes.end() - 1});
    EXPECT_FALSE(loader.LoadOpened(krString(u"Cut.KRT"), 0, video, cut));
    EXPECT_TRUE(Printed(u"Cut.KRT is not a valid texture"));
}

// Found by the factory, yet refused when opened (a file gone or locked since).
class UnopenableTextureFiles : public krFileSystem
{
public:
    UnopenableTextureFiles() { MountFirst(this); }
    // Only names ending in "Locked.KRT" are claimed to exist, yet OpenRead always refuses them.
    bool Exists(const krString& name) override { return name.EndsWithW(u"Locked.KRT"); }
    bool CanRead(const krString& name) override { return Exists(name); }
    std::unique_ptr<krReadStream> OpenRead(const krString&) override { return nullptr; }
    std::unique_ptr<krWriteStream> OpenWrite(const krString&, int32_t) override { return nullptr; }
};

TEST_F(TextureDeviceTest, AFileThatCannotBeOpenedGivesALineAndNoTexture)
{
    UnopenableTextureFiles unopenable;
    EXPECT_FALSE(Load(u"Locked.KRT"));
    EXPECT_TRUE(Printed(u"Locked.KRT is not a valid texture"));
}

TEST_F(TextureDeviceTest, AnAnimationHandsOutInstancesAndTheLastOneUncachesIt)
{
    // Three frames with the sequence in reverse, frames 2, 1 and 0 for 0.1 s each, looping from
    // entry 1.
    krt::File file;
    file.version = 1;
    file.id = 0;
    for (int i = 0; i < 3; ++i)
    {
        file.frames.push_back(PatternFrame(8, 0, 1));
        file.sequence.push_back({2 - i, 0.1f});
    }
    file.loopStart = 1;
    Put(u"Fire.KRT", krt::Write(file));
    std::unique_ptr<krTexture> a = Load(u"Fire.KRT");
    ASSERT_TRUE(a);
    ASSERT_EQ(a->GetType(), krTexture::kAnimatedKind);
    const uint32_t id = TextureNameHash(krString(u"Fire.KRT"));
    // Each frame is cached under its own id derived from the path's hash.
    for (int32_t frame : {0, 1, 2})
        EXPECT_EQ(video.TexturesById.count(TextureFrameId(id, frame)), 1u);
    auto& animation = static_cast<krAnimatedTexture&>(*a->GetImplementation());
    EXPECT_EQ(animation.LoopStart, 1);
    EXPECT_FLOAT_EQ(animation.TotalDuration, 0.3f);
    // The first sequence entry names frame 2, so a new instance shows that frame.
    EXPECT_EQ(a->GetTexture(), animation.Frames[2].get());
    // A second load gives a new instance on the same animation, making two instances.
    std::unique_ptr<krTexture> b = Load(u"Fire.KRT");
    ASSERT_TRUE(b);
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(animation.InstanceCount, 2);
    static_cast<krAnimatedTextureInstance&>(*b).SetFrame(7);
    EXPECT_EQ(static_cast<krAnimatedTextureInstance&>(*b).Index, 0) << "out of range is ignored";
    a.reset();
    b.reset();
    EXPECT_TRUE(video.TexturesByName.empty());
    EXPECT_TRUE(video.TexturesById.empty());
}

// A 20 x 20 image keeps its size and gets a full chain of 20, 10, 5, 2 and 1, five levels.
TEST_F(TextureDeviceTest, ImagesLoadAtTheirOwnSizeWithAFullChain)
{
    Put(u"Menu.Png", EncodedImage(20));
    std::unique_ptr<krTexture> image = Load(u"Menu.Png");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetImageWidth(), 20.0f);
    EXPECT_EQ(image->GetLevelCount(), 5);
    EXPECT_EQ(files.Opens(u"Menu.Png"), 1) << "read and decoded once";
}

TEST_F(TextureDeviceTest, TruncatedImagesGiveALineAndNoTexture)
{
    const struct
    {
        const char16_t* name;
        gfx::ImageFileType type;
    } cases[] = {{u"Cut.png", gfx::ImageFileType::Png},
                 {u"Cut.jpg", gfx::ImageFileType::Jpg},
                 {u"Cut.dds", gfx::ImageFileType::Dds}};
    for (const auto& c : cases)
    {
        std::vector<uint8_t> cut = EncodedImage(64, c.type);
        ASSERT_GT(cut.size(), 100u);
        // Half of each encoded 64 x 64 file must be refused with the image line, for every type.
        cut.resize(cut.size() / 2);
        Put(c.name, cut);
        EXPECT_FALSE(Load(c.name));
        EXPECT_TRUE(Printed(std::u16string(c.name) + u" is not a valid image"));
    }
}

// Every hostile file gives no texture and the reader's line.
TEST_F(TextureDeviceTest, HostileFilesGiveNothing)
{
    const auto plain = [] { return PlainFile(8, 0); };
    const auto animated = []
    {
        krt::File file;
        file.version = 1;
        for (int i = 0; i < 2; ++i)
        {
            file.frames.push_back(PatternFrame(4, 0, 1));
            file.sequence.push_back({i, 0.1f});
        }
        return file;
    };
    const auto version2 = []
    {
        krt::File file;
        file.version = 2;
        file.imageWidth = file.imageHeight = 8;
        file.sizedLevels.push_back({8, 8, std::vector<uint8_t>(256)});
        file.sizedLevels.push_back({4, 4, std::vector<uint8_t>(64)});
        return file;
    };
    struct Case
    {
        const char* what;
        std::function<krt::File()> make;
        std::function<void(krt::File&)> spoil;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each case starts from a valid file, spoils one field and must be refused with the texture
    // line.
    const Case cases[] = {
        {"kind 3", plain, [](krt::File& f) { f.frames[0].desc.Kind = 3; }},
        {"width 0", plain, [](krt::File& f) { f.frames[0].desc.Width = 0; }},
        {"width 65536", plain, [](krt::File& f) { f.frames[0].desc.AllocWidth = 65536; }},
        {"40 levels", plain, [](krt::File& f) { f.frames[0].desc.Levels = 40; }},
        {"huge volume", plain, [](krt::File& f) { f.frames[0].desc = {0, 2, 16384, 16384, 16384, 0, 1}; }},
        {"N negative", animated, [](krt::File& f) { f.frames.clear(); }},
        {"M of 0", animated, [](krt::File& f) { f.sequence.clear(); }},
        {"frame index >= N", animated, [](krt::File& f) { f.sequence[1].frame = 2; }},
        {"LoopStart >= M", animated, [](krt::File& f) { f.loopStart = 2; }},
        {"negative duration", animated, [](krt::File& f) { f.sequence[0].duration = -1.0f; }},
        {"NaN duration", animated, [nan](krt::File& f) { f.sequence[0].duration = nan; }},
        {"v2 level 0 of 65536", version2, [](krt::File& f) { f.sizedLevels[0].width = 65536; }},
        {"v2 next level of 0", version2, [](krt::File& f) { f.sizedLevels[1].width = 0; }},
    };
    for (const Case& c : cases)
    {
        krt::File file = c.make();
        c.spoil(file);
        Put(u"Bad.KRT", krt::Write(file));
        // Cleared so Printed sees only this case's lines.
        console.lines.clear();
        EXPECT_FALSE(Load(u"Bad.KRT")) << c.what;
        EXPECT_TRUE(Printed(u"Bad.KRT is not a valid texture")) << c.what;
    }
    // A header cut anywhere, and a level whose byte count runs past the end.
    for (const krt::File& file : {plain(), animated(), version2()})
    {
        const std::vector<uint8_t> bytes = krt::Write(file);
        // Every cut length up to 64, then steps of 97 (64, 161, 258, ...), each short of the full
        // file, must fail.
        for (size_t size = 0; size < bytes.size(); size += (size < 64 ? 1 : 97))
        {
            Put(u"Cut.KRT", std::vector<uint8_t>(bytes.begin(), bytes.begin() + std::ptrdiff_t(size)));
            EXPECT_FALSE(Load(u"Cut.KRT")) << size;
        }
    }
    std::vector<uint8_t> header = krt::Write(plain());
    // Changing byte 2 of the header must make the file unreadable.
    header[2] = '3';
    Put(u"Magic.KRT", header);
    EXPECT_FALSE(Load(u"Magic.KRT"));
    // A version-2 format outside the table is refused without a word.
    krt::File unknown = version2();
    unknown.pixelFormat = 3;
    Put(u"Format.KRT", krt::Write(unknown));
    console.lines.clear();
    EXPECT_FALSE(Load(u"Format.KRT"));
    EXPECT_FALSE(Printed(u"is not a valid texture"));
    // A version-2 level larger than the texture's level is skipped, the rest read.
    krt::File larger = version2();
    // The second level claims 8 x 8 where the texture's level is 4 x 4; it is skipped and the
    // texture still loads with two levels.
    larger.sizedLevels[1] = {8, 8, std::vector<uint8_t>(256, 0xAB)};
    Put(u"Larger.KRT", krt::Write(larger));
    std::unique_ptr<krTexture> kept = Load(u"Larger.KRT");
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->GetLevelCount(), 2);
}

TEST_F(TextureDeviceTest, RenderTargetsClampTheirQualityAndComeBackAfterAReset)
{
    gfx::FormatSupport& formats = video.Direct3D->Adapters()[0].formats;
    // The adapter offers 4 quality levels for 4 samples, so the requested 1000 is clamped to 3.
    formats.SetMultisampleLevels(gfx::Samples(4), 4);
    krTextureDesc desc;
    desc.Width = 64;
    desc.Height = 32;
    std::unique_ptr<krTexture> target(video.CreateRenderTarget(&desc, 4, 1000));
    ASSERT_TRUE(target);
    EXPECT_EQ(target->GetType(), krTexture::kRenderTargetSurfaceKind);
    EXPECT_EQ(target->GetFormat(), 0);
    EXPECT_EQ(target->GetImageWidth(), 64.0f);
    EXPECT_EQ(video.RenderTargets.size(), 1u);
    auto& surface = static_cast<D3D9RenderTargetSurface&>(*target);
    EXPECT_EQ(surface.MultisampleQuality, 3u);

    // The device offers fewer levels after the reset: the quality is clamped again.
    formats.SetMultisampleLevels(gfx::Samples(4), 2);
    // Creating the renderer again resets the device; the target is remade with its quality clamped
    // to the 2 levels now offered, giving 1.
    CreateTestRenderer(video, window, 320, 240);
    EXPECT_EQ(surface.MultisampleQuality, 1u);
    ASSERT_NE(surface.Surface, nullptr);
    EXPECT_EQ(surface.Surface->GetDesc().multiSampleQuality, 1u);
    // The device's list of render targets drops the target when it is destroyed.
    target.reset();
    EXPECT_TRUE(video.RenderTargets.empty());
}

} // namespace
