// The street and traffic light plug-ins: their keys, the missing container,
// the glows and their lives, the lights, the 120-step refresh, the traffic
// cycle started by the random parity, and cancelled events that never run.
#include "game/fx/environment/krLightPlugin.h"
#include "game/fx/environment/krTripleLightPlugin.h"

#include "engine/core/config/krPropertyTable.h"
#include "engine/core/math/krRandom.h"
#include "engine/core/scene/krScheduler.h"
#include "engine/net/krSessionField.h"
#include "game/fx/particles/krParticleContainer.h"
#include "tests/game/fx/environment/krEnvironmentTestRig.h"
#include "tests/support/krConsoleTestSink.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

namespace
{
// Builds the key table that ReadParameters reads by setting each pair in turn. An empty list gives
// an empty table, which the last container test uses to leave every key missing.
krPropertyTable LightPluginTable(std::initializer_list<std::pair<const char16_t*, const char16_t*>> entries)
{
    krPropertyTable table;
    for (const auto& [name, value] : entries)
        table.Set(krString(name), krString(value));
    return table;
}

class LightPluginGame : public EnvironmentTestGame
{
public:
    // The plug-ins reach the session scene through this override. The lights' owner scene is
    // checked against the rig's scene, so the rig must set this before any plug-in is placed.
    krNetScene* GetScene() const override { return scene; }
    krNetScene* scene = nullptr;
};

// A world whose scheduler the test ticks, over the game scene, with a glow
// container "Glow" in it.
struct LightPluginRig
{
    LightPluginRig()
    {
        // The world steps the scheduler the tests tick. It finds the session scene through the
        // lambda, so the scene member is read when asked, not copied here.
        krWorldStepTargets targets;
        targets.sessionScene = [this] { return &scene; };
        targets.gameScene = &gameScene;
        targets.scheduler = &scheduler;
        world = std::make_unique<krWorldScene>(game, nullptr, false, targets);
        game.world = world.get();
        game.scene = &scene;
        auto containerOwned = std::make_unique<krParticleContainer>(game);
        container = containerOwned.get();
        krXmlParseContext reading(*container);
        // The attribute list alternates names and values and ends in a null, as OnStartElement
        // walks it. The container is named "Glow" so a Container key of Glow finds it.
        const char* attributes[] = {"Name", "Glow", "MaxParticles", "64", nullptr};
        container->OnStartElement(reading, "ParticleContainer", attributes);
        // Adding and flushing puts the container in the scene now. ReadParameters looks for it by
        // name, and a pending add would not be found yet.
        scene.AddEntity(std::move(containerOwned));
        scene.FlushPendingAdds();
    }
    void Steps(int32_t count)
    {
        // Each tick advances the scheduler by 1/60. A refresh 120 steps apart is therefore 2.0
        // units of scheduler time.
        for (int32_t i = 0; i < count; ++i)
            scheduler.Tick(1.0f / 60.0f);
    }
    std::vector<krParticleRecord> Glows() const
    {
        std::vector<krParticleRecord> glows;
        // Every record still in the ring is copied, so the count is the number of glows emitted so
        // far. The tests stay well under the 64 the container holds.
        container->GetRing().ForEach([&](const krParticleRecord& record) { glows.push_back(record); });
        return glows;
    }
    // The lamps lit, as a bit each.
    static int32_t Lit(const krLightPluginBase& plugin, size_t lamps)
    {
        // Bit i is set when lamp i is enabled: lamp 1 alone gives 2, lamps 0 and 2 give 5.
        int32_t lit = 0;
        for (size_t i = 0; i < lamps; ++i)
            if (plugin.GetLight(i)->enabled) lit |= 1 << i;
        return lit;
    }

    // Its named containers outlive the scene.
    LightPluginGame game;
    krScheduler scheduler;
    krNetScene scene;
    krSessionField<krNetScene*> gameScene;
    std::unique_ptr<krWorldScene> world;
    krParticleContainer* container = nullptr;
};
} // namespace

TEST(krLightPlugin, KeysSetTheLampAndItsLight)
{
    LightPluginRig rig;
    krLightPlugin street(rig.game);
    // Keys without an index set lamp 0. SizeY becomes the glow's second size, ColorR and ColorA
    // the colour's red and alpha, and the unset green stays 0.
    street.ReadParameters(LightPluginTable({{u"Container", u"Glow"},
                                            {u"PosY", u"3"},
                                            {u"SizeX", u"2"},
                                            {u"SizeY", u"4"},
                                            {u"ColorR", u"0.5"},
                                            {u"ColorA", u"1"},
                                            {u"LightMultiplier", u"2"},
                                            {u"LightType", u"spot"},
                                            {u"ZFar", u"50"},
                                            {u"InnerAngle", u"90"}}));
    const krPluginLight* light = street.GetLight(0);
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->type, krFastLight::Spot);
    EXPECT_EQ(light->zNear, 0.0f) << "a missing key gives 0, not the light's own default";
    EXPECT_EQ(light->zFar, 50.0f);
    // InnerAngle is read in degrees and stored in radians, so 90 becomes pi/2. The unset
    // OuterAngle stays 0.
    EXPECT_FLOAT_EQ(light->innerAngle, std::numbers::pi_v<float> / 2.0f);
    EXPECT_EQ(light->outerAngle, 0.0f);
    EXPECT_TRUE(light->keepOnReset);
    // Straight down.
    EXPECT_NEAR(light->GetBeamDirection().y, -1.0f, 1e-5f);
    EXPECT_EQ(street.GetLamp(0).glowSize[1], 4.0f);
    EXPECT_EQ(street.GetLamp(0).colour[1], 0.0f);

    // Only the word spot chooses a spot, and that holds here even for "Spotlight". Omni, an empty
    // value and any other word give Omni. A missing LightMultiplier gives 1, unlike the 0 a
    // missing ZNear gives.
    for (const char16_t* type : {u"Omni", u"", u"Spotlight"})
    {
        krLightPlugin other(rig.game);
        other.ReadParameters(LightPluginTable({{u"Container", u"Glow"}, {u"LightType", type}}));
        EXPECT_EQ(other.GetLight(0)->type, krFastLight::Omni);
        EXPECT_EQ(other.GetLightMultiplier(), 1.0f);
    }

    krMatrix34 world = krMatrix34::Identity;
    // The last column holds the translation. With x 10 and PosY 3, the lamp and its light sit at
    // (10, 3).
    world.m[0][3] = 10.0f;
    street.Place(nullptr, &world);
    EXPECT_EQ(street.GetLamp(0).position.x, 10.0f);
    EXPECT_EQ(street.GetLamp(0).position.y, 3.0f);
    EXPECT_EQ(light->position.x, 10.0f);
    // ColorR 0.5 times LightMultiplier 2 gives 1, and ColorA 1 times 2 gives 2.
    EXPECT_EQ(light->diffuse.r, 1.0f) << "the colour times the multiplier";
    EXPECT_EQ(light->diffuse.a, 2.0f);
    EXPECT_EQ(light->GetOwnerScene(), &rig.scene);
    EXPECT_TRUE(light->enabled);
}

TEST(krLightPlugin, TheGlowIsRefreshedEvery120StepsUntilDisabled)
{
    LightPluginRig rig;
    krLightPlugin street(rig.game);
    street.ReadParameters(
        LightPluginTable({{u"Container", u"Glow"}, {u"ColorG", u"0.25"}, {u"SizeX", u"3"}}));
    // Placing emits the first glow at once. The glow keeps the lamp's green from start to end, its
    // width from SizeX and a texture extent of 1.
    street.Place(nullptr, nullptr);
    std::vector<krParticleRecord> glows = rig.Glows();
    ASSERT_EQ(glows.size(), 1u);
    EXPECT_EQ(glows[0].lifetime, krLightPlugin::kShortGlow);
    EXPECT_EQ(glows[0].colour0[1], 0.25f);
    EXPECT_EQ(glows[0].colour1[1], 0.25f);
    EXPECT_EQ(glows[0].size[0], 3.0f);
    EXPECT_EQ(glows[0].textureExtent[0], 1.0f);
    // Placed between steps, the first refresh runs in the 121st step; each
    // refresh schedules the next from inside a step, exactly 120 on.
    rig.Steps(120);
    EXPECT_EQ(rig.Glows().size(), 1u);
    rig.Steps(1);
    EXPECT_EQ(rig.Glows().size(), 2u);
    rig.Steps(119);
    EXPECT_EQ(rig.Glows().size(), 2u);
    rig.Steps(1);
    EXPECT_EQ(rig.Glows().size(), 3u);

    // A reset restarts the chain: one chain, not two.
    street.Enable(nullptr);
    EXPECT_EQ(rig.Glows().size(), 4u);
    rig.Steps(121);
    EXPECT_EQ(rig.Glows().size(), 5u);
    rig.Steps(119);
    EXPECT_EQ(rig.Glows().size(), 5u);

    // Disable darkens the light and cancels the pending refresh. The 600 steps span five refresh
    // periods, so a live event would have fired.
    street.Disable(nullptr);
    EXPECT_FALSE(street.GetLight(0)->enabled);
    rig.Steps(600);
    EXPECT_EQ(rig.Glows().size(), 5u) << "the cancelled refresh never ran";
}

TEST(krLightPlugin, WithoutItsContainerAStreetLightShinesWithoutAGlow)
{
    LightPluginRig rig;
    ConsoleCapture console;
    krLightPlugin street(rig.game);
    street.ReadParameters(LightPluginTable({{u"Container", u"Sparks"}}));
    // The missing container is reported once, when the keys are read, not again when the light is
    // placed or enabled.
    EXPECT_EQ(console.Count(u"Container Sparks not found"), 1);
    street.Place(nullptr, nullptr);
    EXPECT_TRUE(street.GetLight(0)->enabled);
    // With no container, no refresh is ever scheduled.
    EXPECT_FALSE(street.HasPendingEvent());
    // Switching the light off and on lights the lamp again, yet still emits no glow and schedules
    // nothing.
    street.Disable(nullptr);
    street.Enable(nullptr);
    EXPECT_TRUE(street.GetLight(0)->enabled);
    EXPECT_TRUE(rig.Glows().empty());
}

TEST(krTripleLightPlugin, TheCycleRunsItsPhasesFromTheRandomParity)
{
    for (const uint32_t seed : {1u, 2u, 3u, 4u})
    {
        LightPluginRig rig;
        krTripleLightPlugin traffic(rig.game);
        traffic.ReadParameters(
            LightPluginTable({{u"Container", u"Glow"}, {u"Pos1Y", u"2"}, {u"LightType2", u"Spot"}}));
        EXPECT_EQ(traffic.GetLight(2)->type, krFastLight::Spot);
        // The test draws the parity itself, then reseeds so that the plug-in's own draw in Place
        // gives the same value.
        SeedRandom(seed);
        const bool even = RandomInt() % 2 == 0;
        SeedRandom(seed);
        traffic.Place(nullptr, nullptr);
        // Lamp 0 for 600 steps, lamp 1 for 120, lamp 2 for 600.
        const struct
        {
            int32_t phase, lit, life, steps;
        } cycle[] = {{0, 1, krLightPluginBase::kLongGlow, 600},
                     {1, 2, krLightPluginBase::kShortGlow, 120},
                     {2, 4, krLightPluginBase::kLongGlow, 600}};
        // An even draw starts at phase 0, an odd one at phase 2, and the phases then step 0, 1, 2,
        // 0. From an odd draw the four turns run 2, 0, 1, 2.
        size_t at = even ? 0 : 2;
        for (int turn = 0; turn < 4; ++turn, at = (at + 1) % 3)
        {
            EXPECT_EQ(traffic.GetPhase(), cycle[at].phase) << seed << " " << turn;
            EXPECT_EQ(LightPluginRig::Lit(traffic, 3), cycle[at].lit) << seed << " " << turn;
            const std::vector<krParticleRecord> glows = rig.Glows();
            // Each phase change emits exactly one glow. Lamps 0 and 2 get a long glow and lamp 1 a
            // short one.
            ASSERT_EQ(glows.size(), size_t(turn + 1));
            EXPECT_EQ(glows.back().lifetime, cycle[at].life);
            EXPECT_EQ(glows.back().worldPosition[1], cycle[at].phase == 1 ? 2.0f : 0.0f);
            // The first phase began between steps: one step more.
            const int32_t steps = cycle[at].steps + (turn == 0 ? 1 : 0);
            // The phase must still hold one step before its end, and the final step moves it on.
            rig.Steps(steps - 1);
            EXPECT_EQ(traffic.GetPhase(), cycle[at].phase);
            rig.Steps(1);
        }
    }
}

TEST(krTripleLightPlugin, EnableRestartsTheCycleAndTheOldPhaseNeverFires)
{
    LightPluginRig rig;
    SeedRandom(1);
    krTripleLightPlugin traffic(rig.game);
    traffic.ReadParameters(LightPluginTable({{u"Container", u"Glow"}}));
    traffic.Place(nullptr, nullptr);
    // Both possible first phases last 600 steps, so 300 steps leaves the cycle mid-phase.
    rig.Steps(300);
    const size_t before = rig.Glows().size();
    // Enable draws the parity again, so the restarted phase is 0 or 2, and it emits one glow at
    // once.
    traffic.Enable(nullptr);
    const int32_t restarted = traffic.GetPhase();
    EXPECT_TRUE(restarted == 0 || restarted == 2);
    EXPECT_EQ(rig.Glows().size(), before + 1);
    // The old phase was due 300 steps on; the new one is due 600 on.
    rig.Steps(599);
    EXPECT_EQ(traffic.GetPhase(), restarted);
    EXPECT_EQ(rig.Glows().size(), before + 1);

    traffic.Disable(nullptr);
    // Disable darkens all three lamps. The 1200 steps would hold at least two phase changes if any
    // event were still live.
    EXPECT_EQ(LightPluginRig::Lit(traffic, 3), 0);
    rig.Steps(1200);
    EXPECT_EQ(rig.Glows().size(), before + 1);
    EXPECT_EQ(LightPluginRig::Lit(traffic, 3), 0);
}

TEST(krTripleLightPlugin, WithoutItsContainerATrafficLightStaysDark)
{
    LightPluginRig rig;
    ConsoleCapture console;
    krTripleLightPlugin traffic(rig.game);
    // With no Container key the name read is empty, hence the two spaces in the expected message.
    traffic.ReadParameters(LightPluginTable({}));
    EXPECT_EQ(console.Count(u"Container  not found"), 1);
    traffic.Place(nullptr, nullptr);
    traffic.Enable(nullptr);
    rig.Steps(700);
    EXPECT_EQ(LightPluginRig::Lit(traffic, 3), 0);
    // A phase of -1 means the cycle never began, even after both Place and Enable.
    EXPECT_EQ(traffic.GetPhase(), -1);
}

TEST(krLightPlugin, HostileNumbersAreTakenAsParsed)
{
    LightPluginRig rig;
    for (const char16_t* value : {u"nan", u"1e40", u"-1e40", u"inf", u"x"})
    {
        krTripleLightPlugin traffic(rig.game);
        // The extreme values go to different lamps' position, size, colour, light range and angle,
        // and to the shared multiplier. "x" is not a number at all.
        traffic.ReadParameters(LightPluginTable({{u"Container", u"Glow"},
                                                 {u"Pos0X", value},
                                                 {u"Size1Y", value},
                                                 {u"Color2R", value},
                                                 {u"LightMultiplier", value},
                                                 {u"ZFar0", value},
                                                 {u"InnerAngle1", value}}));
        krMatrix34 world = krMatrix34::Identity;
        traffic.Place(nullptr, &world);
        // 800 steps pass at least one phase change, since the longest first phase lasts 601 steps.
        rig.Steps(800);
        traffic.Disable(nullptr);
    }
    // The test passes if every value is read, placed, stepped and disabled without a crash or
    // abort.
    SUCCEED();
}
