/*
 * Checks how the driver and damage mission nodes read and write their records across data
 * versions, how they handle hostile counts and string lengths, and which of them replicate when
 * fired. Each record test builds bytes with DumpBuilder, loads them through a MissionRig, and
 * inspects the node found under the first entity id, 0x10000. It then saves the node and compares
 * the result with a dump built for the newest layout, version 86. The replication test fires each
 * node in a DriverNodeRig with the server and Steam flags set, and records the packets that go
 * out.
 */
#include "engine/core/base/krClassId.h"
#include "engine/core/base/krMessageNameRegistry.h"
#include "game/missions/actions/krCreateAIDriver.h"
#include "game/missions/actions/krCreateHumanDriver.h"
#include "game/missions/actions/krDestroyAIDriver.h"
#include "game/missions/actions/krDestroyEntity.h"
#include "game/missions/actions/krHurtEntity.h"
#include "game/missions/actions/krPlayerCreationMessages.h"
#include "tests/game/missions/actions/krDriverNodesRig.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krSessionStandInRecorders.h"
#include "tools/mission/DriverMission.h"
#include "tools/mission/MissionWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>

namespace
{

using mission::DumpBuilder;

// The relay a record's first reference makes, its record the base block.
DumpBuilder& Relay(DumpBuilder& dump, int32_t index)
{
    return dump.NewObject(index, TestRelay::ClassId).BasePart(0);
}

TEST(krDriverNodeRecords, TheComputerNodeReadsEachDataVersionAndWritesTheWholeRecord)
{
    // One data version, and how many target links the reader should make from the reference bytes
    // that version's branch below writes.
    struct Case
    {
        int32_t version;
        size_t targets; // references read into the target links
    };
    // Version 2 reads one bare reference, and version 4 reads a single null reference that leaves
    // no link. From version 5 a count comes first: a count of 2 gives a relay plus a null
    // reference, and a count of 0 gives nothing.
    for (const Case c : {Case{2, 1}, Case{4, 0}, Case{5, 2}, Case{19, 0}, Case{20, 0}})
    {
        DumpBuilder dump;
        dump.Header(c.version, 1).NewObject(0, krCreateAIDriver::ClassId);
        if (c.version == 2)
        {
            Relay(dump, 1);
        }
        else if (c.version == 4)
        {
            dump.NullReference(1);
        }
        else if (c.version == 5)
        {
            Relay(dump.Int32(2), 1).NullReference(2);
        }
        else
        {
            dump.Int32(0);
        }
        MissionRig rig;
        // The rest of the record comes from AIDriverSettings for the same version. Loading must
        // give exactly one root before the node is looked at.
        ASSERT_EQ(rig.Load(mission::AIDriverSettings(dump, c.version).BasePart(0).Bytes()).size(), 1u)
            << c.version;
        ASSERT_NE(rig.Get<krCreateAIDriver>(0x10000), nullptr) << c.version;
        const auto& node = *rig.Get<krCreateAIDriver>(0x10000);
        ASSERT_EQ(node.targetLinks.size(), c.targets) << c.version;
        if (c.targets > 0)
        {
            // Only the first link is checked to resolve to the relay; for version 5 the second
            // link is the null reference.
            EXPECT_NE(rig.Get<TestRelay>(node.targetLinks[0]), nullptr);
        }
        EXPECT_EQ(node.weaponLevel, 2);
        EXPECT_EQ(node.spawnNearTarget + node.spawnRockets + node.hornOn + node.followPath, 4);
        EXPECT_EQ(node.firstPathNode.View(), u"Start");
        // Fields a version lacks keep their defaults. Before version 3 the three setting flags are
        // 0 and speed and acceleration stay 1000000 and 1. Weapon and boost control default to 1
        // each below version 7. Crush traffic is read from 20, the name from 8, and priority,
        // default 0.5, from 11.
        const bool settings = c.version >= 3;
        EXPECT_EQ(node.respawnNearTarget + node.lightsOn + node.nonAggressive, settings ? 3 : 0) << c.version;
        EXPECT_EQ(node.maxVelocity, settings ? 50.0f : 1000000.0f) << c.version;
        EXPECT_EQ(node.maxAcceleration, settings ? 0.5f : 1.0f) << c.version;
        EXPECT_TRUE(node.pathLinks.empty());
        EXPECT_EQ(node.weaponControl + node.boostControl, c.version >= 7 ? 0 : 2) << c.version;
        EXPECT_EQ(node.crushTraffic, c.version >= 20 ? 1 : 0) << c.version;
        EXPECT_EQ(node.driverName.View(), c.version >= 8 ? u"Bot" : u"") << c.version;
        EXPECT_EQ(node.priority, c.version >= 11 ? 0.25f : 0.5f) << c.version;
        // Only version 2 is written back: its single bare reference is now preceded by a count of
        // 1 in the version 86 layout.
        if (c.version != 2) continue;
        // Written again: counted targets and every field.
        DumpBuilder whole;
        Relay(whole.Header(86, 1).NewObject(0, krCreateAIDriver::ClassId).Int32(1), 1);
        // The saved order, in full: target count and relay, weapon level 2, the four flags, the
        // first path node, and the three setting flags still 0 from the version 2 read. Then come
        // speed 1000000 and acceleration 1, a path count of 0, weapon and boost control 1, crush
        // traffic 0, an empty name and priority 0.5.
        whole.Int32(2).Int8(1).Int8(1).Int8(1).Int8(1).String(u"Start").Int8(0).Int8(0).Int8(0);
        whole.Float(1000000.0f).Float(1.0f).Int32(0).Int8(1).Int8(1).Int8(0).String(u"").Float(0.5f);
        EXPECT_EQ(rig.Save({0x10000}), whole.BasePart(0).Bytes());
    }
}

TEST(krDriverNodeRecords, ThePlayerNodeReadsOneTwoOrCountedReferences)
{
    // Versions 1 and 9 give one link and versions 2 to 8 give two. Version 1 reads one reference,
    // 2 to 8 read exactly two with no count (here a null then a relay), and 9 reads a count first.
    for (int32_t version = 1; version <= 9; ++version)
    {
        DumpBuilder dump;
        dump.Header(version, 1).NewObject(0, krCreateHumanDriver::ClassId);
        if (version == 1)
            Relay(dump, 1);
        else if (version < 9)
            Relay(dump.NullReference(1), 2);
        else
            Relay(dump.Int32(1), 1);
        MissionRig rig;
        ASSERT_EQ(rig.Load(dump.BasePart(0).Bytes()).size(), 1u) << version;
        ASSERT_NE(rig.Get<krCreateHumanDriver>(0x10000), nullptr) << version;
        const auto& node = *rig.Get<krCreateHumanDriver>(0x10000);
        // A null reference is kept as a link of 0, so the two-reference versions give {0,
        // 0x10001}.
        const std::vector<int32_t> one = {0x10001}, two = {0, 0x10001};
        EXPECT_EQ(node.targetLinks, version == 1 || version == 9 ? one : two) << version;
        // Every version is saved with a count. A null slot is written back as a null reference, so
        // the relay keeps index 2.
        DumpBuilder whole;
        whole.Header(86, 1)
            .NewObject(0, krCreateHumanDriver::ClassId)
            .Int32(int32_t(node.targetLinks.size()));
        if (node.targetLinks.size() == 2) whole.NullReference(1);
        Relay(whole, node.targetLinks.size() == 2 ? 2 : 1);
        EXPECT_EQ(rig.Save({0x10000}), whole.BasePart(0).Bytes()) << version;
    }
}

TEST(krDriverNodeRecords, DefaultRecordsAndAHitOf12Point5)
{
    // A one-node dump is 27 bytes besides the record.
    const std::map<std::string, size_t> sizes = {{"AI driver", 62},
                                                 {"human driver", 24},
                                                 {"destroy AI driver", 21},
                                                 {"destroy entity", 20},
                                                 {"hurt entity", 40}};
    // Counts the listed kinds met in KindMissions; it must end equal to the table size, so a kind
    // missing there fails instead of going unchecked.
    size_t found = 0;
    for (const auto& [kind, bytes] : mission::KindMissions())
        if (const auto size = sizes.find(kind); size != sizes.end())
        {
            EXPECT_EQ(bytes.size(), 27 + size->second) << kind;
            ++found;
        }
    EXPECT_EQ(found, sizes.size());
    // The saved dump of a default AI driver node must contain these four bytes somewhere; the
    // search does not fix their offset.
    const uint8_t million[] = {0x00, 0x24, 0x74, 0x49};
    MissionRig defaults;
    krCreateAIDriver* made = defaults.Add<krCreateAIDriver>();
    const std::vector<uint8_t> saved = defaults.Save({made->GetEntityId()});
    EXPECT_NE(std::search(saved.begin(), saved.end(), std::begin(million), std::end(million)), saved.end());
    // A node made from nothing carries the same defaults the reader leaves for versions that lack
    // these fields.
    EXPECT_EQ(made->weaponControl + made->boostControl, 2);
    EXPECT_EQ(made->maxAcceleration, 1.0f);
    EXPECT_EQ(made->priority, 0.5f);

    MissionRig rig;
    krHurtEntity* hurt = rig.Add<krHurtEntity>();
    hurt->damageType = krHurtEntity::kHitDamage;
    hurt->damage = 12.5f;
    const std::vector<uint8_t> bytes = rig.Save({hurt->GetEntityId()});
    // The hurt record holds an Int32 0, a null reference, the damage type kHitDamage written as 3,
    // and the damage 12.5.
    EXPECT_EQ(bytes, DumpBuilder()
                         .Header(86, 1)
                         .NewObject(0, krHurtEntity::ClassId)
                         .Int32(0)
                         .NullReference(1)
                         .Int32(3)
                         .Float(12.5f)
                         .BasePart(0)
                         .Bytes());
    // Pins four raw bytes at offsets 43 to 46 to a fixed pattern, so a change of layout or byte
    // order fails here even when reading back still agrees.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 43, bytes.begin() + 47),
              (std::vector<uint8_t>{0x00, 0x00, 0x48, 0x41}));
    MissionRig reader;
    ASSERT_EQ(reader.Load(bytes).size(), 1u);
    EXPECT_EQ(reader.Get<krHurtEntity>(0x10000)->damageType, 3);
    EXPECT_EQ(reader.Get<krHurtEntity>(0x10000)->damage, 12.5f);

    // Only keepCar is set on a destroy AI driver node, and it must survive a save and a load.
    MissionRig keeper;
    keeper.Add<krDestroyAIDriver>()->keepCar = 1;
    MissionRig kept;
    ASSERT_EQ(kept.Load(keeper.Save({0x10000})).size(), 1u);
    EXPECT_EQ(kept.Get<krDestroyAIDriver>(0x10000)->keepCar, 1);
}

TEST(krDriverNodeRecords, HostileCountsAndStringsEndTheReadWithNothingLeft)
{
    // Builds a whole version 86 AI driver record with three values left open: the target count,
    // the length claimed for the first path node's string, and the path count.
    const auto computer = [](int32_t targets, int32_t nameLength, int32_t paths)
    {
        DumpBuilder dump;
        dump.Header(86, 1).NewObject(0, krCreateAIDriver::ClassId).Int32(targets);
        dump.Int32(2).Int8(1).Int8(1).Int8(1).Int8(1).StringLength(nameLength, "Start");
        dump.Int8(1).Int8(1).Int8(1).Float(50.0f).Float(0.5f).Int32(paths);
        return dump.Int8(0).Int8(0).Int8(1).String(u"Bot").Float(0.25f).BasePart(0).Bytes();
    };
    const auto player = [](int32_t count)
    {
        return DumpBuilder()
            .Header(86, 1)
            .NewObject(0, krCreateHumanDriver::ClassId)
            .Int32(count)
            .BasePart(0)
            .Bytes();
    };
    const struct
    {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"target count -1", computer(-1, 5, 0)},
        {"target count 0xFFFFFFFF", computer(int32_t(0xFFFFFFFF), 5, 0)},
        {"path count -1", computer(0, 5, -1)},
        {"path count 0xFFFFFFFF", computer(0, 5, int32_t(0xFFFFFFFF))},
        {"first path node past the end", computer(0, 1000, 0)},
        {"player count -1", player(-1)},
        {"player count 0xFFFFFFFF", player(int32_t(0xFFFFFFFF))},
    };
    // Each bad dump must fail as a whole, so no half-read node is kept. The load returns nothing,
    // one reading error names the script, and no entity is left in the scene.
    for (const auto& c : cases)
    {
        MissionRig rig;
        ConsoleCapture console;
        EXPECT_TRUE(rig.Load(c.bytes).empty()) << c.name;
        EXPECT_EQ(console.Count(u"Reading error in Scripts\\Test.krScript"), 1) << c.name;
        EXPECT_EQ(rig.scene.GetEntityCount(), 0) << c.name;
    }
    // The same builders, given counts of 0 and the true string length, load and save byte for
    // byte. This shows that only the altered value makes the cases above fail.
    for (const std::vector<uint8_t>& whole : {computer(0, 5, 0), player(0)})
    {
        MissionRig rig;
        EXPECT_EQ(rig.Load(whole).size(), 1u);
        EXPECT_EQ(rig.Save({0x10000}), whole);
    }
}

TEST(krDriverNodeRecords, TheDriverMissionReadsBack)
{
    MissionRig rig;
    const std::vector<int32_t> roots = rig.Load(mission::DriverMission());
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(rig.Save(roots), mission::DriverMission());
    // Counts each of the five classes once if any node has it, not how many nodes share it.
    size_t kinds = 0;
    std::vector<krMessageReceiver*> all;
    rig.scene.GetEntitiesHandling(all, 0);
    for (const int32_t classId :
         {krCreateAIDriver::ClassId, krCreateHumanDriver::ClassId, krDestroyAIDriver::ClassId,
          krDestroyEntity::ClassId, krHurtEntity::ClassId})
        kinds += size_t(std::any_of(all.begin(), all.end(),
                                    [classId](krMessageReceiver* entity)
                                    { return entity->GetClassId() == classId; }));
    EXPECT_EQ(kinds, 5u);
}

TEST(krDriverNodes, TheComputerAndDestroyNodesReplicateThePlayerAndHurtNodesDoNot)
{
    const struct
    {
        const char* name;
        std::function<krTrigger*(DriverNodeRig&)> make;
        bool replicates;
    } cases[] = {
        {"AI driver", [](DriverNodeRig& rig) { return rig.Add<krCreateAIDriver>(); }, true},
        {"human driver", [](DriverNodeRig& rig) { return rig.Add<krCreateHumanDriver>(); }, false},
        {"destroy AI driver", [](DriverNodeRig& rig) { return rig.Add<krDestroyAIDriver>(); }, true},
        {"destroy entity", [](DriverNodeRig& rig) { return rig.Add<krDestroyEntity>(); }, true},
        {"hurt entity", [](DriverNodeRig& rig) { return rig.Add<krHurtEntity>(); }, false},
    };
    for (const auto& c : cases)
    {
        DriverNodeRig rig;
        // Both flags are set, so a node that replicates sends its packet to the recorder.
        rig.game.server = rig.game.steam = true;
        krTrigger* node = c.make(rig);
        SteamSendRecorder steam;
        rig.Fire(*node, 0x0A0B0C0D);
        ASSERT_EQ(steam.packets.size(), c.replicates ? 1u : 0u) << c.name;
        if (!c.replicates) continue;
        EXPECT_EQ(steam.packets[0].target, node->GetEntityId()) << c.name;
        EXPECT_EQ(steam.packets[0].messageId, krTriggerMessage::ClassId) << c.name;
        // The instigator 0x0A0B0C0D goes out as the payload, lowest byte first.
        EXPECT_EQ(steam.packets[0].payload, (std::vector<uint8_t>{0x0D, 0x0C, 0x0B, 0x0A})) << c.name;
    }
}

TEST(krPlayerCreationMessages, ThreeDistinctNamesThatNothingHandles)
{
    // Each id is checked against the id computed from, or the name stored for, its class.
    const int32_t ids[] = {krCreatePlayer::ClassId, krCreateCharacter::ClassId, krCreateCharacterAI::ClassId};
    EXPECT_EQ(ids[0], ComputeClassId("krCreatePlayer"));
    EXPECT_EQ(krCreateCharacter::ClassName().View(), u"krCreateCharacter");
    EXPECT_EQ(ids[2], ComputeClassId("krCreateCharacterAI"));
    EXPECT_NE(ids[0], ids[1]);
    EXPECT_NE(ids[0], ids[2]);
    EXPECT_NE(ids[1], ids[2]);

    // Nothing may answer these ids. No trigger class row uses one, and none of these handles one
    // or answers it: a product of each trigger factory, a bare car, both driver kinds and an
    // ownerless camera.
    DriverNodeRig rig;
    std::vector<std::unique_ptr<krMessageReceiver>> receivers;
    for (const krSerializeFactory* factory : GetTriggerFactories())
        receivers.emplace_back(factory->Create());
    receivers.emplace_back(NewBareCar(rig.game));
    receivers.emplace_back(std::make_unique<krAIDriver>(rig.game));
    receivers.emplace_back(std::make_unique<krHumanDriver>(rig.game));
    receivers.emplace_back(std::make_unique<krEntityCamera>(nullptr));
    for (const int32_t id : ids)
    {
        for (const krTriggerClassRow& row : GetTriggerClassRows())
            EXPECT_NE(row.classId, id) << row.name;
        for (const auto& receiver : receivers)
        {
            EXPECT_EQ(receiver->HandlesMessage(id), 0) << receiver->GetClassName().ToUtf8();
            EXPECT_EQ(receiver->HandleMessage(id, nullptr, 0, 0, 0), 0) << receiver->GetClassName().ToUtf8();
        }
        // No name is registered for any of the three, so the lookup comes back empty.
        const krString entered = FindMessageName(id);
        EXPECT_TRUE(entered.IsEmpty()) << entered.ToUtf8();
    }
}

} // namespace
