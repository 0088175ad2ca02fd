/*
 * Tests the image writer that saves a render target's picture to a file, either at once or queued
 * for workers that draw on a pool of surfaces. GatedFileSystem, mounted first, keeps every written
 * file in memory and can hold all flushes until it is reopened, which lets a test fill the pool
 * and watch how saving copes while writes stall. ImageWriterRig, built on DeviceTest, makes
 * solid-colour render targets, decodes the captured files and stops the writer when a test ends.
 * The tests cover how a kind string is read, immediate and queued saves, pool exhaustion and
 * refill, shutdown draining, and a table of hostile inputs.
 */
#include "engine/core/io/krFileSystem.h"
#include "engine/core/io/krMemoryStream.h"
#include "engine/video/d3d9/D3D9Video.h"
#include "engine/video/krAnimatedTexture.h"
#include "engine/video/krOcclusionQuery.h"
#include "engine/video/textures/krImageWriter.h"
#include "platform/gfximage/ImageDecoder.h"
#include "tests/engine/video/d3d9/D3D9TestObjects.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krWaitUntil.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace
{

// Written files kept in memory, safe to write from the workers; while the gate
// is closed every write waits for it.
class GatedFileSystem : public krFileSystem
{
public:
    // MountFirst puts this object in front of the other file systems, so the image writer's output
    // lands here and nowhere else.
    GatedFileSystem() { MountFirst(this); }

    std::unique_ptr<krReadStream> OpenRead(const krString&) override { return nullptr; }
    // No stream is given for any name containing "Locked", so a save to such a path fails to open;
    // the immediate-save test counts the one console line this produces.
    std::unique_ptr<krWriteStream> OpenWrite(const krString& name, int32_t) override
    {
        if (name.View().find(u"Locked") != std::u16string_view::npos) return nullptr;
        // The stream only buffers bytes; nothing reaches files_ until its Flush runs.
        return std::make_unique<GatedStream>(*this, std::u16string(name.View()));
    }

    // Returns a copy taken under the lock, so the test can inspect it while workers are still
    // writing.
    std::map<std::u16string, std::string> Files()
    {
        std::lock_guard lock(mutex_);
        return files_;
    }
    // While closed, every Flush waits in GatedStream; tests use this to keep pool surfaces busy
    // and pending.
    void Close() { open_ = false; }
    void Open() { open_ = true; }

private:
    class GatedStream : public krMemoryWriteStream
    {
    public:
        GatedStream(GatedFileSystem& owner, std::u16string name) : owner_(owner), name_(std::move(name)) {}
        int32_t Flush() override
        {
            // Polls once a millisecond until the gate opens, so a test that calls Close must call
            // Open before anything waits for the writes, or that wait never ends.
            while (!owner_.open_)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            std::lock_guard lock(owner_.mutex_);
            // Assigning replaces any earlier bytes under the same name, so a rewritten path keeps
            // only its last contents.
            owner_.files_[name_].assign(GetBytes().begin(), GetBytes().end());
            return 0;
        }

    private:
        GatedFileSystem& owner_;
        std::u16string name_;
    };

    std::mutex mutex_;
    std::map<std::u16string, std::string> files_;
    // Atomic because worker threads read it in Flush while the test thread sets it.
    std::atomic<bool> open_{true};
};

class ImageWriterRig : public DeviceTest
{
protected:
    // Runs before the members files and console are destroyed, so pending writes still flush into
    // the gated file system and their console lines are still captured.
    ~ImageWriterRig() override { StopImageWriter(); }

    // A render target whose image (width x height) fills part of a 64 x 64 allocation.
    std::unique_ptr<krTexture> Target(int32_t width, int32_t height, uint32_t argb, int32_t alloc = 64)
    {
        // With the default alloc, Target(48, 40, ...) gives a 48 x 40 image in a 64 x 64
        // allocation; a saved file must then be 48 wide.
        krTextureDesc desc;
        desc.Width = width;
        desc.Height = height;
        desc.AllocWidth = desc.AllocHeight = alloc;
        desc.Levels = 1;
        desc.RenderTarget = 1;
        std::unique_ptr<krTexture> target(video.CreateTexture(&desc, 0));
        // Splits 0xRRGGBB into channels scaled to 0..1; for 0x2040C0 that is 0x20/255 ≈ 0.125 red,
        // 0x40/255 ≈ 0.251 green, 0xC0/255 ≈ 0.753 blue, with alpha 1.
        const float colour[4] = {float(argb >> 16 & 255) / 255.0f, float(argb >> 8 & 255) / 255.0f,
                                 float(argb & 255) / 255.0f, 1.0f};
        // A failed creation returns null without filling, leaving ASSERT_TRUE in the caller to
        // report it.
        if (target) target->Fill(nullptr, colour);
        return target;
    }
    gfx::DecodedImage Decoded(const std::u16string& name)
    {
        gfx::DecodedImage image;
        // Indexing the copy returned by Files gives empty bytes for a name never written, so a
        // missing file decodes from zero bytes.
        const std::string bytes = files.Files()[name];
        gfx::DecodeImageFromMemory(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
                                   image);
        return image;
    }
    // The first pixel of a decoded file as 0xRRGGBB.
    uint32_t FirstColour(const std::u16string& name)
    {
        const gfx::DecodedImage image = Decoded(name);
        // 0xFFFFFFFF is white in its low three bytes, so it fails Near against every colour these
        // tests draw.
        if (image.levels.empty() || image.levels[0].bytes.size() < 4) return 0xFFFFFFFF;
        const uint8_t* p = image.levels[0].bytes.data();
        // Byte 0 is taken as blue and byte 2 as red, giving 0xRRGGBB in the same order Target
        // takes.
        return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    }
    static bool WaitForFreeSurfaces(int32_t count)
    {
        // True once the writer reports exactly count free pool surfaces.
        return WaitUntil([count] { return ImageWriterFreeSurfaces() == count; });
    }

    GatedFileSystem files;
    ConsoleCapture console;
};

// Each of the low three bytes may differ by at most 12, leaving room for JPEG loss; 0xE02010
// against 0xD82515 differs by 8, 5 and 5 and passes. The top byte is never compared.
bool Near(uint32_t a, uint32_t b)
{
    for (int shift : {0, 8, 16})
        if (std::abs(int(a >> shift & 255) - int(b >> shift & 255)) > 12) return false;
    return true;
}

TEST(ImageWriterKinds, TheBeginningChoosesTheTypeAndTheEndAsksForNow)
{
    // The type comes from the start of the kind with case ignored, and anything else, "tga" and ""
    // included, gives BMP; an "immediate" ending asks for an immediate write, so "Immediate" alone
    // is a BMP written at once.
    const struct
    {
        const char16_t* kind;
        gfx::ImageFileType type;
        bool now;
    } cases[] = {
        {u"JPG", gfx::ImageFileType::Jpg, false},
        {u"jpg.queued", gfx::ImageFileType::Jpg, false},
        {u"png.immediate", gfx::ImageFileType::Png, true},
        {u"PNGIMMEDIATE", gfx::ImageFileType::Png, true},
        {u"BMP", gfx::ImageFileType::Bmp, false},
        {u"tga", gfx::ImageFileType::Bmp, false},
        {u"", gfx::ImageFileType::Bmp, false},
        {u"Immediate", gfx::ImageFileType::Bmp, true},
    };
    for (const auto& c : cases)
    {
        // The kind's length is streamed so a failing row can be told apart.
        EXPECT_EQ(ImageKindFileType(krString(c.kind)), c.type) << std::u16string(c.kind).size();
        EXPECT_EQ(ImageKindIsImmediate(krString(c.kind)), c.now);
    }
}

using ImageWriterThreads = ImageWriterRig;

TEST_F(ImageWriterThreads, ImmediateKindsWriteTheImageAtOnce)
{
    std::unique_ptr<krTexture> target = Target(48, 40, 0x2040C0);
    ASSERT_TRUE(target);
    target->SaveImage(krString(u"Shots\\Now.png"), krString(u"png.immediate"));
    // The file is read back without stopping the writer: an immediate save is complete by the time
    // SaveImage returns.
    const gfx::DecodedImage image = Decoded(u"Shots\\Now.png");
    EXPECT_EQ(image.info.FileType, gfx::ImageFileType::Png);
    EXPECT_EQ(image.info.Width, 48u) << "the image rectangle, not the allocation";
    EXPECT_EQ(image.info.Height, 40u);
    // -1 means no surface pool has been made.
    EXPECT_EQ(ImageWriterFreeSurfaces(), -1) << "no pool for an immediate save";
    target->SaveImage(krString(u"Locked\\No.png"), krString(u"png.immediate"));
    EXPECT_EQ(console.Count(u"Could not write the image file Locked\\No.png"), 1);
}

TEST_F(ImageWriterThreads, AWorkerWritesAQueuedJpegWithTheWholePath)
{
    std::unique_ptr<krTexture> target = Target(48, 40, 0xE02010);
    const std::u16string path =
        u"Screenshots\\A rather long folder name for the test\\Shot 0001 of the race.jpg";
    // Longer than 63 characters, so a queued save must keep the whole path.
    ASSERT_GT(path.size(), 63u);
    target->SaveImage(krString(path.c_str()), krString(u"jpg"));
    // The first queued save prints the pool's size once.
    EXPECT_EQ(console.Count(u"SurfacePoolCount = 63"), 1);
    target->SaveImageQueued(krString(u"Q1.png"), krString(u"png.immediate"));
    target->SaveImageQueued(krString(u"Q2.bmp"), krString(u"bmp"));
    // Stopping the writer writes everything still queued, so the files can be decoded straight
    // after.
    StopImageWriter();
    EXPECT_EQ(console.Count(u"SurfacePoolCount"), 1) << "queued saves never print the count";
    const gfx::DecodedImage image = Decoded(path);
    EXPECT_EQ(image.info.FileType, gfx::ImageFileType::Jpg);
    EXPECT_EQ(image.info.Width, 48u);
    EXPECT_TRUE(Near(FirstColour(path), 0xE02010)) << std::hex << FirstColour(path);
    // SaveImageQueued queues even a kind that ends in "immediate".
    EXPECT_EQ(Decoded(u"Q1.png").info.FileType, gfx::ImageFileType::Png) << "queued, whatever the end says";
    EXPECT_EQ(Decoded(u"Q2.bmp").info.FileType, gfx::ImageFileType::Bmp);
}

TEST_F(ImageWriterThreads, AnExhaustedPoolWaitsForTheWorkersAndRefills)
{
    std::unique_ptr<krTexture> target = Target(64, 64, 0x10F010);
    // With the gate closed, each of the 64 saves keeps its pool surface busy in a blocked flush,
    // so no surface is free.
    files.Close();
    for (int i = 0; i < 64; ++i)
        target->SaveImageQueued(krString::Format(u"Many\\%d.png", i), krString(u"png"));
    EXPECT_EQ(ImageWriterFreeSurfaces(), 0);
    files.Open();
    // These six saves come after Open and must wait for surfaces to return rather than be lost:
    // all 70 files arrive and every surface comes back.
    for (int i = 64; i < 70; ++i)
        target->SaveImageQueued(krString::Format(u"Many\\%d.png", i), krString(u"png"));
    EXPECT_TRUE(WaitForFreeSurfaces(64));
    EXPECT_EQ(files.Files().size(), 70u);
}

TEST_F(ImageWriterThreads, ShutdownWritesEveryPendingFileBeforeTheDeviceGoes)
{
    std::unique_ptr<krTexture> target = Target(64, 64, 0x808080);
    files.Close();
    for (int i = 0; i < 10; ++i)
        target->SaveImageQueued(krString::Format(u"Late\\%d.bmp", i), krString(u"bmp"));
    // Opens the gate 30 ms later, while the main thread is already destroying the device with ten
    // writes pending.
    std::thread opener(
        [this]
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            files.Open();
        });
    target.reset();
    // Ending the device must wait for all ten queued files; afterwards no pool remains (-1).
    owned.reset();
    opener.join();
    EXPECT_EQ(files.Files().size(), 10u);
    EXPECT_EQ(ImageWriterFreeSurfaces(), -1);
}

// What callers, scripts and files can do that must neither crash, hang nor
// write a wrong file.
TEST_F(ImageWriterThreads, HostileCasesInOneTable)
{
    // Releases another query, if set, and then itself from inside the occlusion callback, so the
    // device's poll loop sees its list change under it.
    class ReleasingQuery : public krOcclusionQuery
    {
    public:
        void OnOcclusion(bool, int32_t) override
        {
            if (other) Video->ReleaseQuery(other);
            Video->ReleaseQuery(this);
        }
        void OnPixelCount(int32_t) override { ++counts; }
        krOcclusionQuery* other = nullptr;
        int counts = 0;
    };
    const auto releaseInCallback = [this](bool alsoAnother)
    {
        ReleasingQuery first, second, third;
        for (ReleasingQuery* query : {&first, &second, &third})
        {
            video.CreateQuery(query);
            query->Begin(0);
            query->End(0);
        }
        // With alsoAnother, first releases third and second releases first; without it, each query
        // releases only itself.
        if (alsoAnother) second.other = &first;
        first.other = alsoAnother ? &third : nullptr;
        video.PollQueries(false);
        EXPECT_TRUE(video.Queries.empty());
        // No pixel-count callback may reach a query released in its occlusion callback, and all
        // three must end up spare.
        EXPECT_EQ(first.counts + second.counts + third.counts, 0) << "released before the count";
        EXPECT_EQ(video.SpareQueries.size(), 3u);
    };
    const auto animation = [](std::vector<float> durations)
    {
        // Each sequence entry has no frame texture, only a duration; the instance is made from
        // this shared animation.
        auto* shared = new krAnimatedTexture(krString(u"Hostile.KRT"), nullptr, 0);
        for (float duration : durations)
            shared->Sequence.push_back({nullptr, duration});
        return std::unique_ptr<krAnimatedTextureInstance>(shared->NewInstance());
    };

    const struct
    {
        const char* what;
        std::function<void()> run;
    } cases[] = {
        {"a query released from its own callback", [&] { releaseInCallback(false); }},
        {"another query released from a callback", [&] { releaseInCallback(true); }},
        {"durations that are all 0",
         [&]
         {
             auto instance = animation({0.0f, 0.0f, 0.0f});
             // With every duration 0, advancing must neither spin forever nor move Time.
             instance->Advance(1.0f);
             EXPECT_EQ(instance->Time, 0.0f);
         }},
        {"SetFrame before and past the sequence",
         [&]
         {
             auto instance = animation({0.1f, 0.1f, 0.1f});
             // Frame 1 plus 0.05 s is the state that out-of-range SetFrame calls, before and after
             // the three entries, must leave untouched.
             instance->SetFrame(1);
             instance->Advance(0.05f);
             for (int32_t frame : {-1, 3})
             {
                 instance->SetFrame(frame);
                 EXPECT_EQ(instance->Index, 1);
                 EXPECT_FLOAT_EQ(instance->Time, 0.05f);
             }
         }},
        {"no pool surface at all",
         [&]
         {
             // With offscreen-surface creation failing, no pool surface exists and the queued save
             // is written at once, which FirstColour checks before any StopImageWriter.
             device().Failures().FailCreate(gfx::CreateKind::OffscreenSurface, gfx::Result::OutOfMemory, 64);
             std::unique_ptr<krTexture> target = Target(32, 32, 0x0000FF);
             target->SaveImageQueued(krString(u"NoPool.png"), krString(u"png"));
             EXPECT_EQ(ImageWriterFreeSurfaces(), 0);
             EXPECT_TRUE(Near(FirstColour(u"NoPool.png"), 0x0000FF)) << "written at once";
             // Stopping here lets the next case build its own pool.
             StopImageWriter();
         }},
        {"a save of another size than the pool's",
         [&]
         {
             // The pool is built for the 64 x 64 save; the 16 x 16 target in a 16 x 16 allocation
             // must still be written at its own size and colour.
             std::unique_ptr<krTexture> big = Target(64, 64, 0xFF0000);
             big->SaveImageQueued(krString(u"Big.png"), krString(u"png"));
             std::unique_ptr<krTexture> small = Target(16, 16, 0x00FF00, 16);
             small->SaveImageQueued(krString(u"Small.png"), krString(u"png"));
             StopImageWriter();
             EXPECT_EQ(Decoded(u"Small.png").info.Width, 16u);
             EXPECT_TRUE(Near(FirstColour(u"Small.png"), 0x00FF00)) << "not a pool surface's picture";
             EXPECT_TRUE(Near(FirstColour(u"Big.png"), 0xFF0000));
         }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        c.run();
    }
}

} // namespace
