// The lens drops: the drop layout, the refraction texels, the 5-second
// timer, and the registration with the deferred renderer: at the first
// update that finds one, left again only while it still exists.
#include "game/fx/environment/krLensDrops.h"

#include "engine/net/krNetScene.h"
#include "game/fx/lighting/krNewLighting.h"
#include "tests/support/krSceneTestEntity.h"
#include "tests/support/krTestRunningGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
class LensDropsGame : public TestRunningGame
{
public:
    // The drops find their scene through the game, and this returns the one the test sets, null
    // until then.
    krNetScene* GetScene() const override { return scene; }
    krNetScene* scene = nullptr;
};

void LensDropsStep(krLensDrops& drops)
{
    // Each call advances game time by 1/60 s, so 300 calls make 5 seconds.
    krUpdateData step{};
    step.stepTime = 1.0f / 60.0f;
    drops.Update(step);
}
} // namespace

TEST(krLensDrops, DropsComeFromTheLayoutStreamInQuadsOfFour)
{
    const std::vector<float> v = krLensDrops::BuildVertices();
    ASSERT_EQ(v.size(), size_t(krLensDrops::kVertices) * krLensDrops::kFloatsPerVertex);
    const struct
    {
        size_t drop;
        float x, y, phase, size;
    } drops[] = {{0, -0.5278641f, -0.4428662f, 0.8195338f, 0.0333933f},
                 {1, -0.2318453f, 0.2436150f, 0.3437259f, 0.0320018f}};
    const float corners[4][4] = {
        {-0.5f, -0.5f, 0, 0}, {0.5f, -0.5f, 1, 0}, {-0.5f, 0.5f, 0, 1}, {0.5f, 0.5f, 1, 1}};
    for (const auto& d : drops)
        for (size_t j = 0; j < 4; ++j)
        {
            // Drop d owns the four vertices 4d to 4d+3.
            const float* vertex = &v[(4 * d.drop + j) * krLensDrops::kFloatsPerVertex];
            // The position is the corner scaled by the drop's size and moved to its centre. Floats
            // 4 and 5 hold the corner's texture coordinates and float 6 the phase.
            EXPECT_NEAR(vertex[0], corners[j][0] * d.size + d.x, 1e-6f);
            EXPECT_NEAR(vertex[1], corners[j][1] * d.size + d.y, 1e-6f);
            EXPECT_EQ(vertex[4], corners[j][2]);
            EXPECT_EQ(vertex[5], corners[j][3]);
            EXPECT_NEAR(vertex[6], d.phase, 1e-6f);
        }
    // Building again gives the same floats, so the layout does not change between calls.
    EXPECT_EQ(krLensDrops::BuildVertices(), v);
    const std::vector<uint16_t> indices = krLensDrops::BuildIndices();
    ASSERT_EQ(indices.size(), size_t(krLensDrops::kIndices));
    // The last quad uses vertices 2044 to 2047 as the triangles 0-1-3 and 0-3-2.
    EXPECT_EQ(std::vector<uint16_t>(indices.end() - 6, indices.end()),
              (std::vector<uint16_t>{2044, 2045, 2047, 2044, 2047, 2046}));
}

TEST(krLensDrops, RefractionTexelsHoldTheOffsetInsideTheDisc)
{
    const std::vector<uint8_t> texels = krLensDrops::BuildRefraction();
    // 32 x 32 texels of four bytes, read in the order b, g, r, a.
    ASSERT_EQ(texels.size(), 32u * 32u * 4u);
    const struct
    {
        int column, row;
        uint8_t b, g, r, a;
    } cases[] = {{0, 0, 0, 127, 127, 0},     {0, 15, 0, 127, 127, 0},    {31, 31, 0, 127, 127, 0},
                 {15, 15, 0, 126, 127, 255}, {16, 16, 0, 127, 126, 255}, {16, 15, 0, 126, 126, 255},
                 {15, 16, 0, 127, 127, 255}, {8, 8, 0, 115, 138, 255},   {2, 15, 0, 126, 151, 255},
                 {24, 4, 0, 105, 111, 255}};
    for (const auto& c : cases)
    {
        const uint8_t* t = &texels[size_t(c.row * 32 + c.column) * 4];
        EXPECT_EQ((std::vector<int>{t[0], t[1], t[2], t[3]}), (std::vector<int>{c.b, c.g, c.r, c.a}))
            << c.column << " " << c.row;
    }
}

TEST(krLensDrops, TheTimerCyclesEveryFiveSecondsOfGameTime)
{
    krLensDrops drops(NoRunningGame());
    EXPECT_EQ(drops.GetTimer(), 0.0f);
    float highest = 0.0f;
    for (int i = 0; i < 300; ++i)
    {
        LensDropsStep(drops);
        highest = std::max(highest, drops.GetTimer());
        // The timer counts game time in fifths of a second's cycle and wraps before reaching 1.
        ASSERT_LT(drops.GetTimer(), 1.0f);
    }
    // After exactly 5 seconds it sits at the wrap, just above 0 or just below 1.
    EXPECT_LT(std::min(drops.GetTimer(), 1.0f - drops.GetTimer()), 1e-5f);
    for (int i = 0; i < 150; ++i)
        LensDropsStep(drops);
    // 150 more steps, 2.5 seconds, bring it to half a cycle.
    EXPECT_NEAR(drops.GetTimer(), 0.5f, 1e-4f);
}

TEST(krLensDrops, TheDropsJoinTheFirstRendererAnUpdateFinds)
{
    LensDropsGame game;
    krNetScene scene;
    game.scene = &scene;
    // Built before the level makes its renderer: nothing to join yet.
    auto* drops = krAddToScene(scene, std::make_unique<krLensDrops>(game));
    scene.FlushPendingAdds();
    // No renderer exists yet, so this update finds none and the drops stay unattached.
    LensDropsStep(*drops);
    EXPECT_EQ(drops->GetRenderer(), nullptr);

    auto* renderer = krAddToScene(scene, std::make_unique<krNewLighting>(game, nullptr, &scene));
    scene.FlushPendingAdds();
    // The first update after the renderer exists attaches the drops and adds them to its
    // post-renderer list.
    LensDropsStep(*drops);
    ASSERT_EQ(drops->GetRenderer(), renderer);
    ASSERT_EQ(renderer->GetPostRenderers().size(), 1u);
    // A second renderer does not take it away from the first.
    auto* other = krAddToScene(scene, std::make_unique<krNewLighting>(game, nullptr, &scene));
    scene.FlushPendingAdds();
    // Once attached, later updates keep the first renderer even though another one now exists.
    LensDropsStep(*drops);
    EXPECT_EQ(drops->GetRenderer(), renderer);
    EXPECT_TRUE(other->GetPostRenderers().empty());

    // The renderer goes first; the drops leave no list behind.
    renderer->Release(false);
    scene.FlushPendingDeletes();
    // Deleting the renderer clears the drops' pointer to it.
    EXPECT_EQ(drops->GetRenderer(), nullptr);
    drops->Release(false);
    scene.FlushPendingDeletes();
    // Deleting the drops afterwards touches no other renderer's list.
    EXPECT_TRUE(other->GetPostRenderers().empty());
}

TEST(krLensDrops, DestroyedDropsLeaveTheirRenderersList)
{
    LensDropsGame game;
    krNetScene scene;
    game.scene = &scene;
    auto* renderer = krAddToScene(scene, std::make_unique<krNewLighting>(game, nullptr, &scene));
    auto* drops = krAddToScene(scene, std::make_unique<krLensDrops>(game));
    scene.FlushPendingAdds();
    LensDropsStep(*drops);
    ASSERT_EQ(renderer->GetPostRenderers().size(), 1u);
    drops->Release(false);
    scene.FlushPendingDeletes();
    // Deleted drops remove themselves from the list of the renderer they joined.
    EXPECT_TRUE(renderer->GetPostRenderers().empty());
    // Without a renderer nothing is touched.
    delete new krLensDrops(game);
}
