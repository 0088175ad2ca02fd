// The lens flare: the worked sprite positions, alpha, fades and scales; the
// occlusion test per player slot over scripted query results (a result not
// ready for some polls, then a pixel count), the cameras and skies that run
// no test, and the release on a game reset.
#include "game/fx/post/krLensFlare.h"
#include "engine/core/config/krVariables.h"
#include "engine/runtime/krEngine.h"
#include "engine/video/shaders/krShaderStyleIds.h"
#include "game/fx/environment/krSky.h"
#include "game/fx/post/krLensFlarePlacement.h"
#include "tests/game/fx/environment/krEnvironmentTestRig.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krVideoTestRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace
{
TEST(krLensFlareTest, TheFlaresLieOnTheLineThroughTheCentreOfTheVirtualScreen)
{
    const float screen[4] = {0, 0, 1920, 1080};
    const krFlarePlacement one = PlaceFlares(300, 200, screen, 1.0f);
    EXPECT_EQ(one.virtualSize[0], 832.0f);
    EXPECT_EQ(one.virtualSize[1], 456.0f);
    const float expected[5][2] = {{130, 84.444f}, {273, 155.444f}, {416, 228}, {559, 299}, {702, 372}};
    for (size_t k = 0; k < 5; ++k)
    {
        EXPECT_NEAR(one.positions[k][0], expected[k][0], 1e-3f) << k;
        EXPECT_NEAR(one.positions[k][1], expected[k][1], 1e-3f) << k;
    }
    EXPECT_TRUE(one.ghosts);
    const krFlarePlacement two = PlaceFlares(300, 200, screen, 2.0f);
    EXPECT_EQ(two.virtualSize[0], 416.0f);
    EXPECT_EQ(two.virtualSize[1], 228.0f);

    // The ghosts follow the sun's virtual point compared with the pixel edges.
    struct Sun
    {
        float px, py;
        bool ghosts;
    };
    const Sun suns[] = {{2077, 200, true}, {-3, 200, false}, {300, 2558, false}, {300, -1, false}};
    for (const Sun& sun : suns)
        EXPECT_EQ(PlaceFlares(sun.px, sun.py, screen, 1.0f).ghosts, sun.ghosts) << sun.px << ", " << sun.py;
}

TEST(krLensFlareTest, TheSunTurnsWithTheSkyAndTheAlphaStaysBelowAHalf)
{
    const krVertex sun = FlareSunPosition({1, 2, 3, 0}, std::numbers::pi_v<float> / 2.0f, {1, 0, 0, 0});
    EXPECT_NEAR(sun.x, 1.0f, 1e-2f);
    EXPECT_NEAR(sun.z, 3.0f - 10000.0f, 1e-2f);
    EXPECT_NEAR(FlareAlpha(1.0f), 0.4472137f, 1e-6f);
    EXPECT_LT(FlareAlpha(0.5f), FlareAlpha(1.0f));
}

TEST(krLensFlareTest, LensflareScaleOutsideItsRangeReadsOne)
{
    struct Case
    {
        const char16_t* text; // null: unset
        float scale;
        int lines;
    };
    const Case cases[] = {{nullptr, 1, 0}, {u"2", 2, 0},  {u"16", 16, 0},  {u"0", 1, 1},
                          {u"-1", 1, 1},   {u"17", 1, 1}, {u"1000", 1, 1}, {u"nan", 1, 1}};
    for (const Case& c : cases)
    {
        const ConsoleCapture console;
        if (c.text) krVariables.Set(krString(u"LensflareScale"), krString(c.text));
        EXPECT_EQ(ReadFlareScale(krVariables), c.scale);
        EXPECT_EQ(console.Count(u"LensflareScale"), c.lines);
    }
    krVariables.Set(krString(u"LensflareScale"), krString(u"1"));
}

// Two player cameras at the origin under a sky whose sun is straight ahead,
// over the recording device.
struct FlareRig
{
    FlareRig()
    {
        auto device = MakeTestVideo();
        video = device.get();
        CreateTestRenderer(*device, window, 160, 120);
        krEngine::Global().Init(std::move(device), nullptr, nullptr);
        sky = std::make_unique<krSky>(game, nullptr, 0.0f, krString(u"Skies\\Flare"));
        sky->flareDirection = {0, 0, 1, 0};
        for (krEntityCamera* camera : {&first, &second})
        {
            SeeAll(*camera, true);
            game.cameras.push_back(camera);
        }
        flare = std::make_unique<krLensFlare>(&game);
    }
    ~FlareRig()
    {
        flare.reset();
        krEngine::Global().ReleaseDevices();
    }
    static void SeeAll(krCamera& camera, bool all)
    {
        for (int i = 0; i < 6; ++i)
        {
            camera.planes[i].normal = krVertex::UnitY;
            camera.planes[i].distance = all ? -1e9f : 1e9f;
        }
    }
    void Test(krCamera& camera)
    {
        krRenderContext render;
        render.camera = &camera;
        render.pass = krLensFlare::kTestGroup;
        render.style = GetShaderStyleId(krString(u"RenderWorldPreAlpha"));
        krSendMessage<krRender>(*flare, render);
    }
    void Draw(krCamera& camera)
    {
        krRenderContext render;
        render.camera = &camera;
        render.pass = krLensFlare::kDrawGroup;
        render.style = 0;
        krSendMessage<krRender>(*flare, render);
    }
    void Update(float seconds, int steps)
    {
        krUpdateData step{};
        step.stepTime = seconds;
        for (int i = 0; i < steps; ++i)
            krSendMessage<krUpdate>(*flare, step);
    }
    size_t Issued() const { return RecordedCalls(*video, {gfx::Call::QueryIssue}).size(); }

    TestVideoWindow window;
    D3D9Video* video = nullptr;
    EnvironmentTestGame game;
    std::unique_ptr<krSky> sky;
    krEntityCamera first{nullptr};
    krEntityCamera second{nullptr};
    std::unique_ptr<krLensFlare> flare;
};

TEST(krLensFlareTest, EachSlotFadesByTheResultOfItsOwnQuery)
{
    FlareRig rig;
    gfx::FailureInjector& results = rig.video->GetDevice()->Failures();
    results.QueueOcclusion({2, 0});  // slot 0: hidden, after two polls not ready
    results.QueueOcclusion({0, 50}); // slot 1: seen at once
    rig.Test(rig.first);
    rig.Test(rig.second);
    ASSERT_NE(rig.flare->GetQuery(0), nullptr);
    ASSERT_NE(rig.flare->GetQuery(1), rig.flare->GetQuery(0));
    EXPECT_TRUE(rig.flare->inView[0]);
    EXPECT_TRUE(rig.flare->inView[1]);
    EXPECT_EQ(rig.Issued(), 4u);

    rig.video->PollQueries(false);
    EXPECT_FALSE(rig.flare->GetQuery(1)->Pending);
    EXPECT_TRUE(rig.flare->GetQuery(0)->Pending);
    rig.Test(rig.first);
    EXPECT_EQ(rig.Issued(), 4u) << "a slot waiting for its result begins no test";
    rig.video->PollQueries(false);
    rig.video->PollQueries(false);
    EXPECT_TRUE(rig.flare->occluded[0]);
    EXPECT_FALSE(rig.flare->occluded[1]);

    // In 0.1 s the seen slot is full; the hidden one stays dark.
    rig.Update(1.0f / 60.0f, 6);
    EXPECT_EQ(rig.flare->fade[1], 1.0f);
    EXPECT_EQ(rig.flare->fade[0], 0.0f);
    // Out of the view it takes 0.2 s to go.
    FlareRig::SeeAll(rig.second, false);
    rig.Test(rig.second);
    EXPECT_FALSE(rig.flare->inView[1]);
    rig.Update(0.1f, 1);
    EXPECT_EQ(rig.flare->fade[1], 0.5f);
    rig.Update(0.1f, 1);
    EXPECT_EQ(rig.flare->fade[1], 0.0f);
    // Results for slots that do not exist are ignored.
    rig.flare->OnQueryResult(true, 32);
    rig.flare->OnQueryResult(true, -1);
}

TEST(krLensFlareTest, NoTestRunsWithoutASkyAQueryOrAPlayersCamera)
{
    FlareRig rig;
    krEntityCamera stranger{nullptr};
    FlareRig::SeeAll(stranger, true);
    rig.Test(stranger);
    EXPECT_EQ(rig.flare->GetQuery(0), nullptr);

    rig.video->GetDevice()->Failures().FailCreate(gfx::CreateKind::Query, gfx::Result::OutOfVideoMemory, 1);
    rig.Test(rig.first);
    EXPECT_FALSE(rig.flare->inView[0]) << "without a query the flare never shows";
    EXPECT_EQ(rig.Issued(), 0u);

    rig.sky.reset();
    rig.Test(rig.second);
    EXPECT_EQ(rig.flare->GetQuery(1), nullptr);
}

// A missing or short flare file leaves the sun's way at 0: such a sun (or one
// not finite) is never tested, never in view and draws nothing, even at full fade.
TEST(krLensFlareTest, ASunWithoutADirectionDrawsNoFlare)
{
    const float inf = std::numeric_limits<float>::infinity();
    const krVertex nowhere[] = {{0, 0, 0, 0}, {std::nanf(""), 0, 1, 0}, {0, inf, 0, 0}};
    for (const krVertex& direction : nowhere)
    {
        FlareRig rig;
        rig.sky->flareDirection = direction;
        rig.flare->inView[0] = true;
        rig.Test(rig.first);
        EXPECT_FALSE(rig.flare->inView[0]);
        EXPECT_EQ(rig.Issued(), 0u);
        // Drawn at full fade it places nothing (the sanitizers caught the overflow here).
        rig.flare->fade[0] = 1.0f;
        rig.Draw(rig.first);
        EXPECT_FALSE(rig.flare->inView[0]);
    }
    FlareRig lit;
    lit.Test(lit.first);
    EXPECT_GT(lit.Issued(), 0u) << "a sun with a direction is tested";
    // A projected point far off (or not finite) still places every sprite.
    const float screen[4] = {0, 0, 1920, 1080};
    for (const float far : {-3e38f, 3e38f, inf, -inf, std::nanf("")})
    {
        const krFlarePlacement placed = PlaceFlares(far, far, screen, 1.0f);
        EXPECT_FALSE(placed.ghosts);
        EXPECT_FALSE(std::isnan(placed.positions[4][0]) && !std::isnan(far));
    }
}

TEST(krLensFlareTest, AGameResetReleasesTheFlare)
{
    FlareRig rig;
    krNetScene scene;
    const int32_t id = scene.AddEntity(std::move(rig.flare));
    scene.FlushPendingAdds();
    ASSERT_NE(scene.GetEntity(id), nullptr);
    krSignalData reset{};
    scene.Broadcast<krGameReset>(reset);
    scene.FlushPendingAdds();
    EXPECT_EQ(scene.GetEntity(id), nullptr);
}
} // namespace
