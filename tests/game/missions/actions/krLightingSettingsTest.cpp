// The lighting settings node: its record at every layout the dumps have had,
// what a firing sends each lighting model, and the editor's apply.
#include "game/missions/actions/krLightingSettings.h"
#include "game/fx/krFastLighting.h"
#include "game/fx/lighting/krNewLighting.h"
#include "game/fx/lighting/krSimpleLighting.h"
#include "game/fx/lighting/krWiiLighting.h"
#include "tests/game/missions/krMissionTestKinds.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krMenuTestVideo.h"
#include "tests/support/krSceneTestEntity.h"
#include "tools/mission/DumpBuilder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace
{
using mission::DumpBuilder;

// Compares all four channels with EXPECT_FLOAT_EQ and tags each failure with the field's name.
void ExpectLightingColour(const krColor& actual, const krColor& expected, const char* what)
{
    EXPECT_FLOAT_EQ(actual.r, expected.r) << what;
    EXPECT_FLOAT_EQ(actual.g, expected.g) << what;
    EXPECT_FLOAT_EQ(actual.b, expected.b) << what;
    EXPECT_FLOAT_EQ(actual.a, expected.a) << what;
}

// Builds a dump holding one settings object at the given layout version, plain or byte-swapped,
// with its base block appended by BasePart(0).
std::vector<uint8_t> LightingSettingsDump(int32_t version, bool swap = false)
{
    DumpBuilder dump(swap);
    dump.Header(version, 1).NewObject(0, krLightingSettings::ClassId);
    LightingSettingsRecord(dump, version);
    return dump.BasePart(0).Bytes();
}

// A game with a layer whose scene is another than the mission's.
class LightingGame : public TestGame
{
public:
    // Reporting a game layer lets the node look in the game's scene for the models its own scene
    // lacks.
    bool HasGameLayer() const override { return true; }
};

class LightingSettingsRig : public MissionRig
{
public:
    // The node links to the relay, so each firing that gets through shows up in the relay's heard
    // list.
    LightingSettingsRig()
    {
        node = Add<krLightingSettings>();
        next = Add<TestRelay>();
        next->enabled = 0;
        node->links = {next->GetEntityId()};
    }
    template <class Model> Model* AddModel()
    {
        // Models added here sit in the rig's own scene, which the node searches first.
        auto* model = krAddToScene(scene, std::make_unique<Model>());
        return model;
    }
    void Fire()
    {
        int32_t instigator = 5;
        krSendMessage<krTriggerMessage>(*node, instigator);
    }

    krLightingSettings* node;
    TestRelay* next;
};
} // namespace

TEST(krLightingSettings, TheDefaultsAreTheLevelsWithoutSettings)
{
    // A node that was never loaded keeps the values these expectations list.
    const krLightingSettings node;
    ExpectLightingColour(node.ambientColor, {0, 0, 0, 1}, "ambient");
    ExpectLightingColour(node.fogColor, {1, 1, 1, 1}, "fog");
    EXPECT_EQ(node.fogNear, 1000.0f);
    EXPECT_EQ(node.fogFar, 10000.0f);
    EXPECT_EQ(node.bloomStart, 0.1f);
    EXPECT_EQ(node.bloomEnd, 1.5f);
    EXPECT_EQ(node.bloomRepeatX, 1);
    EXPECT_EQ(node.bloomRepeatY, 1);
    ExpectLightingColour(node.bloomColor, {1, 1, 1, 1}, "bloom");
    EXPECT_EQ(node.bloomShaderX.ToUtf8(), "krGaussianBlur_H.KRS");
    EXPECT_EQ(node.bloomShaderY.ToUtf8(), "krGaussianBlur_V.KRS");
    EXPECT_EQ(node.bloomFinalShader.ToUtf8(), "krSprite_Add.KRS");
    ExpectLightingColour(node.waterColor, {1, 1, 1, 1}, "water");
    EXPECT_EQ(node.waterParam1, 0.0f);
    EXPECT_EQ(node.waterParam2, 1.0f);
    ExpectLightingColour(node.lerpFogColor, {0, 0, 0, 0}, "lerp fog");
    ExpectLightingColour(node.worldReflectionColor, {1, 1, 1, 1}, "world reflection");
    EXPECT_EQ(node.worldReflectionPower, 1.0f);
    ExpectLightingColour(node.carReflectionColor, {1, 1, 1, 1}, "car reflection");
    EXPECT_EQ(node.carReflectionPower, 1.0f);
    EXPECT_EQ(node.lightIntensity, 1.0f);
    EXPECT_TRUE(node.IsKindOf(krTrigger::ClassId));
    EXPECT_TRUE(krLightingSettings::ClassName().Equals(krString(u"krLightingSettings")));
}

TEST(krLightingSettings, EachDumpVersionReadsTheFieldsItHeldInItsOrder)
{
    // Each row marks which later fields a layout holds: 58 adds lerp fog and world reflection, 62
    // the car reflection, 63 light intensity, and 84 the two reflection powers.
    const struct
    {
        int32_t version;
        bool lerpFog, world, car, light, powers;
    } cases[] = {{57, false, false, false, false, false}, {58, true, true, false, false, false},
                 {62, true, true, true, false, false},    {63, true, true, true, true, false},
                 {83, true, true, true, true, false},     {84, true, true, true, true, true},
                 {86, true, true, true, true, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.version);
        MissionRig rig;
        const std::vector<int32_t> roots = rig.Load(LightingSettingsDump(c.version));
        ASSERT_EQ(roots.size(), 1u);
        auto* node = rig.Get<krLightingSettings>(roots[0]);
        ASSERT_NE(node, nullptr);
        ExpectLightingColour(node->ambientColor, {0.5f, 0.25f, 1, 2}, "ambient");
        EXPECT_EQ(node->fogFar, 900.0f);
        EXPECT_EQ(node->bloomRepeatX, 3);
        EXPECT_EQ(node->bloomRepeatY, 2);
        EXPECT_EQ(node->bloomFinalShader.ToUtf8(), "krSprite_Add.KRS");
        EXPECT_EQ(node->waterParam2, 0.5f);
        // A field the layout lacks keeps its default: white for the reflection colours and an
        // all-zero colour for lerp fog.
        const krColor unread = krColor::White;
        ExpectLightingColour(node->lerpFogColor, c.lerpFog ? krColor{0.1f, 0.2f, 0.3f, 0.4f} : krColor{},
                             "lerp fog");
        ExpectLightingColour(node->worldReflectionColor, c.world ? krColor{1, 1, 1, 0.5f} : unread, "world");
        ExpectLightingColour(node->carReflectionColor, c.car ? krColor{0.5f, 0.5f, 0.5f, 1} : unread, "car");
        EXPECT_EQ(node->lightIntensity, c.light ? 1.5f : 1.0f);
        EXPECT_EQ(node->worldReflectionPower, c.powers ? 8.0f : 1.0f);
        EXPECT_EQ(node->carReflectionPower, c.powers ? 4.0f : 1.0f);
        // Whatever it was read from, it is written in the newest layout.
        if (c.powers)
        {
            // Only the rows that hold the powers (84 and 86) are compared, and they must save to
            // exactly the version-86 bytes, both plain and byte-swapped.
            EXPECT_EQ(rig.Save(roots), LightingSettingsDump(86));
            EXPECT_EQ(rig.Save(roots, true), LightingSettingsDump(86, true));
        }
    }
}

TEST(krLightingSettings, TheRecordIs224BytesAndNamesKeepTheLowByteOfEachCharacter)
{
    MissionRig rig;
    krLightingSettings* node = rig.Add<krLightingSettings>();
    // Saving one node and then nothing leaves the node's own share as the difference in size.
    const size_t withDefaults = rig.Save({node->GetEntityId()}).size();
    const size_t empty = rig.Save({}).size();
    // The object's reference (8 bytes) and the base block (20) besides.
    EXPECT_EQ(withDefaults - empty, 8u + 224u + 20u);
    // U+0141 keeps only its low byte, 0x41, so it reads back as 'A'.
    node->bloomShaderX = krString(u"\u0141x");
    const std::vector<int32_t> roots = rig.Load(rig.Save({node->GetEntityId()}));
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_EQ(rig.Get<krLightingSettings>(roots[0])->bloomShaderX.ToUtf8(), "Ax");
}

TEST(krLightingSettings, ACutOrLyingRecordLeavesNoNode)
{
    const std::vector<uint8_t> whole = LightingSettingsDump(86);
    // A record whose first shader name claims INT32_MAX characters, far more than the bytes that
    // follow.
    DumpBuilder lying;
    lying.Header(86, 1).NewObject(0, krLightingSettings::ClassId);
    for (int32_t i = 0; i < 4 * 3 + 8; ++i)
        lying.Float(1.0f);
    lying.Int32(1).Int32(1).StringLength(std::numeric_limits<int32_t>::max(), "krGauss");
    // Three cuts of a whole record, at 60 bytes, at 120 bytes and 30 bytes short of the end, plus
    // the lying record.
    for (const std::vector<uint8_t>& bytes : {mission::Cut(whole, 60), mission::Cut(whole, 120),
                                              mission::Cut(whole, whole.size() - 30), lying.Bytes()})
    {
        MissionRig rig;
        ConsoleCapture console;
        EXPECT_TRUE(rig.Load(bytes).empty());
        EXPECT_EQ(rig.scene.GetEntityCount(), 0);
        // Each failed load prints exactly one console line and leaves no entity in the scene.
        EXPECT_EQ(console.Lines().size(), 1u);
    }
}

TEST(krLightingSettings, ADisabledNodeOrARunWithoutVideoAppliesNothingAndFiresNoLinks)
{
    LightingSettingsRig rig;
    auto* fast = rig.AddModel<krFastLighting>();
    rig.node->ambientColor = {1, 1, 1, 1};
    rig.node->enabled = 0;
    {
        MenuTestVideo video;
        rig.Fire();
    }
    rig.node->enabled = 1;
    rig.Fire();
    EXPECT_TRUE(rig.next->heard.empty());
    ExpectLightingColour(fast->ambientColor, {}, "ambient");
}

TEST(krLightingSettings, AFiringServesEachModelItsConversionsAndThenTheLinks)
{
    MenuTestVideo video;
    LightingSettingsRig rig;
    // Fired before any model is added.
    rig.Fire();
    // No model anywhere: the links fire all the same.
    EXPECT_EQ(rig.next->heard, (std::vector<int32_t>{rig.node->GetEntityId()}));

    krNetScene world;
    LightingGame layer;
    layer.scene = &world;
    // Through this context the node reaches the world scene as the game's layer.
    rig.node->context = &layer;
    auto* fast = rig.AddModel<krFastLighting>();
    auto* otherFast = krAddToScene(world, std::make_unique<krFastLighting>());
    auto* simple = krAddToScene(world, std::make_unique<krSimpleLighting>());
    auto* wii = rig.AddModel<krWiiLighting>();
    auto* fastWii = rig.AddModel<krFastWiiLighting>();
    auto* renderer = krAddToScene(world, std::make_unique<krNewLighting>(layer));
    krLightingSettings& node = *rig.node;
    // Fast and Wii models get each channel doubled, {1, 0.5, 2, 4}, while the simple model keeps
    // alpha at 1.
    node.fogColor = {0.5f, 0.25f, 1, 2};
    // rgb is scaled by alpha and alpha becomes 1: 0.5 × 0.5 = 0.25.
    node.ambientColor = {0.5f, 0.5f, 0.5f, 0.5f};
    // The renderer's world reflection takes rgb × alpha and the power as alpha: {0.5, 0.5, 0.5,
    // 8}.
    node.worldReflectionColor = {1, 1, 1, 0.5f};
    node.worldReflectionPower = 8;
    node.lerpFogColor = {0.1f, 0.2f, 0.3f, 0.4f};
    // Out of range both ways: INT32_MAX must reach the models as kMaxBloomRepeat, and −3 as 0.
    node.bloomRepeatX = std::numeric_limits<int32_t>::max();
    node.bloomRepeatY = -3;
    node.waterColor = {0, 0.5f, 1, 0.75f};
    node.lightIntensity = 3;
    // This is the second firing of the rig, so the relay ends with two entries.
    rig.Fire();

    ExpectLightingColour(fast->fogColor, {1, 0.5f, 2, 4}, "fast fog");
    ExpectLightingColour(wii->fogColor, {1, 0.5f, 2, 4}, "wii fog");
    ExpectLightingColour(simple->fogColor, {1, 0.5f, 2, 1}, "simple fog");
    for (const krColor* ambient : {&fast->ambientColor, &simple->ambientColor, &wii->ambientColor,
                                   &fastWii->ambientColor, &renderer->ambientColor})
        ExpectLightingColour(*ambient, {0.25f, 0.25f, 0.25f, 1}, "ambient");
    for (const krColor* lerp :
         {&fast->lerpFogColor, &simple->lerpFogColor, &wii->lerpFogColor, &renderer->lerpFogColor})
        ExpectLightingColour(*lerp, {0.1f, 0.2f, 0.3f, 0.4f}, "lerp fog");
    ExpectLightingColour(renderer->worldReflection, {0.5f, 0.5f, 0.5f, 8}, "world reflection");
    ExpectLightingColour(fast->waterColor, {0, 0.5f, 1, 0.75f}, "water");
    EXPECT_EQ(fast->lightIntensity, 3.0f);
    // The repeat counts reach the renderers held; the node keeps its own.
    for (const int32_t repeat : {fast->bloomRepeatX, simple->bloomRepeatX, renderer->bloomRepeatX})
        EXPECT_EQ(repeat, krLightingSettings::kMaxBloomRepeat);
    for (const int32_t repeat : {fast->bloomRepeatY, simple->bloomRepeatY, renderer->bloomRepeatY})
        EXPECT_EQ(repeat, 0);
    EXPECT_EQ(node.bloomRepeatX, std::numeric_limits<int32_t>::max());
    // The node's own scene comes first; the game's serves what it lacks.
    ExpectLightingColour(otherFast->fogColor, {1, 1, 1, 1}, "the game's fast model");
    // The simple model and the renderer exist only in the game's scene, and they are still served
    // from there.
    EXPECT_TRUE(renderer->lightingSettingsApplied);
    EXPECT_EQ(rig.next->heard.size(), 2u);
}

TEST(krLightingSettings, ApplyingServesTheGivenRendererOrTheGamesFirst)
{
    MenuTestVideo video;
    krLightingSettings node;
    node.carReflectionColor = {1, 0.5f, 0, 0.5f};
    node.carReflectionPower = 2;
    // Applying runs even on a disabled node.
    node.enabled = 0;
    krNewLighting given(NoRunningGame());
    node.ApplyToNewLighting(&given);
    EXPECT_TRUE(given.lightingSettingsApplied);
    // {1, 0.5, 0, 0.5} at power 2 becomes rgb × 0.5 with alpha 2: {0.5, 0.25, 0, 2}.
    ExpectLightingColour(given.carReflection, {0.5f, 0.25f, 0, 2}, "car reflection");

    krNetScene world;
    LightingGame layer;
    layer.scene = &world;
    node.context = &layer;
    // With no renderer in the game's scene yet, a null argument applies nothing.
    node.ApplyToNewLighting(nullptr);
    auto* found = krAddToScene(world, std::make_unique<krNewLighting>(layer));
    // Now a null argument finds the renderer in the game's scene.
    node.ApplyToNewLighting(nullptr);
    EXPECT_TRUE(found->lightingSettingsApplied);
}

// Settings that are not finite numbers (or whose colours times their intensity
// are not) reach no model: they take their defaults, with one line naming them.
// A far fog of 3e38 is a number, and stays.
TEST(krLightingSettings, SettingsThatAreNotFiniteTakeTheirDefaultsWithOneLine)
{
    MenuTestVideo video;
    LightingSettingsRig rig;
    auto* fast = rig.AddModel<krFastLighting>();
    krNewLighting renderer(NoRunningGame());
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    rig.node->ambientColor = {nan, 0.5f, 0.5f, 1};
    rig.node->fogNear = nan;
    // 3e38 is below the largest float, so it counts as finite.
    rig.node->fogFar = 3e38f;
    rig.node->lightIntensity = inf;
    // 3e38 × 10 overflows to infinity, so bloom is named in the line and takes its default.
    rig.node->bloomColor = {3e38f, 1, 1, 10};
    // 1 × 3e38 stays finite, so the car reflection is kept.
    rig.node->carReflectionColor = {1, 1, 1, 3e38f};
    ConsoleCapture console;
    rig.Fire();
    rig.node->ApplyToNewLighting(&renderer);
    // The line names the bad fields in the order fog near, light intensity, ambient, bloom.
    EXPECT_EQ(console.Count(u"Lighting settings: fog near, light intensity, ambient, bloom not finite"), 1);
    // Applied twice, said once: the defaults are finite.
    EXPECT_EQ(console.Count(u"not finite"), 1);
    ExpectLightingColour(fast->ambientColor, {0, 0, 0, 1}, "ambient");
    EXPECT_EQ(fast->fogNear, 1000.0f);
    EXPECT_EQ(fast->fogFar, 3e38f);
    EXPECT_EQ(fast->lightIntensity, 1.0f);
    ExpectLightingColour(renderer.bloomColor, {1, 1, 1, 1}, "bloom");
    EXPECT_EQ(renderer.fogNear, 1000.0f);
    // Times its intensity the car's reflection is finite: it reaches the renderer.
    EXPECT_EQ(renderer.carReflection.r, 3e38f);
}
