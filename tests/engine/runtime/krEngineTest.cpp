/*
 * Checks engine setup and teardown that lies outside the frame: defaults after construction,
 * registering resource folders and loaders, what Init sets and clears, overlay text placement, FPS
 * counting, the order in which devices are released, finding language files, and restoring the
 * working folder. Most tests build a plain krEngine with no devices; the others use EngineRig.
 * Logged wraps a device type so that deleting it leaves its name in the log.
 */
#include "engine/core/config/krVariables.h"
#include "engine/core/io/krResourceFactory.h"
#include "engine/devices/audio/krSoundFactory.h"
#include "platform/gfxcpu/CpuFactory.h"
#include "platform/os/WorkingFolder.h"
#include "tests/engine/runtime/krEngineTestRig.h"
#include "tests/support/krFileTestMount.h"

#include <gtest/gtest.h>

namespace
{

TEST(krEngine, StartsAsTheVersionedEngineWithoutDevices)
{
    krEngine engine;
    EXPECT_TRUE(engine.GetName().EqualsW(u"krEngine"));
    EXPECT_TRUE(engine.GetVersionText().EqualsW(u"krEngine [Build 1.6.340]"));
    EXPECT_TRUE(engine.IsRunning());
    // A negative sleep time means no sleep time is set.
    EXPECT_EQ(engine.GetSleepTime(), -1.0f);
    EXPECT_EQ(engine.GetSmoothCount(), 1);
    EXPECT_EQ(engine.GetTimeScale(), 1.0f);
    EXPECT_EQ(engine.GetTimeFactor(), 1.0f);
    // The stack starts switched off; adding the default resource folders or Init switches it on.
    EXPECT_FALSE(engine.HasFlag(krEngineFlag::StackEnabled));
    EXPECT_EQ(engine.GetVideo(), nullptr);
    EXPECT_EQ(engine.GetVolumeGroup().GetVolume(), 1.0f);
    EXPECT_EQ(engine.GetVolumeGroup().GetParent(), nullptr);
}

TEST(krEngine, DefaultResourceFoldersSwitchTheStackOnAndRegisterLoaders)
{
    krEngine engine;
    // The sound factory is global, so only the loaders added after this point are checked.
    const size_t loadersBefore = SoundFactory.Loaders.size();
    engine.AddDefaultResourceFolders(0);

    EXPECT_TRUE(engine.HasFlag(krEngineFlag::StackEnabled));
    // Three loaders are appended, one each for WAV, OGG and MP3, in that order.
    ASSERT_EQ(SoundFactory.Loaders.size(), loadersBefore + 3);
    const char16_t* expected[] = {u".WAV", u".OGG", u".MP3"};
    for (size_t i = 0; i < 3; ++i)
        EXPECT_TRUE(SoundFactory.Loaders[loadersBefore + i]->GetExtensions().at(0).EqualsW(expected[i]));
    EXPECT_TRUE(SoundFactory.GetFolders().back().EqualsW(u"Audio"));
    EXPECT_TRUE(TextureFactory.GetFolders().back().EqualsW(u"Menu\\Images"));
    EXPECT_TRUE(ShaderFactory.GetFolders().back().EqualsW(u"Shaders\\Utils"));
}

TEST(krEngine, InitKeepsTheDevicesAndClearsTheOverlays)
{
    ConsoleCapture console;
    EngineRig rig;
    rig.engine.SetFlag(krEngineFlag::ShowFPS, true);
    rig.engine.SetFlag(krEngineFlag::ShowTexSwitches, true);
    rig.engine.SetFlag(krEngineFlag::InternalPause, true);
    rig.InitDevices();
    EXPECT_FALSE(rig.engine.HasFlag(krEngineFlag::ShowFPS));
    EXPECT_FALSE(rig.engine.HasFlag(krEngineFlag::ShowTexSwitches));
    // Init clears the overlay flags but leaves the pause flag alone.
    EXPECT_TRUE(rig.engine.HasFlag(krEngineFlag::InternalPause));
    EXPECT_TRUE(rig.engine.HasFlag(krEngineFlag::StackEnabled));
    EXPECT_NE(rig.console, nullptr);
    EXPECT_NE(rig.engine.GetSpriteRenderer(), nullptr);
    EXPECT_EQ(rig.engine.GetPerformanceScore(), -1.0f);
    // With no score available, Init reports -1 once on the console.
    EXPECT_EQ(console.Count(u"WPE = -1.00"), 1);
}

TEST(krEngine, OverlaysDrawTheirCountsAtTheRightEdge)
{
    EngineRig rig;
    rig.InitDevices();
    LoggingMLP game(rig.log, "game");
    // The counts of the frame's drawing, which the overlays show after it.
    game.onRender = [&]
    {
        krVideoStats& stats = rig.video->Stats;
        stats.Primitives = 11;
        stats.Vertices = 12;
        stats.DrawCalls = 13;
        stats.ConstantUploads = 14;
        // These values are fixed by the test; the checks below look only at where and in what
        // colour the overlay text is drawn.
        stats.Unused = 7;
        stats.RedundantConstantSets = 8;
        stats.TextureChanges = 16;
    };
    rig.engine.PushMLP(&game, false);
    for (krEngineFlag flag : {krEngineFlag::ShowFPS, krEngineFlag::ShowPoly, krEngineFlag::ShowVertex,
                              krEngineFlag::ShowRenderCalls, krEngineFlag::ShowShaderVars,
                              krEngineFlag::ShowShaderVarsIgnored, krEngineFlag::ShowTexSwitches})
        rig.engine.SetFlag(flag, true);
    rig.clock->times = {0.25f};
    // Four 0.25 s frames give a full second, so the last frame's FPS text reads 4.
    rig.Frames(4);

    // One draw a character, each in white, the overlay's x counted from the
    // right edge of the 640-pixel screen.
    const std::vector<SpriteQuad> quads = rig.SpriteQuads();
    // Each frame draws 18 character quads: indices 0 to 5 are the FPS text, and each of the six
    // count overlays after it takes two.
    ASSERT_EQ(quads.size(), 4u * 18u);
    struct Expected
    {
        size_t quad;
        float x, y;
    };
    const Expected expected[] = {{0, 364, 20},   {6, 460, 40},   {8, 460, 60},  {10, 460, 80},
                                 {12, 460, 100}, {14, 460, 120}, {16, 460, 140}};
    for (const Expected& e : expected)
    {
        // Only the last frame's quads are checked, starting at index 3 * 18.
        const SpriteQuad& drawn = quads[3 * 18 + e.quad];
        EXPECT_FLOAT_EQ(drawn.rect[0], e.x) << e.quad;
        EXPECT_FLOAT_EQ(drawn.rect[1], e.y) << e.quad;
        // All four channels at 1 sum to 4, which means opaque white.
        EXPECT_EQ(drawn.colour.r + drawn.colour.g + drawn.colour.b + drawn.colour.a, 4.0f);
    }
    // "4.0000": the 4 and the point, a cell apart.
    EXPECT_FLOAT_EQ(quads[3 * 18 + 1].rect[0] - quads[3 * 18].rect[0], float(kGridCell[0]));
}

TEST(krEngine, TheFPSCounterVariableShowsTheFPSOverlay)
{
    EngineRig rig;
    rig.InitDevices();
    krVariables.Set(krString(u"FPSCounter"), krString(u"1"));
    rig.Frames(1);
    krVariables.Set(krString(u"FPSCounter"), krString(u"2"));
    rig.Frames(1);
    // "0.0000" once, from the first frame only.
    EXPECT_EQ(rig.SpriteQuads().size(), 6u);
}

TEST(krEngine, RenderedFramesAreCountedUntilTheCountingRestarts)
{
    EngineRig rig;
    rig.InitDevices();
    rig.Frames(2);
    // Stopping returns the frames rendered since counting started, and counting goes on after
    // that.
    EXPECT_EQ(rig.engine.StopFPSCounting(), 2);
    rig.Frames(1);
    EXPECT_EQ(rig.engine.StopFPSCounting(), 3);
    rig.engine.StartFPSCounting();
    // Starting again resets the count to zero.
    EXPECT_EQ(rig.engine.StopFPSCounting(), 0);
}

// A device that notes its deletion.
template <class Base> struct Logged : Base
{
    template <class... Args>
    Logged(EventLog& log, const char* name, Args&&... args)
        : Base(std::forward<Args>(args)...), log(log), name(name)
    {
    }
    // Leaves the given name in the log when destroyed, so the test can see the order of deletion.
    ~Logged() override { log.push_back(name); }
    EventLog& log;
    const char* name;
};

TEST(krEngine, DevicesAreReleasedInOrder)
{
    EngineRig rig;
    rig.engine.SetWindow(std::make_unique<Logged<TestEngineWindow>>(rig.log, "window"));
    rig.engine.Init(std::make_unique<Logged<D3D9Video>>(rig.log, "video", gfx::raster::CreateFactory()),
                    std::make_unique<Logged<krRecordingAudio>>(rig.log, "audio"), &rig.input.device);
    rig.engine.SetDefaultFont(std::make_shared<Logged<krFont>>(rig.log, "font", 10));
    rig.engine.Start();
    rig.engine.ReleaseDevices();
    // The console goes first, then font, audio, video and window; the input device is not deleted.
    EXPECT_EQ(rig.log, (EventLog{"console.delete", "font", "audio", "video", "window"}));
    EXPECT_EQ(rig.engine.GetSpriteRenderer(), nullptr);
    EXPECT_EQ(rig.engine.GetInput(), &rig.input.device) << "the input device is its creator's";
}

TEST(krEngine, LanguageFilesAreFoundUnderMiscOrFallBackToEnglish)
{
    MountedTestFolder folder;
    folder.Write("Misc/French.KRL", "x");
    folder.Write("Lang/German.krl", "x");
    krEngine engine;
    struct Case
    {
        const char16_t* name;
        const char16_t* path;
    };
    // A bare name is looked for under Misc, a name with a folder is used as given, and a file that
    // is missing falls back to Misc\English.KRL.
    const Case cases[] = {
        {u"French", u"Misc\\French.KRL"},
        {u"Spanish", u"Misc\\English.KRL"},
        {u"Lang\\German.KRL", u"Lang\\German.KRL"},
        {u"Lang\\Dutch.KRL", u"Misc\\English.KRL"},
    };
    for (const Case& c : cases)
    {
        engine.LoadLanguage(krString(c.name));
        EXPECT_TRUE(engine.GetLanguageTable().GetPath().EqualsW(c.path))
            << engine.GetLanguageTable().GetPath().ToUtf8();
        // The Language variable keeps the requested name even when the English file is loaded
        // instead.
        EXPECT_TRUE(krVariables.Get(u"Language").GetValue().EqualsW(c.name));
    }
}

TEST(krEngine, TheWorkingFolderCanBeRestored)
{
    FileTestFolder elsewhere;
    krEngine engine;
    // Read after the engine is built, so the engine has already saved the folder the test compares
    // against.
    const std::string started = os::GetWorkingFolder();
    ASSERT_TRUE(os::SetWorkingFolder(elsewhere.Root().string()));
    // Changes back to the folder the engine saved when it was built.
    engine.RestoreWorkingDirectory();
    EXPECT_EQ(os::GetWorkingFolder(), started);
    EXPECT_EQ(engine.GetWorkingFolder().ToUtf8(), started);
}

} // namespace
