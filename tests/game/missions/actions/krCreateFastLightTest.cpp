// The create-light node: its record at every layout the dumps have had, what
// a firing places (and where the renderer finds it), and the editor's
// frustum.
#include "game/missions/actions/krCreateFastLight.h"
#include "game/fx/lighting/krNewLighting.h"
#include "tests/game/missions/krMissionTestKinds.h"
#include "tests/support/krMenuTestVideo.h"
#include "tests/support/krRecordingLines.h"
#include "tools/mission/DumpBuilder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
using mission::DumpBuilder;

// This fixed stamp differs from the clock-taken default, so the version test can tell a stamp read
// from the dump from one left over from construction.
constexpr uint64_t kCreateFastLightStamp = 0x0123456789ABCDEFull;

// Builds a one-object dump holding the node's record as written for the given version, optionally
// with its numbers byte-swapped, followed by the base part.
std::vector<uint8_t> CreateFastLightDump(int32_t version, bool swap = false)
{
    DumpBuilder dump(swap);
    dump.Header(version, 1).NewObject(0, krCreateFastLight::ClassId);
    mission::CreateFastLightRecord(dump, version);
    return dump.BasePart(0).Bytes();
}

class CreateFastLightRig : public MissionRig
{
public:
    CreateFastLightRig()
    {
        node = Add<krCreateFastLight>();
        next = Add<TestRelay>();
        // The relay starts disabled, yet the firing tests still count what it hears.
        next->enabled = 0;
        node->links = {next->GetEntityId()};
    }
    // Sets enabled before each firing, so Fire(0) fires a disabled node.
    void Fire(uint8_t enabled = 1)
    {
        node->enabled = enabled;
        int32_t instigator = 5;
        krSendMessage<krTriggerMessage>(*node, instigator);
    }
    std::vector<krFastLight*> Lights()
    {
        std::vector<krMessageReceiver*> found;
        // Lights are found by class in the scene, and the renderer's lighting list is compared
        // against this result.
        scene.FindAllEntitiesOfClass(found, krFastLight::ClassId);
        std::vector<krFastLight*> lights;
        for (krMessageReceiver* entity : found)
            lights.push_back(static_cast<krFastLight*>(entity));
        return lights;
    }

    krCreateFastLight* node;
    TestRelay* next;
};
} // namespace

TEST(krCreateFastLight, EachDumpVersionReadsTheFieldsItHeld)
{
    // A default node supplies the values that a version's record does not hold.
    const krCreateFastLight fresh;
    // The flags mark which fields each version holds: fog falloff from 53, stamp from 54, ortho
    // height and z bias from 56, and position w from 80.
    const struct
    {
        int32_t version;
        bool w, ortho, falloff, stamp;
    } cases[] = {{50, false, false, false, false}, {53, false, false, true, false},
                 {54, false, false, true, true},   {55, false, false, true, true},
                 {56, false, true, true, true},    {79, false, true, true, true},
                 {80, true, true, true, true},     {86, true, true, true, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.version);
        MissionRig rig;
        const std::vector<int32_t> roots = rig.Load(CreateFastLightDump(c.version));
        ASSERT_EQ(roots.size(), 1u);
        auto* node = rig.Get<krCreateFastLight>(roots[0]);
        ASSERT_NE(node, nullptr);
        const krFastLight& light = node->templateLight;
        EXPECT_EQ(light.type, 2);
        EXPECT_EQ(light.lightClass, 3);
        EXPECT_EQ(light.position.z, 3.0f);
        // A field a version lacks keeps its default: w 0, ortho height 10000, z bias 0 and falloff
        // 1.
        EXPECT_EQ(light.position.w, c.w ? 4.0f : 0.0f);
        EXPECT_EQ(light.diffuse.a, 2.0f);
        EXPECT_EQ(light.specular.a, 0.5f);
        EXPECT_EQ(light.shadowMode, 1);
        EXPECT_EQ(light.shadowHeight, 128);
        EXPECT_EQ(light.outerAngle, 0.5f);
        EXPECT_EQ(light.zFar, 300.0f);
        EXPECT_EQ(light.orthoHeight, c.ortho ? 600.0f : 10000.0f);
        EXPECT_EQ(light.zBias, c.ortho ? 0.5f : 0.0f);
        EXPECT_EQ(light.fogIntensity, 0.75f);
        EXPECT_EQ(light.fogFalloff, c.falloff ? 3.0f : 1.0f);
        EXPECT_EQ(light.shaderName.ToUtf8(), "krSpotLight.KRS");
        // Before 54 no stamp is read, so the value taken at construction stays.
        if (c.stamp)
            EXPECT_EQ(light.stamp, kCreateFastLightStamp);
        else
            EXPECT_NE(light.stamp, kCreateFastLightStamp);
        // No version's record holds keepOnReset, so it always stays at the default.
        EXPECT_EQ(light.keepOnReset, fresh.templateLight.keepOnReset);
        // In every case the template read from a dump is disabled; only the placed copies are lit.
        EXPECT_FALSE(light.enabled);
    }
}

TEST(krCreateFastLight, ItsRecordRoundTripsAndTheSwappedCopyReversesEveryNumber)
{
    MissionRig rig;
    auto* node = rig.Add<krCreateFastLight>();
    EXPECT_NE(node->templateLight.stamp, 0u) << "taken from the clock";
    EXPECT_EQ(node->templateLight.type, krFastLight::Omni);
    EXPECT_EQ(node->templateLight.innerAngle, 0.6108652f);
    // The fixed stamp replaces the clock value so its bytes can be found in the dump.
    node->templateLight.stamp = kCreateFastLightStamp;
    // Only the low byte of each character is written: U+0153 comes out as 'S'.
    node->templateLight.shaderName = krString(u"krSpotLight.KR\u0153");
    const std::vector<uint8_t> plain = rig.Save({node->GetEntityId()});
    // The true argument asks for the byte-swapped copy, and both copies must be the same size
    // because only byte order differs.
    const std::vector<uint8_t> swapped = rig.Save({node->GetEntityId()}, true);
    ASSERT_EQ(plain.size(), swapped.size());
    // Whatever version it was read from, the writer stamps the one it writes.
    int32_t version = 0;
    // The version is read from byte 11 of the header.
    std::memcpy(&version, plain.data() + 11, 4);
    EXPECT_EQ(version, krSerializeSave::kDataVersion);
    // The stamp's halves, low first, stand before the base block (box and link count).
    const size_t stampAt = plain.size() - 28;
    const uint8_t low[] = {0xEF, 0xCD, 0xAB, 0x89, 0x67, 0x45, 0x23, 0x01};
    EXPECT_TRUE(std::equal(std::begin(low), std::end(low), plain.begin() + std::ptrdiff_t(stampAt)));
    // In the swapped copy each 32-bit half is reversed, but the halves keep their order. So the
    // low half starts with 0x89 and the high half with 0x01.
    EXPECT_EQ(swapped[stampAt], 0x89);
    EXPECT_EQ(swapped[stampAt + 4], 0x01);
    // The shader's characters stay as they are in both.
    const size_t nameAt = stampAt - 15;
    EXPECT_EQ(std::string(plain.begin() + std::ptrdiff_t(nameAt), plain.begin() + std::ptrdiff_t(stampAt)),
              "krSpotLight.KRS");
    EXPECT_EQ(
        std::string(swapped.begin() + std::ptrdiff_t(nameAt), swapped.begin() + std::ptrdiff_t(stampAt)),
        "krSpotLight.KRS");

    MissionRig back;
    const std::vector<int32_t> roots = back.Load(plain);
    ASSERT_EQ(roots.size(), 1u);
    const krFastLight& read = back.Get<krCreateFastLight>(roots[0])->templateLight;
    EXPECT_EQ(read.stamp, kCreateFastLightStamp);
    EXPECT_EQ(read.innerAngle, 0.6108652f);
    // orthoWidth was never set, so its default of 10000 is what comes back from the round trip.
    EXPECT_EQ(read.orthoWidth, 10000.0f);
}

TEST(krCreateFastLight, HostileDumpsGiveNoNode)
{
    const std::vector<uint8_t> whole = CreateFastLightDump(86);
    // Cut inside each item of the node's record (its header is 20 bytes, the
    // object reference 8).
    for (size_t cut = 28; cut < whole.size(); cut += 4)
    {
        // Each cut from the end of the object reference onward, four bytes at a time, must give no
        // node at all rather than a partial one.
        SCOPED_TRACE(cut);
        MissionRig rig;
        EXPECT_TRUE(rig.Load(mission::Cut(whole, cut)).empty());
    }
    // This dump follows the layout of the odd dump below, except for five -1 integers and a string
    // count of 100000 with only six characters behind it. Loading it must give no node.
    DumpBuilder lying;
    lying.Header(86, 1).NewObject(0, krCreateFastLight::ClassId);
    lying.Int32(1).Int32(2);
    for (int i = 0; i < 8 + 8; ++i)
        lying.Float(0.0f);
    for (int i = 0; i < 5; ++i)
        lying.Int32(-1);
    for (int i = 0; i < 10; ++i)
        lying.Float(1.0f);
    lying.StringLength(100000, "krOmni").Int32(0).Int32(0).BasePart(0);
    MissionRig rig;
    EXPECT_TRUE(rig.Load(lying.Bytes()).empty());

    // A shadow mode outside 0..3 reads as none.
    DumpBuilder odd;
    odd.Header(86, 1).NewObject(0, krCreateFastLight::ClassId);
    odd.Int32(1).Int32(2);
    for (int i = 0; i < 16; ++i)
        odd.Float(0.0f);
    // This -1 is the only value in this dump outside 0..3, and the node comes back with shadow
    // mode 0.
    odd.Int32(-1);
    for (int i = 0; i < 4; ++i)
        odd.Int32(0);
    for (int i = 0; i < 10; ++i)
        odd.Float(1.0f);
    odd.String(u"krOmniLight.KRS").Int32(0).Int32(0).BasePart(0);
    MissionRig oddRig;
    const std::vector<int32_t> roots = oddRig.Load(odd.Bytes());
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_EQ(oddRig.Get<krCreateFastLight>(roots[0])->templateLight.shadowMode, 0);
}

TEST(krCreateFastLight, EachFiringPlacesALitCopyTheRendererFinds)
{
    // Without a video object a firing places nothing, as the next test shows.
    MenuTestVideo video;
    CreateFastLightRig rig;
    // The lighting object tracks the scene's lights, so its list can be compared with what the
    // scene holds.
    krNewLighting lighting(rig.game, nullptr, &rig.scene);
    // Server mode makes each firing send a direct line, which is counted below.
    rig.game.server = true;
    DirectSendLines direct(*rig.directServer);
    rig.node->templateLight.diffuse = {0.5f, 0.25f, 1.0f, 2.0f};
    // Fired disabled and before the move, so this first light sits at x 0.
    rig.Fire(0);
    // Moving the node changes where later copies go, not the light already placed.
    krSetOrientationData moved{{7, 8, 9, 0}, krQuaternion::Identity};
    krSendMessage<krSetOrientation>(*rig.node, moved);
    rig.Fire();
    const std::vector<krFastLight*> lights = rig.Lights();
    ASSERT_EQ(lights.size(), 2u) << "a disabled node places a light all the same";
    EXPECT_EQ(lighting.GetLights(), lights);
    for (const krFastLight* light : lights)
    {
        EXPECT_TRUE(light->enabled);
        EXPECT_EQ(light->stamp, rig.node->templateLight.stamp);
        EXPECT_EQ(light->diffuse.b, 1.0f);
    }
    EXPECT_EQ(lights[0]->position.x, 0.0f) << "placed before the move";
    EXPECT_EQ(lights[1]->position.x, 7.0f);
    // The template stays disabled with id 0 because only its copies enter the scene.
    EXPECT_FALSE(rig.node->templateLight.enabled);
    EXPECT_EQ(rig.node->templateLight.GetEntityId(), 0);
    EXPECT_EQ(rig.next->heard.size(), 2u);
    // One direct send per firing.
    EXPECT_EQ(direct.Calls().size(), 2u);

    // Copies go at a game reset; the node stays.
    krSignalData reset;
    // A game reset removes the placed lights from lighting.
    rig.scene.Broadcast<krGameReset>(reset);
    EXPECT_TRUE(lighting.GetLights().empty());
}

TEST(krCreateFastLight, WithoutVideoAFiringDoesNothing)
{
    CreateFastLightRig rig;
    rig.game.server = true;
    DirectSendLines direct(*rig.directServer);
    rig.Fire();
    EXPECT_TRUE(rig.Lights().empty());
    EXPECT_TRUE(direct.Calls().empty());
    // In server mode too, a firing without video places no light, sends nothing and does not tell
    // the next node.
    EXPECT_TRUE(rig.next->heard.empty());
}

TEST(krCreateFastLight, TheEditorsPassDrawsTheFrustumInTwelveLines)
{
    auto owned = std::make_unique<RecordingLines>();
    RecordingLines* lines = owned.get();
    // The engine takes the recording device, so drawn lines land in lines. Devices are released at
    // the end, after the inner scope has destroyed the node.
    krEngine::Global().Init(std::move(owned), nullptr, nullptr);
    {
        krCreateFastLight node;
        node.templateLight.zScale = 3.0f;
        // Passes 0, 24 and 26 draw nothing and leave zScale at 3.
        for (const int32_t pass : {0, 24, 26})
        {
            krTriggerRenderData render{nullptr, pass, 1 << pass, 0};
            krSendMessage<krTriggerRender>(node, render);
        }
        EXPECT_TRUE(lines->lines.empty());
        EXPECT_EQ(node.templateLight.zScale, 3.0f);
        // Only pass 25, with its matching mask bit, draws.
        krTriggerRenderData render{nullptr, 25, 1 << 25, 0};
        krSendMessage<krTriggerRender>(node, render);
        ASSERT_EQ(lines->lines.size(), 12u);
        for (size_t i = 0; i < 12; ++i)
        {
            // The first four lines are green, the next four red and the last four white.
            const krColor expected = i < 4 ? krColor::Green : i < 8 ? krColor::Red : krColor::White;
            EXPECT_EQ(lines->lines[i].colour.r, expected.r) << i;
            EXPECT_EQ(lines->lines[i].colour.g, expected.g) << i;
        }
        // The near ring closes on itself.
        EXPECT_EQ(lines->lines[3].to.x, lines->lines[0].from.x);
        EXPECT_EQ(lines->lines[8].to.x, lines->lines[4].from.x);
        // Drawing also resets zScale to 1 and zBias to 0.
        EXPECT_EQ(node.templateLight.zScale, 1.0f);
        EXPECT_EQ(node.templateLight.zBias, 0.0f);
    }
    krEngine::Global().ReleaseDevices();
}
