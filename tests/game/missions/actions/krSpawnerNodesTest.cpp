/*
 * Checks the traffic and pedestrian spawner nodes. It covers the bytes their default blocks save
 * as, a full round trip through a MissionRig save and load, the older version-69 traffic block,
 * and that truncated or absurd dumps end in one reading error and an empty scene. Further tests
 * relay kill messages through the traffic spawner's listener list and check which of its messages
 * it answers. Others drive the pedestrian spawner's update with StandingPedestrian entities placed
 * around the first camera, counting deletions through a static counter that each PedestrianRig
 * resets.
 */
#include "engine/core/scene/krPhaseMessages.h"
#include "game/base/messages/krTriggerTargetQuery.h"
#include "game/missions/actions/krSpawnPedestrians.h"
#include "game/missions/actions/krSpawnTraffic.h"
#include "game/missions/actions/krSpawnedPedestrian.h"
#include "game/missions/actions/krSpawnerMessages.h"
#include "tests/game/missions/actions/krDriverNodesRig.h"
#include "tests/support/krConsoleTestSink.h"
#include "tools/mission/DumpBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace
{

using mission::DumpBuilder;

// Reads two hex digits at a time and skips a space found where a pair would start. A lone trailing
// digit is dropped because the loop needs i + 1 inside the view, so "0A B" yields only 0x0A.
std::vector<uint8_t> SpawnerHex(std::string_view hex)
{
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i + 1 < hex.size();)
    {
        if (hex[i] == ' ')
        {
            ++i;
            continue;
        }
        bytes.push_back(uint8_t(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
        i += 2;
    }
    return bytes;
}

// Whether the block, followed by an empty base block, is in the dump.
bool HoldsSpawnerBlock(const std::vector<uint8_t>& dump, std::vector<uint8_t> block)
{
    // The block is taken by value, so appending the twenty zero bytes leaves the caller's vector
    // unchanged. std::search then needs block and zeros as one contiguous run anywhere in the
    // dump, not at a fixed offset.
    block.insert(block.end(), 20, 0);
    return std::search(dump.begin(), dump.end(), block.begin(), block.end()) != dump.end();
}

TEST(krSpawnerNodes, DefaultBlocksAsTheEditorWritesThem)
{
    MissionRig rig;
    const int32_t traffic = rig.Add<krSpawnTraffic>()->GetEntityId();
    const int32_t people = rig.Add<krSpawnPedestrians>()->GetEntityId();
    // Each expected block is matched anywhere in the save, so the header and object framing before
    // it play no part in the check.
    EXPECT_TRUE(HoldsSpawnerBlock(
        rig.Save({traffic}), SpawnerHex("00000000 0080BB44 00007A44 0000FA44 40000000 00000000 010101")));
    // With the second Save argument set, the same traffic block is expected with the bytes of
    // every four-byte group in reverse order, while the three trailing single bytes stay as they
    // are.
    EXPECT_TRUE(
        HoldsSpawnerBlock(rig.Save({traffic}, true),
                          SpawnerHex("00000000 44BB8000 447A0000 44FA0000 00000040 00000000 010101")));
    // The pedestrian block ends in two single bytes where the traffic block has three.
    EXPECT_TRUE(HoldsSpawnerBlock(rig.Save({people}),
                                  SpawnerHex("00000000 00803B45 00007A44 00C05A45 40000000 00000000 0101")));
}

TEST(krSpawnerNodes, ARoundTripKeepsEveryParameter)
{
    MissionRig rig;
    krSpawnTraffic* traffic = rig.Add<krSpawnTraffic>();
    krSpawnPedestrians* people = rig.Add<krSpawnPedestrians>();
    TestRelay* referenced = rig.Add<TestRelay>();
    // The aggregate order is references, spawnIn, spawnOut, removeDistance, count, type,
    // fullStart, instantEmpty, as the checks below read them back. lights is set apart because it
    // belongs only to the traffic node.
    traffic->parameters = {{referenced->GetEntityId()}, 10.5f, 20.25f, 30.0f, 7, 2, 0, 1};
    traffic->lights = 0;
    people->parameters = {{}, 1.0f, 2.0f, 3.0f, -4, 5, 1, 0};
    {
        MissionRig other;
        const std::vector<int32_t> roots =
            other.Load(rig.Save({traffic->GetEntityId(), people->GetEntityId()}));
        ASSERT_EQ(roots.size(), 2u);
        auto* readTraffic = dynamic_cast<krSpawnTraffic*>(other.scene.GetEntity(roots[0]));
        auto* readPeople = dynamic_cast<krSpawnPedestrians*>(other.scene.GetEntity(roots[1]));
        ASSERT_TRUE(readTraffic && readPeople);
        const krSpawnerParameters& t = readTraffic->parameters;
        EXPECT_EQ(t.references.size(), 1u);
        // The reference is only checked to resolve to some entity in the new scene, not to keep
        // its old id.
        EXPECT_NE(other.scene.GetEntity(t.references.at(0)), nullptr);
        EXPECT_EQ(std::vector<float>({t.spawnIn, t.spawnOut, t.removeDistance}),
                  std::vector<float>({10.5f, 20.25f, 30.0f}))
            << "an editor round trip keeps the mission's distances";
        EXPECT_EQ(std::vector<int32_t>({t.count, t.type, t.fullStart, t.instantEmpty, readTraffic->lights}),
                  std::vector<int32_t>({7, 2, 0, 1, 0}));
        const krSpawnerParameters& p = readPeople->parameters;
        EXPECT_EQ(std::vector<float>({p.spawnIn, p.spawnOut, p.removeDistance}),
                  std::vector<float>({1.0f, 2.0f, 3.0f}));
        // A count of -4 is expected back unchanged, so the pedestrian count passes save and load
        // without clamping.
        EXPECT_EQ(std::vector<int32_t>({p.count, p.type, p.fullStart, p.instantEmpty}),
                  std::vector<int32_t>({-4, 5, 1, 0}));
    }
}

TEST(krSpawnerNodes, AVersion69TrafficBlockHasNoLightsByte)
{
    DumpBuilder dump;
    // The dump uses a version-69 header. After the object's leading count of 0 it holds three
    // floats, two ints, two single bytes and the base part, with no lights byte between them.
    dump.Header(69, 1).NewObject(0, krSpawnTraffic::ClassId).Int32(0);
    dump.Float(1.0f).Float(2.0f).Float(3.0f).Int32(9).Int32(1).Int8(0).Int8(0).BasePart(0);
    MissionRig rig;
    ConsoleCapture console;
    const std::vector<int32_t> roots = rig.Load(dump.Bytes());
    ASSERT_EQ(roots.size(), 1u);
    auto* node = dynamic_cast<krSpawnTraffic*>(rig.scene.GetEntity(roots[0]));
    ASSERT_NE(node, nullptr);
    // With no lights byte to read, lights takes 1. The later fields still line up (count reads 9)
    // and no reading error is printed, so the older layout is recognised rather than misread.
    EXPECT_EQ(node->lights, 1);
    EXPECT_EQ(node->parameters.count, 9);
    EXPECT_EQ(node->parameters.instantEmpty, 0);
    EXPECT_EQ(console.Count(u"Reading error"), 0);
}

TEST(krSpawnerNodes, HostileDumpsGiveOneReadingErrorAndNoObject)
{
    MissionRig rig;
    krSpawnTraffic* traffic = rig.Add<krSpawnTraffic>();
    traffic->parameters.references = {rig.Add<TestRelay>()->GetEntityId()};
    const int32_t people = rig.Add<krSpawnPedestrians>()->GetEntityId();
    std::vector<std::vector<uint8_t>> hostile;
    for (const int32_t root : {traffic->GetEntityId(), people})
    {
        // Each root is saved alone, and the traffic save also carries the relay it references, so
        // some cuts land inside that second object.
        const std::vector<uint8_t> whole = rig.Save({root});
        // Cut inside each field of the block and the base block behind it.
        for (size_t end = 24; end < whole.size(); end += 3)
            hostile.push_back(mission::Cut(whole, end));
    }
    // These are version-86 dumps for both classes whose leading count is -1 or 0x7FFFFFFF, the
    // largest int32. The bytes after the count are identical for either class.
    for (const int32_t count : {-1, 0x7FFFFFFF})
        for (const int32_t classId : {krSpawnTraffic::ClassId, krSpawnPedestrians::ClassId})
        {
            DumpBuilder dump;
            dump.Header(86, 1).NewObject(0, classId).Int32(count).Float(1.0f).Float(2.0f).Float(3.0f);
            dump.Int32(1).Int32(2).Int8(1).Int8(1).Int8(1).BasePart(0);
            hostile.push_back(dump.Bytes());
        }
    for (const std::vector<uint8_t>& bytes : hostile)
    {
        MissionRig other;
        ConsoleCapture console;
        // Every hostile input must leave Load with no roots, the scene with no entity at all (not
        // even a partly read relay), and exactly one "Reading error" on the console. The dump size
        // is streamed to tell which case failed.
        EXPECT_TRUE(other.Load(bytes).empty()) << bytes.size();
        EXPECT_EQ(other.scene.GetEntityCount(), 0) << bytes.size();
        EXPECT_EQ(console.Count(u"Reading error"), 1) << bytes.size();
    }
}

// Notes the kills it hears.
class KillNote : public krMessageReceiver
{
    KR_CLASS(KillNote, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<KillNote>& messages)
    {
        messages.Handle<krEntityKilled, &KillNote::OnKilled>();
    }
    // order must point at a live vector before any kill reaches the note. All notes in a test
    // share one, so its contents show the order in which they heard.
    std::vector<int32_t>* order = nullptr;
    // Only the most recent kill is kept.
    krEntityKilledData heard;

private:
    void OnKilled(const krEntityKilledData& kill)
    {
        heard = kill;
        order->push_back(GetEntityId());
    }
};

// Sends an add or a remove listener message carrying the id; whether duplicates or unknown ids
// change the list is left to the receiving node.
void Listen(krMessageReceiver& node, int32_t id, bool add = true)
{
    krEntityIdData listener{id};
    if (add)
        krSendMessage<krAddEntityListener>(node, listener);
    else
        krSendMessage<krDelEntityListener>(node, listener);
}

TEST(krSpawnerNodes, TheTrafficSpawnerRelaysKillsToItsListenersInOrder)
{
    DriverNodeRig rig;
    std::vector<int32_t> order;
    KillNote* first = rig.Add<KillNote>();
    KillNote* gone = rig.Add<KillNote>();
    KillNote* third = rig.Add<KillNote>();
    for (KillNote* note : {first, gone, third})
        note->order = &order;
    krSpawnTraffic* node = rig.Add<krSpawnTraffic>();
    krEntityKilledData kill{3, 4};
    // Even with an empty listener list the kill counts as handled and the send returns 1.
    EXPECT_EQ(krSendMessage<krEntityKilled>(*node, kill), 1) << "no listeners yet";

    // first is added twice, and the size check below expects the second add to be ignored.
    for (KillNote* note : {first, first, gone, third})
        Listen(*node, note->GetEntityId());
    EXPECT_EQ(node->listeners.size(), 3u) << "an id is listed once";
    const int32_t goneId = gone->GetEntityId();
    // gone leaves the scene, but its id stays in the listener list. The relay must skip it without
    // error, deliver to first and third in insertion order, and keep the id listed.
    rig.scene.DeleteEntity(gone, true);
    krSendMessage<krEntityKilled>(*node, kill);
    EXPECT_EQ(order, (std::vector<int32_t>{first->GetEntityId(), third->GetEntityId()}));
    EXPECT_EQ(third->heard.killer, 3);
    EXPECT_EQ(third->heard.killed, 4);
    EXPECT_EQ(node->listeners.size(), 3u) << "a missing listener stays listed";

    // A record shorter than two ids is not relayed.
    uint8_t shortKill[4] = {};
    order.clear();
    // Four bytes hold one id where two are needed, so the record is handled without reaching any
    // listener.
    node->HandleMessage(krEntityKilled::ClassId, shortKill, 4, 0, 0);
    EXPECT_TRUE(order.empty());

    Listen(*node, first->GetEntityId(), false);
    // 0x7777 names no listener, so removing it changes nothing. Removing first leaves goneId and
    // third in their original order.
    Listen(*node, 0x7777, false);
    EXPECT_EQ(node->listeners, (std::vector<int32_t>{goneId, third->GetEntityId()}));
}

TEST(krSpawnerNodes, TwoSpawnersListeningToEachOtherRelayOnce)
{
    DriverNodeRig rig;
    std::vector<int32_t> order;
    KillNote* note = rig.Add<KillNote>();
    note->order = &order;
    krSpawnTraffic* a = rig.Add<krSpawnTraffic>();
    krSpawnTraffic* b = rig.Add<krSpawnTraffic>();
    // a and b list each other, so a kill sent to a reaches b, which would hand it back to a. The
    // note must hear it exactly once, so the relay has to stop at the cycle instead of looping or
    // repeating.
    Listen(*a, b->GetEntityId());
    Listen(*b, a->GetEntityId());
    Listen(*b, note->GetEntityId());
    krEntityKilledData kill{1, 2};
    krSendMessage<krEntityKilled>(*a, kill);
    EXPECT_EQ(order.size(), 1u);
}

TEST(krSpawnerNodes, TheTrafficSpawnerAnswersItsIgnoredMessagesAndPassesFiringOn)
{
    DriverNodeRig rig;
    krSpawnTraffic* node = rig.Add<krSpawnTraffic>();
    // Each id is sent with null data and zero length and must still be answered with 1. krNewPed,
    // checked next, returns 0 because the traffic node leaves it unhandled.
    for (const int32_t id :
         {krTrafficCarPool::ClassId, krAddCarMessage::ClassId, krDelCarMessage::ClassId,
          krRemoteAddCarMessage::ClassId, krAddParked::ClassId, krDelParked::ClassId, krUpdate::ClassId,
          krTriggerPreCache::ClassId, krGetTriggerTarget::ClassId, krCollisionCull::ClassId})
        EXPECT_EQ(node->HandleMessage(id, nullptr, 0, 0, 0), 1) << id;
    EXPECT_EQ(node->HandleMessage(krNewPed::ClassId, nullptr, 0, 0, 0), 0);
    TestRelay* relay = rig.Add<TestRelay>();
    node->links = {relay->GetEntityId()};
    // Firing passes on to every link with the node's own id as the instigator the relay records.
    rig.Fire(*node, 9);
    EXPECT_EQ(relay->heard, std::vector<int32_t>{node->GetEntityId()});
}

TEST(krSpawnerNodes, ClassIdsOfTheSpawnersAndTheirMessages)
{
    // Both spawner ids are compared as exact 32-bit values.
    EXPECT_EQ(uint32_t(krSpawnTraffic::ClassId), 0x5D5EEC07u);
    EXPECT_EQ(uint32_t(krSpawnPedestrians::ClassId), 0x7216D622u);
    const uint32_t ids[] = {0x0980D39B, 0x34176F7F, 0x5968AB04, 0x72952BCE,
                            0x4F608E40, 0x50B90C4B, 0x30593536};
    const char16_t* names[] = {
        u"krTrafficCarPool", u"krAddCarMessage", u"krDelCarMessage", u"krRemoteAddCarMessage",
        u"krAddParked",      u"krDelParked",     u"krNewPed"};
    // The table must hold exactly seven entries in this order, each id paired with the name at the
    // same index.
    ASSERT_EQ(SpawnerMessageClasses().size(), 7u);
    for (size_t i = 0; i < 7; ++i)
    {
        EXPECT_EQ(uint32_t(SpawnerMessageClasses()[i].id), ids[i]) << i;
        EXPECT_TRUE(SpawnerMessageClasses()[i].name().EqualsW(names[i])) << i;
    }
}

// A pedestrian standing where a test puts it; counts the ones deleted.
class StandingPedestrian : public krMessageReceiver, public krSpawnedPedestrian
{
    KR_CLASS(StandingPedestrian, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<StandingPedestrian>&) {}
    // The destructor counts every deletion, whether the spawner releases the pedestrian or the
    // scene deletes it directly.
    ~StandingPedestrian() override { ++Deleted(); }
    krVertex GetPedestrianPosition() const override { return at; }
    // A function-local static shared by every test in the run, which is why PedestrianRig zeroes
    // it on construction.
    static int32_t& Deleted()
    {
        static int32_t deleted = 0;
        return deleted;
    }
    krVertex at;
};

struct PedestrianRig
{
    PedestrianRig()
    {
        StandingPedestrian::Deleted() = 0;
        // The first camera sits at (100, 50, -20). Stand offsets are taken from this point, so the
        // length of an offset is the pedestrian's distance to the camera.
        rig.cameras[0]->position = krVertex{100.0f, 50.0f, -20.0f};
    }
    int32_t Stand(float x, float y, float z)
    {
        StandingPedestrian* pedestrian = rig.Add<StandingPedestrian>();
        const krVertex& eye = rig.cameras[0]->position;
        pedestrian->at = krVertex{eye.x + x, eye.y + y, eye.z + z};
        // The id is pushed straight into spawned, as if the spawner had made the pedestrian
        // itself.
        node->spawned.push_back(pedestrian->GetEntityId());
        return pedestrian->GetEntityId();
    }
    void Update() { node->HandleMessage(krUpdate::ClassId, nullptr, 0, 0, 0); }

    DriverNodeRig rig;
    krSpawnPedestrians* node = rig.Add<krSpawnPedestrians>();
};

TEST(krSpawnerNodes, ActiveThePedestrianSpawnerReleasesThoseNoCameraIsNear)
{
    PedestrianRig p;
    // The offsets straddle a cut-off between 3499 and 3500. At 3499 along x a pedestrian is kept
    // and at 3500 along z it is released. (3000, 2000, 0) lies about 3606 away and is released,
    // which shows y counts, since x alone is 3000. -5000 is released and 10 along y is kept.
    const int32_t near = p.Stand(3499.0f, 0.0f, 0.0f);
    p.Stand(0.0f, 0.0f, 3500.0f);
    p.Stand(3000.0f, 2000.0f, 0.0f);
    p.Stand(-5000.0f, 0.0f, 0.0f);
    const int32_t alsoNear = p.Stand(0.0f, -10.0f, 0.0f);
    p.Update();
    EXPECT_EQ(p.node->spawned.size(), 5u) << "inactive, it releases nothing";
    // Firing sets active, and only an active node releases on update.
    p.rig.Fire(*p.node);
    EXPECT_EQ(p.node->active, 1);
    p.Update();
    EXPECT_EQ(p.node->spawned, (std::vector<int32_t>{near, alsoNear}));
    // The three far pedestrians are deleted, and the two near ones stay in their original order.
    EXPECT_EQ(StandingPedestrian::Deleted(), 3);

    // Between levels nothing is released; without player slots every one is.
    p.rig.game.hasLayer = false;
    p.Update();
    EXPECT_EQ(p.node->spawned.size(), 2u);
    p.rig.game.hasLayer = true;
    p.rig.game.slots.clear();
    p.Update();
    EXPECT_TRUE(p.node->spawned.empty());
    // The two near pedestrians go as well, bringing the total to five.
    EXPECT_EQ(StandingPedestrian::Deleted(), 5);
}

TEST(krSpawnerNodes, PedestriansGoneOtherwiseAreDroppedNotReleasedAgain)
{
    PedestrianRig p;
    p.rig.Fire(*p.node);
    const int32_t kept = p.Stand(1.0f, 0.0f, 0.0f);
    // A hundred thousand ids of nothing: one pass drops them all.
    for (int32_t i = 0; i < 100000; ++i)
        p.node->spawned.push_back(0x7000000 + i);
    // This one is deleted by the scene before the update, so its id no longer names an entity.
    const int32_t leaving = p.Stand(2.0f, 0.0f, 0.0f);
    // DeleteEntityById runs the destructor once. Update must drop the id without deleting again,
    // leaving the counter at 1, and the same pass also clears all 100000 ids of nothing.
    p.rig.scene.DeleteEntityById(leaving, true);
    p.Update();
    EXPECT_EQ(p.node->spawned, std::vector<int32_t>{kept});
    EXPECT_EQ(StandingPedestrian::Deleted(), 1);
}

TEST(krSpawnerNodes, DestroyingThePedestrianSpawnerReleasesEveryPedestrianOnce)
{
    PedestrianRig p;
    p.Stand(1.0f, 0.0f, 0.0f);
    // The node is never fired, so update would release neither pedestrian, and the one 9000 away
    // is far outside the cut-off.
    p.Stand(9000.0f, 0.0f, 0.0f);
    const int32_t nodeId = p.node->GetEntityId();
    uint8_t unused = 0;
    // The destroy message carries a byte it does not read. Both pedestrians are deleted exactly
    // once and the node itself leaves the scene.
    krSendMessage<krTriggerDestroy>(*p.node, unused);
    EXPECT_EQ(StandingPedestrian::Deleted(), 2);
    EXPECT_EQ(p.rig.scene.GetEntity(nodeId), nullptr);
}

TEST(krSpawnerNodes, ThePedestrianSpawnerRefusesContactAndFindsNoPedestrianNet)
{
    PedestrianRig p;
    krCollisionCullData cull{nullptr, nullptr, true};
    // The cull is handled and turns collide off, so nothing touches the spawner.
    EXPECT_EQ(krSendMessage<krCollisionCull>(*p.node, cull), 1);
    EXPECT_FALSE(cull.collide);
    uint8_t flag = 0;
    // The add is handled, but this rig provides no pedestrian net, so pedNet stays null.
    EXPECT_EQ(krSendMessage<krSceneAdd>(*p.node, flag), 1);
    EXPECT_EQ(p.node->pedNet, nullptr);
    const krSpawnerParameters& d = p.node->parameters;
    // These are the pedestrian spawner's default distances.
    EXPECT_EQ(std::vector<float>({d.spawnIn, d.spawnOut, d.removeDistance}),
              std::vector<float>({3000.0f, 1000.0f, 3500.0f}));
}

} // namespace
