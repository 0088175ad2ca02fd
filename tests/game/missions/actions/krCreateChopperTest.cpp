/*
 * Tests the helicopter-creating mission node: its identity and defaults, the record it reads for
 * each data version and writes at the current one, and what each firing places in the scene and
 * passes on. It also covers the pre-cached helicopter kept outside the scene and what happens when
 * no helicopter type file exists. ChopperTypes fills an in-memory file system with a type.
 * ChopperRig derives from it and from MissionRig, links the node to a relay and names that type.
 * Fire and Targets send the trigger and target messages the way another node would.
 */
#include "game/missions/actions/krCreateChopper.h"
#include "engine/core/base/krClassId.h"
#include "game/helicopter/krChopper.h"
#include "game/helicopter/krChopperDefinition.h"
#include "tests/game/missions/krMissionTestKinds.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krTestFileSystem.h"
#include "tools/mission/DumpBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{

// One helicopter type, "Heli", a bare entry of "Choppers\".
struct ChopperTypes
{
    explicit ChopperTypes(bool any = true)
    {
        // The chopper list is cleared here and again in the destructor, so definitions loaded in
        // one test never answer a lookup in the next.
        ClearChopperList();
        // With any false no type file exists, which is how the missing-type test gets its "Cannot
        // find" lines.
        if (any) files.Put(u"Choppers\\Heli", "");
    }
    ~ChopperTypes() { ClearChopperList(); }
    MemoryFileSystem files;
};

// ChopperTypes is listed first, so its files exist before MissionRig is built, and its list is
// cleared only after MissionRig and its entities are gone.
struct ChopperRig : ChopperTypes, MissionRig
{
    explicit ChopperRig(bool anyType = true) : ChopperTypes(anyType)
    {
        node = Add<krCreateChopper>();
        relay = Add<TestRelay>();
        // The single link lets the tests check what the relay hears after each firing.
        node->links = {relay->GetEntityId()};
        node->spawn.type = krString(u"Heli");
    }
    void Fire()
    {
        // The relay never hears 77: the firing tests show it receives the node's own id instead.
        int32_t instigator = 77;
        krSendMessage<krTriggerMessage>(*node, instigator);
    }
    krTriggerTargets Targets()
    {
        // Sent with an empty list, so the answer holds only what the node itself adds or keeps.
        krTriggerTargets answer;
        krSendMessage<krGetTriggerTarget>(*node, answer);
        return answer;
    }
    krCreateChopper* node;
    TestRelay* relay;
};

TEST(krCreateChopper, AnswersItsOwnIdentityAndIsACreationNode)
{
    ChopperRig rig;
    EXPECT_EQ(rig.node->GetClassName().View(), u"krCreateChopper");
    EXPECT_EQ(rig.node->GetClassId(), ComputeClassId("krCreateChopper"));
    EXPECT_TRUE(rig.node->IsKindOf(krCreateEntityBase::ClassId));
    EXPECT_TRUE(rig.node->IsKindOf(krTrigger::ClassId));
    // A w of 1 with the other components at their defaults is the identity rotation.
    EXPECT_EQ(rig.node->spawn.orientation.w, 1.0f);
    // What neither a file nor the editor has set yet.
    const krCreateChopper fresh;
    EXPECT_EQ(fresh.spawn.hp, 1000.0f);
    EXPECT_EQ(fresh.spawn.maxHp, 1000.0f);
    EXPECT_EQ(fresh.spawn.ammo, (std::array<int32_t, 3>{}));
    EXPECT_EQ(fresh.spawn.reserved0, 0);
    EXPECT_EQ(fresh.spawn.reserved1, 0);
}

TEST(krCreateChopper, EachDataVersionHoldsItsLength)
{
    struct Case
    {
        int32_t version;
        size_t length; // without the type name
    };
    // Lengths group by version: 86, 65 and 55 hold 64 bytes, 62 and 60 hold 48, and 45 holds 60.
    for (const Case c : {Case{86, 64}, Case{65, 64}, Case{62, 48}, Case{60, 48}, Case{55, 64}, Case{45, 60}})
    {
        mission::DumpBuilder dump;
        dump.Header(c.version, 1).NewObject(0, krCreateChopper::ClassId);
        const size_t start = dump.Bytes().size();
        // The 4 extra bytes belong to the type name, which the case lengths leave out.
        EXPECT_EQ(mission::ChopperRecord(dump, c.version).Bytes().size() - start, c.length + 4) << c.version;
        // A relay object follows the record, and the node's one link finds it only if the reader
        // stopped exactly at the record's end. Reading too few or too many bytes therefore shows
        // up as a missing relay.
        dump.BasePart(1).NewObject(1, TestRelay::ClassId).BasePart(0);
        MissionRig rig;
        const std::vector<int32_t> roots = rig.Load(dump.Bytes());
        auto* node = rig.Get<krCreateChopper>(roots.at(0));
        ASSERT_NE(node, nullptr) << c.version;
        ASSERT_EQ(node->links.size(), 1u);
        EXPECT_NE(rig.Get<TestRelay>(node->links[0]), nullptr) << "read exactly its bytes: " << c.version;
    }
}

TEST(krCreateChopper, EachFiringPlacesAHelicopterEvenDisabledAndPassesItsOwnId)
{
    ChopperRig rig;
    rig.Fire();
    // Disabling between firings shows that enabled does not stop the node placing helicopters.
    rig.node->enabled = 0;
    rig.Fire();
    rig.Fire();
    ASSERT_EQ(rig.node->created.size(), 3u);
    for (const int32_t id : rig.node->created)
    {
        auto* chopper = rig.Get<krChopper>(id);
        ASSERT_NE(chopper, nullptr);
        EXPECT_EQ(chopper->gameLayer, &rig.game);
        EXPECT_EQ(chopper->definition->name.View(), u"Heli");
    }
    // Three firings give three relays, each carrying the node's own id.
    EXPECT_EQ(rig.relay->heard, (std::vector<int32_t>(3, rig.node->GetEntityId())));
    EXPECT_EQ(rig.Targets(), rig.node->created);

    const std::vector<int32_t> made = rig.node->created;
    // The middle helicopter is deleted directly; the next target question prunes it from created,
    // leaving two.
    rig.scene.DeleteEntityById(made[1], false);
    EXPECT_EQ(rig.Targets(), (krTriggerTargets{made[0], made[2]}));
    EXPECT_EQ(rig.node->created.size(), 2u);

    // Destroying the node takes its helicopters along.
    const int32_t nodeId = rig.node->GetEntityId();
    uint8_t unused = 0;
    // Unlike the plain DeleteEntity in the outliving test, krTriggerDestroy also deletes the
    // helicopters still in created.
    krSendMessage<krTriggerDestroy>(*rig.node, unused);
    EXPECT_EQ(rig.scene.GetEntity(nodeId), nullptr);
    EXPECT_EQ(rig.scene.GetEntity(made[0]), nullptr);
    EXPECT_EQ(rig.scene.GetEntity(made[2]), nullptr);
}

TEST(krCreateChopper, ThePreCacheKeepsOneHelicopterOutsideTheScene)
{
    ChopperRig rig;
    // The count is taken first, so the check after two pre-caches shows neither copy entered the
    // scene.
    const int32_t entities = rig.scene.GetEntityCount();
    uint8_t unused = 0;
    krSendMessage<krTriggerPreCache>(*rig.node, unused);
    ASSERT_NE(rig.node->precached, nullptr);
    // Its owner scene is null: only the node's precached pointer holds it.
    const krChopper* first = rig.node->precached.get();
    EXPECT_EQ(first->GetOwnerScene(), nullptr);
    // A second pre-cache replaces the first helicopter (no leak under ASan).
    krSendMessage<krTriggerPreCache>(*rig.node, unused);
    EXPECT_EQ(rig.scene.GetEntityCount(), entities);
    EXPECT_TRUE(rig.node->created.empty());
    // The editor's drawing answers and draws nothing.
    krTriggerRenderData pass{};
    // The render handler answers 1 even though it draws nothing.
    EXPECT_EQ(krSendMessage<krTriggerRender>(*rig.node, pass), 1);
}

TEST(krCreateChopper, AHelicopterOutlivesItsNodeAndKeepsNoHoldOnItsRecord)
{
    ChopperRig rig;
    // Position and maxHp differ from every default, so the checks below pass only on values that
    // came from this node.
    rig.node->spawn.position = {1.0f, 2.0f, 3.0f, 0.0f};
    rig.node->spawn.maxHp = 40.0f;
    rig.Fire();
    const int32_t id = rig.node->created.at(0);
    // A plain deletion of the node, not the destroy message, so the helicopter stays in the scene.
    rig.scene.DeleteEntity(rig.node, false);
    auto* chopper = rig.Get<krChopper>(id);
    ASSERT_NE(chopper, nullptr);
    EXPECT_EQ(chopper->position.y, 2.0f);
    // Health matches maxHp's 40, while hp is still at its 1000 default.
    EXPECT_EQ(chopper->health, 40.0f);
}

TEST(krCreateChopper, WithoutAnyHelicopterTypeTheFiringGoesOnWithoutOne)
{
    ChopperRig rig(false);
    ConsoleCapture console;
    rig.Fire();
    uint8_t unused = 0;
    krSendMessage<krTriggerPreCache>(*rig.node, unused);
    EXPECT_TRUE(rig.node->created.empty());
    EXPECT_EQ(rig.node->precached, nullptr);
    // The firing still relays once, although nothing was placed.
    EXPECT_EQ(rig.relay->heard, (std::vector<int32_t>{rig.node->GetEntityId()}));
    // One line comes from the firing and one from the pre-cache.
    EXPECT_EQ(console.Count(u"Cannot find Choppers\\Heli"), 2);
}

TEST(krCreateChopper, TheRecordIsWrittenInItsDumpOrder)
{
    ChopperRig rig;
    // Each field gets a value unlike the others, so its place in the written bytes can be told
    // apart.
    krChopperSpawnInfo& spawn = rig.node->spawn;
    spawn.hp = 10.0f;
    spawn.maxHp = 100.0f;
    spawn.position = {10.0f, 20.0f, 30.0f, 0.0f};
    spawn.orientation = {0.0f, 0.0f, 0.0f, 1.0f};
    spawn.ammo = {0, 5, 3};
    // Links are cleared so the saved node refers to no other object.
    rig.node->links.clear();
    const std::vector<uint8_t> dump = rig.Save({rig.node->GetEntityId()});
    const std::vector<uint8_t> record = {
        0x04, 0x00, 0x00, 0x00, 0x48, 0x65, 0x6C, 0x69, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x20, 0x41, 0x00,
        0x00, 0xC8, 0x42, 0x00, 0x00, 0x20, 0x41, 0x00, 0x00, 0xA0, 0x41, 0x00, 0x00, 0xF0, 0x41, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80,
        0x3F, 0x00, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    // Checking the literal's own size makes a mistyped table fail here rather than as a search
    // miss.
    ASSERT_EQ(record.size(), 68u);
    // The record may sit anywhere in the dump, so the header and base part around it do not affect
    // the check.
    EXPECT_NE(std::search(dump.begin(), dump.end(), record.begin(), record.end()), dump.end());
}

TEST(krCreateChopper, AStringCountBeyondTheDumpReadsNoHelicopterRecord)
{
    // Every count claims more than the four characters actually written: the largest int32, a
    // negative value, and 100.
    for (const int32_t count : {0x7FFFFFFF, -1, 100})
    {
        mission::DumpBuilder dump;
        dump.Header(86, 1).NewObject(0, krCreateChopper::ClassId).Int32(count).Raw("Heli");
        MissionRig rig;
        ConsoleCapture console;
        const std::vector<int32_t> roots = rig.Load(dump.Bytes());
        // Any of three outcomes passes: no root, no node, or a node whose type stayed empty. Only
        // a node holding a non-empty type fails.
        EXPECT_TRUE(roots.empty() || rig.Get<krCreateChopper>(roots[0]) == nullptr ||
                    rig.Get<krCreateChopper>(roots[0])->spawn.type.IsEmpty())
            << count;
    }
}

TEST(krCreateChopper, ReadsTheFieldsItsVersionHolds)
{
    struct Case
    {
        int32_t version;
        bool ammunition, reservedB;
    };
    // Version 62 holds no ammunition, versions 50 and 45 hold no reserved1, and the other versions
    // hold both.
    for (const Case c :
         {Case{62, false, false}, Case{55, true, true}, Case{70, true, true}, Case{50, true, false},
          Case{65, true, true}, Case{45, true, false}, Case{86, true, true}})
    {
        mission::DumpBuilder dump;
        mission::ChopperRecord(dump.Header(c.version, 1).NewObject(0, krCreateChopper::ClassId), c.version)
            .BasePart(0);
        MissionRig rig;
        const std::vector<int32_t> roots = rig.Load(dump.Bytes());
        auto* node = rig.Get<krCreateChopper>(roots.at(0));
        ASSERT_NE(node, nullptr) << c.version;
        const krChopperSpawnInfo& spawn = node->spawn;
        EXPECT_EQ(spawn.type.View(), u"Heli");
        EXPECT_EQ(spawn.reserved0, 7);
        EXPECT_EQ(spawn.hp, 500.0f);
        EXPECT_EQ(spawn.maxHp, 1000.0f);
        EXPECT_EQ(spawn.position.y, 2.0f);
        EXPECT_EQ(spawn.orientation.w, 1.0f);
        // A field the version lacks keeps the node's default: zero ammunition or a reserved1 of 0.
        EXPECT_EQ(spawn.ammo, (c.ammunition ? std::array<int32_t, 3>{10, 20, 30} : std::array<int32_t, 3>{}))
            << c.version;
        EXPECT_EQ(spawn.reserved1, c.reservedB ? 9 : 0) << c.version;
        // The writer writes every field, at the current version.
        if (c.version == 86)
        {
            // Only at 86 does the save match byte for byte, because the writer always writes the
            // current version with every field.
            EXPECT_EQ(rig.Save(roots), dump.Bytes());
        }
    }
}

} // namespace
