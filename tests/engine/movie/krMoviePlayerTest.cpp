/*
 * Runs krMoviePlayer against a scripted media backend and against a real decoding backend that
 * reads a generated clip. MovieRig sends console output to a recording sink and gives the backend
 * an ActingClock. Each clock sleep is one turn of the playback loop, and a sleep can run a test
 * action, so key presses and the exit request happen during playback. The checks cover the message
 * printed when each setup step fails, the ways playback stops, the player leaving the layer stack
 * on its first update, decoded frames reaching the back buffer, and files that must fail to open.
 */
#include "engine/movie/krMoviePlayer.h"
#include "engine/app/window/krWindowListener.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/runtime/krEngine.h"
#include "platform/gfx/Surface.h"
#include "platform/gfxcpu/CpuFactory.h"
#include "platform/media/DecodingMediaBackend.h"
#include "tests/platform/os/FileTestFolder.h"
#include "tests/support/doubles/ScriptedMediaBackend.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krVideoTestRig.h"
#include "tools/clip/ClipWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>

namespace
{

using Lines = std::vector<std::u16string>;

// A clock that runs a test action at every sleep (one per turn of the loop).
class ActingClock : public media::ManualMediaClock
{
public:
    // Advances the manual clock before counting, so the action sees this sleep's number: the first
    // sleep calls it with 1.
    void SleepMicroseconds(int64_t duration) override
    {
        ManualMediaClock::SleepMicroseconds(duration);
        ++sleeps;
        // Enter returns only after playback ends, so setting an action is how a test acts in the
        // middle of playback.
        if (action) action(sleeps);
    }
    std::function<void(int)> action;
    int sleeps = 0;
};

// Delivers a key-down the way the window procedure does: to the first
// listener that claims it.
intptr_t PressKey(uintptr_t key)
{
    // Returns the answer of the first listener that claims the message. -1 means none claimed it,
    // and the playback test uses that to show the player's hook is gone once Enter returns.
    for (krWindowListener* listener : WindowListeners())
        if (listener->ClaimsMessage(0x0100)) return listener->OnWindowMessage(nullptr, 0x0100, key, 0);
    return -1;
}

// Members are built in declaration order, so the clock exists before the backend that takes it.
// The sink is added in the constructor and removed in the destructor, so each rig records only its
// own lines.
struct MovieRig
{
    MovieRig()
    {
        krConsoleHub::Global()->AddSink(&console);
        // Playback also stops when the engine is not running, so each rig starts with running set.
        krEngine::Global().SetRunning(true);
    }
    ~MovieRig()
    {
        krConsoleHub::Global()->RemoveSink(&console);
        // Sets running back to true so that a case which cleared it does not stop the next rig's
        // playback.
        krEngine::Global().SetRunning(true);
    }
    RecordingSink console;
    ActingClock clock;
    media::ScriptedMediaBackend backend{clock};
};

TEST(krMoviePlayer, EachFailingStepPrintsItsMessageAndReleasesTheSession)
{
    // Makes steps 1 to 9 fail in turn. Each must print MovieFail followed by the step's digit as
    // its only line (step 4 gives MovieFail4), leave no live session and never reach the playback
    // loop, so zero sleeps.
    for (int32_t step = 1; step <= 9; ++step)
    {
        MovieRig rig;
        rig.backend.SetFailingStep(step);
        krMoviePlayer player(krString(u"Intro.avi"), &rig.backend);
        player.Enter();
        EXPECT_EQ(rig.console.lines, Lines{u"MovieFail" + std::u16string(1, char16_t(u'0' + step))}) << step;
        EXPECT_EQ(rig.backend.GetLiveSessions(), 0) << step;
        EXPECT_EQ(rig.clock.sleeps, 0) << step;
    }
}

TEST(krMoviePlayer, PlaysUntilTheEndAKeyOrTheExitRequest)
{
    {
        MovieRig rig;
        // With three waits to completion the loop sleeps exactly three times, and stop must be the
        // next-to-last call the backend records.
        rig.backend.SetWaitsToComplete(3);
        krMoviePlayer player(krString(u"Intro.avi"), &rig.backend);
        player.Enter();
        EXPECT_EQ(rig.clock.sleeps, 3);
        EXPECT_EQ(rig.backend.GetCalls().at(rig.backend.GetCalls().size() - 2), "stop");
        EXPECT_TRUE(rig.console.lines.empty());
        EXPECT_FALSE(player.IsPlaying());
    }
    const struct
    {
        uintptr_t key;
        int sleeps;
    } keys[] = {{0x0D, 2}, {0x1B, 2}, {'A', 6}};
    for (const auto& k : keys)
    {
        MovieRig rig;
        rig.backend.SetWaitsToComplete(6);
        rig.clock.action = [&k](int sleeps)
        {
            if (sleeps == 2)
            {
                EXPECT_EQ(PressKey(k.key), 0) << "every key-down is swallowed";
            }
        };
        krMoviePlayer player(krString(u"Intro.avi"), &rig.backend);
        player.Enter();
        EXPECT_EQ(rig.clock.sleeps, k.sleeps) << k.key;
        EXPECT_EQ(PressKey(0x0D), -1) << "the hook is gone after playback";
    }
    MovieRig rig;
    // Here only the exit request on the fourth sleep ends playback, and the session must still be
    // released.
    rig.backend.SetWaitsToComplete(0);
    rig.clock.action = [](int sleeps)
    {
        if (sleeps == 4) krEngine::Global().SetRunning(false);
    };
    krMoviePlayer player(krString(u"Intro.avi"), &rig.backend);
    player.Enter();
    EXPECT_EQ(rig.clock.sleeps, 4);
    EXPECT_EQ(rig.backend.GetLiveSessions(), 0);
}

TEST(krMoviePlayer, LeavesTheStackAtItsFirstUpdate)
{
    MovieRig rig;
    krEngine& engine = krEngine::Global();
    krMLP below;
    engine.PushMLP(&below, false);
    krMoviePlayer player(krString(u"Intro.avi"), &rig.backend);
    engine.PushMLP(&player, false);
    player.Enter();
    // The player removes itself on its first Update, so the layer pushed below it becomes current
    // and the player is found nowhere in the stack.
    player.Update(0.1f);
    EXPECT_EQ(engine.GetCurrentMLP(), &below);
    for (size_t i = 0; i < engine.GetMLPStack().Size(); ++i)
        EXPECT_NE(engine.GetMLPStack().At(i), &player);
    // The engine is global, so the layer below is removed and the current layer cleared before
    // later tests run.
    engine.RemoveMLP(&below);
    engine.SetMLP(nullptr, false);
}

// Presents record the back buffer's pixels.
class CapturingVideo : public D3D9Video
{
public:
    CapturingVideo() : D3D9Video(gfx::raster::CreateFactory(gfx::CapsProfile::ShaderModel3)) {}
    // Copies the back buffer one row at a time, because the pitch can be wider than Width()*4.
    // Each frame is stored packed as Width() pixels per row, and the real Present is still called
    // afterwards.
    void Present() override
    {
        gfx::Ref<gfx::Surface> backBuffer;
        // Frames are captured only when a device exists and its back buffer can be fetched;
        // otherwise Present only forwards.
        if (GetDevice() && GetDevice()->GetBackBuffer(0, 0, backBuffer) == gfx::Result::Ok)
        {
            std::vector<uint32_t> pixels(size_t(backBuffer->Width()) * backBuffer->Height());
            for (uint32_t y = 0; y < backBuffer->Height(); ++y)
                std::memcpy(pixels.data() + size_t(y) * backBuffer->Width(),
                            backBuffer->Bytes() + size_t(y) * backBuffer->Pitch(), backBuffer->Width() * 4);
            frames.push_back(std::move(pixels));
        }
        D3D9Video::Present();
    }
    std::vector<std::vector<uint32_t>> frames;
};

TEST(krMoviePlayer, DecodedFramesReachTheBackBuffer)
{
    FileTestFolder folder;
    const clip::ClipLayout layout{64, 48, 5, 25};
    const std::string path = (folder.Root() / "Clip.mkv").string();
    // WriteClip returns an empty string on success; the layout is 64 by 48 with five frames.
    ASSERT_EQ(clip::WriteClip(path, layout), "");

    MovieRig rig;
    auto device = std::make_unique<CapturingVideo>();
    CapturingVideo* video = device.get();
    TestVideoWindow window;
    // Init takes ownership of the device, so the raw pointer kept here is how captured frames are
    // read. Frames and lines from renderer setup are then cleared so that only playback's own are
    // checked.
    krEngine::Global().Init(std::move(device), nullptr, nullptr);
    CreateTestRenderer(*video, window, 64, 48);
    video->frames.clear();
    rig.console.lines.clear();

    media::ManualMediaClock clock;
    media::DecodingMediaBackend backend(clock);
    krMoviePlayer player(krString::FromUtf8(path.c_str()), &backend);
    player.Enter();
    EXPECT_TRUE(rig.console.lines.empty());
    ASSERT_EQ(video->frames.size(), 5u);
    // Samples one point in each quadrant, 8 pixels in from the edges. Index y*64+x relies on the
    // 64-wide back buffer made above, and only the low 24 bits are compared. For example, frame 2
    // at (56,40) must match PatternColour(layout, 2, 56, 40).
    for (uint32_t frame = 0; frame < 5; ++frame)
        for (const auto& [x, y] : {std::pair{8u, 8u}, {56u, 8u}, {8u, 40u}, {56u, 40u}})
            EXPECT_EQ(video->frames[frame][y * 64 + x] & 0xFFFFFF,
                      clip::PatternColour(layout, frame, x, y) & 0xFFFFFF)
                << frame << " " << x << "," << y;
    // Releases the engine's devices so the next test can Init its own.
    krEngine::Global().ReleaseDevices();
}

TEST(krMoviePlayer, HostileMoviesFailToOpen)
{
    FileTestFolder folder;
    const std::string clipPath = (folder.Root() / "Clip.mkv").string();
    ASSERT_EQ(clip::WriteClip(clipPath, clip::ClipLayout{64, 48, 5, 25}), "");
    std::ifstream in(clipPath, std::ios::binary);
    // Reads the whole valid clip so that its first 64 bytes can make a cut-off file.
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    folder.Write("Cut.mkv", bytes.substr(0, 64));
    folder.Write("Empty.mkv", "");

    // Video wider than the device's largest texture fails as well.
    auto device = MakeTestVideo();
    device->MaxTextureSize = 32;
    krEngine::Global().Init(std::move(device), nullptr, nullptr);
    // Each name must give MovieFail2: an empty file, a cut file, a missing file, and clip.MKV, the
    // written clip's name in other letter case. Where that name opens the clip, its 64-pixel width
    // still exceeds the 32-pixel texture limit set above.
    for (const char* name : {"Empty.mkv", "Cut.mkv", "Absent.mkv", "clip.MKV"})
    {
        MovieRig rig;
        media::ManualMediaClock clock;
        media::DecodingMediaBackend backend(clock);
        krMoviePlayer player(krString::FromUtf8((folder.Root() / name).string().c_str()), &backend);
        player.Enter();
        EXPECT_EQ(rig.console.lines, Lines{u"MovieFail2"}) << name;
    }
    krEngine::Global().ReleaseDevices();
}

} // namespace
