// The sky loading node: its record by data version, byte-swapped and
// damaged; the round trip; the pre-cache; firing with and without video, a
// second firing, a firing before the pre-cache, after a reset and while
// disabled; the entity ids peers with and without video end with.
#include "game/missions/actions/krLoadSky.h"

#include "engine/runtime/krEngine.h"
#include "game/fx/environment/krSky.h"
#include "game/fx/post/krLensFlare.h"
#include "tests/game/missions/krMissionTestKinds.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krSessionStandInRecorders.h"
#include "tests/support/krVideoTestRig.h"
#include "tools/mission/DumpBuilder.h"
#include "tools/mission/MissionWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
struct LoadSkyRig : MissionRig
{
    // A sky node named "Demo" linked to a relay, so the tests can see when the node fires on.
    LoadSkyRig()
    {
        sky = Add<krLoadSky>();
        sky->skySet = krString(u"Demo");
        next = Add<TestRelay>();
        sky->links = {next->GetEntityId()};
    }
    void PreCache()
    {
        // The pre-cache message carries a byte that the node does not read.
        uint8_t unused = 0;
        krSendMessage<krTriggerPreCache>(*sky, unused);
    }
    void Fire()
    {
        int32_t instigator = 5;
        krSendMessage<krTriggerMessage>(*sky, instigator);
        // Flushing the pending adds puts anything the firing queued into the scene before the
        // counts are taken.
        scene.FlushPendingAdds();
    }
    void Reset()
    {
        krSignalData signal{};
        // After the reset broadcast, the pending deletes are flushed, so a released sky is gone
        // before the next count.
        scene.Broadcast<krGameReset>(signal);
        scene.FlushPendingDeletes();
    }
    size_t Count(int32_t classId)
    {
        std::vector<krMessageReceiver*> found;
        scene.FindAllEntitiesOfClass(found, classId);
        return found.size();
    }

    krLoadSky* sky;
    TestRelay* next;
};

// A device for the engine while it lives.
struct LoadSkyVideo
{
    // The engine has a test video device for as long as this object lives and gives it back in the
    // destructor.
    LoadSkyVideo() { krEngine::Global().Init(MakeTestVideo(), nullptr, nullptr); }
    ~LoadSkyVideo() { krEngine::Global().ReleaseDevices(); }
};
} // namespace

TEST(krLoadSky, ReadsTheFieldsItsVersionHoldsAndDefaultsTheRest)
{
    // The versions sit on both sides of 41, 47 and 73, where the record gains fields.
    for (const int32_t version : {40, 41, 46, 47, 72, 73, 86})
    {
        mission::DumpBuilder dump;
        mission::SkyRecord(dump.Header(version, 1).NewObject(0, krLoadSky::ClassId), version).BasePart(0);
        MissionRig rig;
        ConsoleCapture console;
        const std::vector<int32_t> roots = rig.Load(dump.Bytes());
        // Any console line fails the test, because a well-formed record at any of these versions
        // must load without a message.
        for (const auto& line : console.Lines())
            ADD_FAILURE() << krString(line.c_str()).ToUtf8();
        ASSERT_EQ(roots.size(), 1u);
        auto* node = rig.Get<krLoadSky>(roots.at(0));
        const std::string what = std::to_string(version);
        ASSERT_NE(node, nullptr) << what;
        EXPECT_EQ(node->skySet.View(), u"Demo") << what;
        EXPECT_EQ(node->rotation, version >= 41 ? 0.5f : 0.0f) << what;
        // Before version 47 the weather block is absent, and the rain defaults stand.
        const bool weather = version >= 47;
        EXPECT_EQ(node->weatherEnabled, weather ? 1 : 0) << what;
        EXPECT_EQ(node->weatherTexture.View(), weather ? u"Snow" : u"Rain") << what;
        EXPECT_EQ(node->weatherShader.View(), weather ? u"krSnow.KRS" : u"krRain.KRS") << what;
        EXPECT_EQ(node->density, weather ? 100.0f : 15000.0f) << what;
        EXPECT_EQ(node->fallMagnitude, weather ? 2.0f : 1000.0f) << what;
        EXPECT_EQ(node->windMagnitude, weather ? 3.0f : 500.0f) << what;
        EXPECT_EQ(node->dropSize[0], weather ? 4.0f : 1.0f) << what;
        EXPECT_EQ(node->dropSize[1], weather ? 5.0f : 40.0f) << what;
        // From 73 on, the dump holds 0 for this field; older records keep the default of 1.
        EXPECT_EQ(node->drawDropSplats, version >= 73 ? 0 : 1) << what;
    }
}

TEST(krLoadSky, DamagedRecordsMakeNoNode)
{
    // Writes a version-86 header and object, then lets each case write its own record body.
    const auto dumped = [](const std::function<void(mission::DumpBuilder&)>& record, bool swap = false)
    {
        mission::DumpBuilder dump(swap);
        record(dump.Header(86, 1).NewObject(0, krLoadSky::ClassId));
        return dump.Bytes();
    };
    const struct
    {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"huge name", dumped([](auto& d) { d.StringLength(0x7FFFFFFF, "Demo"); })},
        {"negative name", dumped([](auto& d) { d.StringLength(-5); })},
        {"huge texture",
         dumped([](auto& d) { d.String(u"Demo").Float(0.0f).Int8(1).StringLength(0x40000000, "Rain"); })},
        {"cut in the weather block",
         dumped([](auto& d) { d.String(u"Demo").Float(0.0f).Int8(1).String(u"R"); })},
        {"no base block", dumped([](auto& d) { mission::SkyRecord(d, 86); })},
        // The reader takes the plain copies only.
        {"byte-swapped", dumped([](auto& d) { mission::SkyRecord(d, 86).BasePart(0); }, true)},
    };
    for (const auto& c : cases)
    {
        MissionRig rig;
        // A damaged record yields no roots and leaves no sky node in the scene.
        EXPECT_TRUE(rig.Load(c.bytes).empty()) << c.what;
        EXPECT_EQ(rig.scene.FindEntityOfClass(krLoadSky::ClassId), nullptr) << c.what;
    }
}

TEST(krLoadSky, WritingThenReadingKeepsEveryField)
{
    MissionRig rig;
    auto* node = rig.Add<krLoadSky>();
    node->skySet = krString(u"Dusk");
    node->rotation = 1.25f;
    node->weatherEnabled = 1;
    node->weatherTexture = krString(u"Hail");
    node->weatherShader = krString(u"krHail.KRS");
    node->density = 7.0f;
    node->fallMagnitude = 8.0f;
    node->windMagnitude = 9.0f;
    node->dropSize[0] = 10.0f;
    node->dropSize[1] = 11.0f;
    node->drawDropSplats = 0;
    node->enabled = 0;
    // Every field is set away from its default first, so a field the round trip dropped would
    // show.
    const std::vector<uint8_t> bytes = rig.Save({node->GetEntityId()});
    MissionRig other;
    auto* read = other.Get<krLoadSky>(other.Load(bytes).at(0));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->skySet.View(), u"Dusk");
    EXPECT_EQ(read->rotation, 1.25f);
    EXPECT_EQ(read->weatherEnabled, 1);
    EXPECT_EQ(read->weatherTexture.View(), u"Hail");
    EXPECT_EQ(read->weatherShader.View(), u"krHail.KRS");
    EXPECT_EQ(read->density, 7.0f);
    EXPECT_EQ(read->fallMagnitude, 8.0f);
    EXPECT_EQ(read->windMagnitude, 9.0f);
    EXPECT_EQ(read->dropSize[0], 10.0f);
    EXPECT_EQ(read->dropSize[1], 11.0f);
    EXPECT_EQ(read->drawDropSplats, 0);
}

TEST(krLoadSky, WithoutVideoFiringTakesTheTwoIdsOnceAndFiresTheLinks)
{
    LoadSkyRig rig;
    rig.PreCache();
    // Without video the pre-cache builds nothing.
    EXPECT_EQ(rig.sky->GetPendingSky(), nullptr);
    const uint32_t before = rig.scene.GetNextEntityId();
    rig.Fire();
    // The firing still takes two entity ids, as a peer that builds the sky and flare would.
    EXPECT_EQ(rig.scene.GetNextEntityId(), before + 2);
    EXPECT_EQ(rig.Count(krSky::ClassId), 0u);
    EXPECT_EQ(rig.next->heard, std::vector<int32_t>{rig.sky->GetEntityId()});
    // Peers that draw still have the sky: a second firing only fires on.
    rig.Fire();
    EXPECT_EQ(rig.scene.GetNextEntityId(), before + 2);
    EXPECT_EQ(rig.next->heard.size(), 2u);
    // A reset releases it there, so the next firing takes two ids again.
    rig.Reset();
    rig.Fire();
    // Two more ids after the reset: before + 4.
    EXPECT_EQ(rig.scene.GetNextEntityId(), before + 4);
}

TEST(krLoadSky, WithVideoTheSkyAndFlareAreBuiltThenAddedOnce)
{
    LoadSkyVideo video;
    LoadSkyRig rig;
    rig.PreCache();
    krSky* sky = rig.sky->GetPendingSky();
    ASSERT_NE(sky, nullptr);
    EXPECT_NE(rig.sky->GetPendingFlare(), nullptr);
    // The pre-cache has already built the sky, from the folder under Skies named after skySet.
    EXPECT_TRUE(sky->GetFolder().EqualsW(u"Skies\\Demo"));
    const uint32_t before = rig.scene.GetNextEntityId();
    rig.Fire();
    EXPECT_EQ(rig.Count(krSky::ClassId), 1u);
    EXPECT_EQ(rig.Count(krLensFlare::ClassId), 1u);
    // The sky that was added is the one built at pre-cache, under the id the node keeps.
    EXPECT_EQ(rig.scene.GetEntity(rig.sky->GetSkyId()), sky);
    EXPECT_EQ(rig.scene.GetNextEntityId(), before + 2);
    // Once added, the pending sky is cleared, so a second firing adds nothing.
    EXPECT_EQ(rig.sky->GetPendingSky(), nullptr);
    rig.Fire();
    EXPECT_EQ(rig.Count(krSky::ClassId), 1u);
    EXPECT_EQ(rig.Count(krLensFlare::ClassId), 1u);
    EXPECT_EQ(rig.next->heard.size(), 2u);
    // The reset releases the sky; the next firing builds a new one.
    rig.Reset();
    EXPECT_EQ(rig.Count(krSky::ClassId), 0u);
    rig.Fire();
    EXPECT_EQ(rig.Count(krSky::ClassId), 1u);
    EXPECT_EQ(rig.Count(krLensFlare::ClassId), 1u);
    // The rebuilt sky is the game's current sky.
    EXPECT_EQ(krSky::GetCurrent(rig.game), rig.scene.GetEntity(rig.sky->GetSkyId()));
}

TEST(krLoadSky, AFiringBeforeThePreCacheBuildsTheSkyThen)
{
    LoadSkyVideo video;
    LoadSkyRig rig;
    rig.Fire();
    EXPECT_EQ(rig.Count(krSky::ClassId), 1u);
    EXPECT_EQ(rig.Count(krLensFlare::ClassId), 1u);
    // A pre-cache after the firing builds nothing more.
    rig.PreCache();
    // The sky built at firing is not left pending, and the pre-cache does not build a second one.
    EXPECT_EQ(rig.sky->GetPendingSky(), nullptr);
}

TEST(krLoadSky, PeersWithAndWithoutVideoEndWithTheSameNextId)
{
    uint32_t next[2] = {};
    for (const bool withVideo : {false, true})
    {
        // The video device exists only for the second pass.
        std::unique_ptr<LoadSkyVideo> video = withVideo ? std::make_unique<LoadSkyVideo>() : nullptr;
        LoadSkyRig rig;
        // With weather on, the weather part of the firing is in the comparison too.
        rig.sky->weatherEnabled = 1;
        rig.PreCache();
        rig.Fire();
        rig.Fire();
        // The bool indexes the array: 0 without video, 1 with it.
        next[withVideo] = rig.scene.GetNextEntityId();
    }
    EXPECT_EQ(next[0], next[1]);
}

TEST(krLoadSky, ADisabledNodeNeitherReplicatesNorFires)
{
    LoadSkyRig rig;
    // As a server the node's firing is replicated, and DirectSendLines keeps each line sent.
    rig.game.server = true;
    DirectSendLines direct(*rig.directServer);
    rig.sky->enabled = 0;
    const uint32_t before = rig.scene.GetNextEntityId();
    rig.Fire();
    EXPECT_TRUE(direct.Calls().empty());
    EXPECT_TRUE(rig.next->heard.empty());
    // A disabled node sends nothing, fires no links and takes no entity ids.
    EXPECT_EQ(rig.scene.GetNextEntityId(), before);
    rig.sky->enabled = 1;
    rig.Fire();
    // The node's own firing, then the relay's.
    ASSERT_EQ(direct.Calls().size(), 2u);
    // rfind from position 0 tests that the first line starts with "Reliable ", the node's id and a
    // space.
    EXPECT_EQ(direct.Calls()[0].rfind("Reliable " + std::to_string(rig.sky->GetEntityId()) + " ", 0), 0u);
    EXPECT_EQ(rig.next->heard.size(), 1u);
}

// The demo sky's "Flare.TKS", as missionwrite writes it, is whole for the sky
// and turns the flare up towards the demo mission's sun, against its beam.
TEST(krLoadSky, TheDemoSkysFlareFileLeadsTowardsTheMissionsSun)
{
    const std::vector<uint8_t> bytes = mission::DemoSkyFlare();
    // The file is exactly the size the sky reader expects.
    EXPECT_EQ(bytes.size(), size_t(krSky::kFlareFileSize));
    krVertex towards;
    ASSERT_TRUE(krSky::ReadFlareFile(bytes, towards));
    // The direction read back is a unit vector, to within 1e-5.
    EXPECT_NEAR(std::sqrt(Dot(towards, towards)), 1.0f, 1e-5f);
    // y above 0.8 points mostly up, with negative x and z.
    EXPECT_GT(towards.y, 0.8f);
    EXPECT_LT(towards.x, 0.0f);
    EXPECT_LT(towards.z, 0.0f);
}
