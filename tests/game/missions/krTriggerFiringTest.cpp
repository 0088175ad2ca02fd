/*
 * Tests how trigger nodes fire their links, answer the base node messages, decide which peer may
 * fire, replicate firings from the host, and survive a save and load. Two local kinds extend
 * TestRelay: one records alternate firings through its own message map, and the other deletes
 * whichever entity fired it. Most tests build a MissionRig, wire links between nodes by entity id
 * and fire one node. They then check FiringLog, each node's heard list, the console capture, or
 * the recorded Steam and direct sends. Network cases set the rig's game flags and
 * clientScriptDepth before firing, since the outcome depends on them.
 */
#include "engine/net/krDeliveryGate.h"
#include "engine/net/krSteamLayer.h"
#include "game/missions/krTriggerNesting.h"
#include "tests/game/missions/krMissionTestKinds.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krSessionStandInRecorders.h"

#include <gtest/gtest.h>

namespace
{

// Alternate firings reach checkpoints; this relay hears them through its own map.
class FiringCheckpoint : public TestRelay
{
    KR_CLASS(FiringCheckpoint, TestRelay)
public:
    // Registers OnAlternate for krTriggerAlternateMessage, so this kind handles alternate firings;
    // its inherited heard list stays empty for them.
    static void DeclareMessages(krMessageDeclarer<FiringCheckpoint>& messages)
    {
        messages.Handle<krTriggerAlternateMessage, &FiringCheckpoint::OnAlternate>();
    }
    // Records the instigator id carried by each alternate firing.
    void OnAlternate(const int32_t& instigator) { alternates.push_back(instigator); }
    std::vector<int32_t> alternates;
};

// Deletes the entity that fired it.
class FiringDestroyer : public TestRelay
{
    KR_CLASS(FiringDestroyer, TestRelay)
public:
    // Runs the base handler first, so the firing is still logged and heard, then deletes the
    // instigator; a later test shows the firing still reaches the source's remaining links.
    void OnTriggerMessage(const int32_t& instigator) override
    {
        TestRelay::OnTriggerMessage(instigator);
        GetOwnerScene()->DeleteEntityById(instigator, false);
    }
};

TEST(krTrigger, IsAKindOfTriggerAndAnswersTheSixBaseMessages)
{
    MissionRig rig;
    TestRelay* node = rig.Add<TestRelay>();
    // A node is a kind of krTrigger and of its own class, but not of a sibling kind such as the
    // delay node, and not of a message class.
    EXPECT_TRUE(node->IsKindOf(krTrigger::ClassId));
    EXPECT_TRUE(node->IsKindOf(TestRelay::ClassId));
    EXPECT_FALSE(node->IsKindOf(TestDelay::ClassId));
    EXPECT_FALSE(node->IsKindOf(krTriggerMessage::ClassId));
    // These are the six base messages a node answers; the five below are left to kinds that
    // declare them, as the delay kind does for krTriggerDelay.
    for (const int32_t id : {krTriggerDestroy::ClassId, krTriggerEnable::ClassId, krTriggerDisable::ClassId,
                             krTriggerEnabled::ClassId, krSerializeLoad::ClassId, krSerializeSave::ClassId})
        EXPECT_TRUE(node->HandlesMessage(id)) << id;
    for (const int32_t id : {krTriggerDelay::ClassId, krTriggerReset::ClassId, krGetTriggerTarget::ClassId,
                             krTriggerText::ClassId, krOrientationMessage::ClassId})
        EXPECT_FALSE(node->HandlesMessage(id)) << id;
    EXPECT_TRUE(rig.Add<TestDelay>()->HandlesMessage(krTriggerDelay::ClassId));

    uint8_t answer = 7;
    // krSendMessage returns 1 when the target handled the message, and krTriggerEnabled overwrites
    // the byte (7 here) with the enabled flag.
    EXPECT_EQ(krSendMessage<krTriggerEnabled>(*node, answer), 1);
    EXPECT_EQ(answer, 1);
    uint8_t unused = 0;
    krSendMessage<krTriggerDisable>(*node, unused);
    krSendMessage<krTriggerEnabled>(*node, answer);
    EXPECT_EQ(answer, 0);
    krSendMessage<krTriggerEnable>(*node, unused);
    EXPECT_EQ(node->enabled, 1);
    // Not a node: the byte stays as the sender set it.
    TestProp prop;
    answer = 7;
    EXPECT_EQ(krSendMessage<krTriggerEnabled>(prop, answer), 0);
    EXPECT_EQ(answer, 7);
}

TEST(krTrigger, DestroyWaitsForTheSceneToEndItsIteration)
{
    MissionRig rig;
    TestRelay* node = rig.Add<TestRelay>();
    const int32_t id = node->GetEntityId();
    uint8_t unused = 0;
    // While the scene is iterating, the destroyed node disappears from lookups at once, and the
    // entity count reaches 0 after EndIteration.
    rig.scene.BeginIteration();
    krSendMessage<krTriggerDestroy>(*node, unused);
    EXPECT_EQ(rig.scene.GetEntity(id), nullptr);
    rig.scene.EndIteration();
    EXPECT_EQ(rig.scene.GetEntityCount(), 0);
}

TEST(krTrigger, ANewNodeIsEnabledAndFiresOnlyWhereItRuns)
{
    TestRelay first;
    // localFire 0 means a client does not fire this node on its own; the gate test covers
    // localFire 1.
    EXPECT_EQ(first.localFire, 0);
    EXPECT_EQ(first.enabled, 1);
    EXPECT_EQ(first.context, nullptr);
}

TEST(krTrigger, DelayNodesReceiveTheFiringLastAndDuplicatesTwice)
{
    MissionRig rig;
    TestRelay* source = rig.Add<TestRelay>();
    TestRelay* a = rig.Add<TestRelay>();
    TestDelay* d = rig.Add<TestDelay>();
    TestRelay* b = rig.Add<TestRelay>();
    TestDelay* e = rig.Add<TestDelay>();
    // The links mix relays, delay nodes, a null 0, the id 0x7FFF0000 (which resolves to no entity
    // in this rig) and a repeat of a.
    source->links = {a->GetEntityId(), d->GetEntityId(), 0, b->GetEntityId(), 0x7FFF0000,
                     e->GetEntityId(), a->GetEntityId()};
    EXPECT_TRUE(source->Fire(false));
    // Trace: links a, d, 0, b, 0x7FFF0000, e, a give a, b, a in link order, then the delay nodes
    // d, e; 0 and 0x7FFF0000 leave no entry, and a is reached twice.
    EXPECT_EQ(FiringLog(), (std::vector<int32_t>{a->GetEntityId(), b->GetEntityId(), a->GetEntityId(),
                                                 d->GetEntityId(), e->GetEntityId()}));
    EXPECT_EQ(a->heard, (std::vector<int32_t>{source->GetEntityId(), source->GetEntityId()}));

    FiringLog().clear();
    source->links = {e->GetEntityId(), d->GetEntityId()};
    // FireFrom sends 42 as the instigator instead of the source's own id, and the delay node
    // records it.
    EXPECT_TRUE(source->FireFrom(42, false));
    // With only delay links, the log simply follows link order, e before d.
    EXPECT_EQ(FiringLog(), (std::vector<int32_t>{e->GetEntityId(), d->GetEntityId()}));
    EXPECT_EQ(d->heard.back(), 42);
}

TEST(krTrigger, TheResultSaysWhetherAnEntityHandledTheFiring)
{
    MissionRig rig;
    TestRelay* source = rig.Add<TestRelay>();
    EXPECT_FALSE(source->Fire(false)) << "no links";
    const int32_t prop = rig.scene.AddEntity(std::make_unique<TestProp>());
    source->links = {0, 0x7FFF0000, prop};
    // A null, an id with no entity and a non-node prop give no handler, so the firing reports
    // false.
    EXPECT_FALSE(source->Fire(false));
    TestRelay* off = rig.Add<TestRelay>();
    off->enabled = 0;
    source->links.push_back(off->GetEntityId());
    EXPECT_TRUE(source->Fire(false)) << "a disabled node still handles the message";
    EXPECT_EQ(off->heard.size(), 1u);
}

TEST(krTrigger, TheGateLetsTheServingPeerFireAndOthersOnlyWhenForced)
{
    struct Case
    {
        const char* name;
        bool client;
        uint8_t localFire;
        int32_t depth;
        // Fire(false), Fire(true), FireList(false)
        bool sends[3];
    };
    // Reading the table: without client set, every call fires. A client fires only when forced,
    // when the node has localFire set, or while clientScriptDepth is positive. FireList ignores
    // localFire, and a depth below zero counts the same as zero.
    const Case cases[] = {
        {"single player", false, 0, 0, {true, true, true}},
        {"client", true, 0, 0, {false, true, false}},
        {"client, local fire", true, 1, 0, {true, true, false}},
        {"client script", true, 0, 1, {true, true, true}},
        {"popped below zero", true, 0, -3, {false, true, false}},
    };
    for (const Case& c : cases)
    {
        MissionRig rig;
        rig.game.client = c.client;
        TestRelay* source = rig.Add<TestRelay>();
        TestRelay* target = rig.Add<TestRelay>();
        source->localFire = c.localFire;
        source->links = {target->GetEntityId()};
        rig.game.clientScriptDepth = c.depth;
        EXPECT_EQ(source->Fire(false), c.sends[0]) << c.name;
        EXPECT_EQ(source->Fire(true), c.sends[1]) << c.name;
        EXPECT_EQ(source->FireList(source->links, false), c.sends[2]) << c.name;
    }
}

TEST(krTrigger, AlternateFiringsGoOnlyToWhatHandlesThem)
{
    for (const bool client : {false, true})
    {
        MissionRig rig;
        rig.game.client = client;
        TestRelay* source = rig.Add<TestRelay>();
        auto* checkpoint = rig.Add<FiringCheckpoint>();
        // Unlike Fire, an unforced alternate firing is dropped on a client even with
        // clientScriptDepth at 1, so only the non-client rig records instigator 9.
        rig.game.clientScriptDepth = 1;
        source->FireAlternateListFrom(9, {checkpoint->GetEntityId()}, false);
        rig.game.clientScriptDepth = 0;
        EXPECT_EQ(checkpoint->alternates, client ? std::vector<int32_t>{} : std::vector<int32_t>{9})
            << client;
        // Forced, the alternate firing reaches the checkpoint on both peers, and it never shows up
        // in the normal heard list.
        source->FireAlternateListFrom(8, {checkpoint->GetEntityId()}, true);
        EXPECT_EQ(checkpoint->alternates.back(), 8);
        EXPECT_TRUE(checkpoint->heard.empty());
    }
}

TEST(krTrigger, ReplicatesOnlyFromTheHostOutsideReplaysAndClientScripts)
{
    struct Case
    {
        const char* name;
        bool server, client, steam, replay;
        int32_t depth;
        // Steam packets, direct broadcasts
        size_t packets, broadcasts;
    };
    // Only a server replicates: one Steam packet when steam is set, otherwise one direct
    // broadcast, and nothing during a replay or while clientScriptDepth is positive.
    const Case cases[] = {
        {"single player", false, false, false, false, 0, 0, 0},
        {"Steam host", true, false, true, false, 0, 1, 0},
        {"direct server", true, false, false, false, 0, 0, 1},
        {"Steam client", false, true, true, false, 0, 0, 0},
        {"direct client", false, true, false, false, 0, 0, 0},
        {"host playing a replay", true, false, true, true, 0, 0, 0},
        {"host in a client script", true, false, false, false, 1, 0, 0},
    };
    for (const Case& c : cases)
    {
        MissionRig rig;
        rig.game.server = c.server;
        rig.game.client = c.client;
        rig.game.steam = c.steam;
        rig.game.replay = c.replay;
        TestRelay* node = rig.Add<TestRelay>();
        SteamSendRecorder steam;
        DirectSendLines direct(*rig.directServer);
        rig.game.clientScriptDepth = c.depth;
        // Each byte differs so the payload shows the byte order: the packet carries 4, 3, 2, 1,
        // the value's little-endian bytes.
        int32_t instigator = 0x01020304;
        krSendMessage<krTriggerMessage>(*node, instigator);
        ASSERT_EQ(steam.packets.size(), c.packets) << c.name;
        ASSERT_EQ(direct.Calls().size(), c.broadcasts) << c.name;
        if (c.packets)
        {
            EXPECT_EQ(steam.packets[0].steamId, 0u);
            EXPECT_EQ(steam.packets[0].target, node->GetEntityId());
            EXPECT_EQ(steam.packets[0].messageId, krTriggerMessage::ClassId);
            EXPECT_EQ(steam.packets[0].payload, (std::vector<uint8_t>{4, 3, 2, 1}));
        }
        if (c.broadcasts)
        {
            // The direct line records the reliable mode, the target id, the message class and the
            // 4-byte payload size.
            EXPECT_EQ(direct.Calls()[0], "Reliable " + std::to_string(node->GetEntityId()) + " " +
                                             std::to_string(krTriggerMessage::ClassId) + " 4");
        }
    }
}

TEST(krTrigger, TheGateHasOneRowForTheNodes)
{
    TestRelay node;
    const krDeliveryRule* rule = FindDeliveryRule(krTriggerMessage::ClassId);
    ASSERT_NE(rule, nullptr);
    // The single rule for node firings takes payloads of exactly 4 bytes, only from host to
    // client, and also applies over Steam.
    EXPECT_EQ(rule->minSize, 4);
    EXPECT_EQ(rule->maxSize, 4);
    EXPECT_EQ(rule->directions, krDeliveryHostToClient);
    EXPECT_TRUE(rule->overSteam);
    // No other node message has a rule, including enable, disable and destroy, so a peer cannot
    // deliver them, as the destroy check further down shows.
    for (const int32_t id :
         {krTriggerAlternateMessage::ClassId, krTriggerReset::ClassId, krTriggerPreCache::ClassId,
          krTriggerEnable::ClassId, krTriggerDisable::ClassId, krTriggerEnabled::ClassId,
          krTriggerDelay::ClassId, krGetTriggerTarget::ClassId, krTriggerOrientation::ClassId,
          krOrientationMessage::ClassId, krTriggerRender::ClassId, krTriggerSendOrientation::ClassId,
          krTriggerDestroy::ClassId, krTriggerText::ClassId, krSerializeLoad::ClassId,
          krSerializeSave::ClassId})
        EXPECT_EQ(FindDeliveryRule(id), nullptr) << id;
}

TEST(krTrigger, AHostFiringReachesTheSameNodeOfAClientThatDoesNotPassItOn)
{
    // Both peers read one mission: a relay linked to a second relay.
    MissionRig writer;
    TestRelay* first = writer.Add<TestRelay>();
    TestRelay* second = writer.Add<TestRelay>();
    first->links = {second->GetEntityId()};
    const std::vector<uint8_t> mission = writer.Save({first->GetEntityId()});

    // Both peers load the same bytes, so the ids match and each packet target from the host names
    // the same node on the client.
    MissionRig host, client;
    host.game.server = host.game.steam = true;
    client.game.client = client.game.steam = true;
    const std::vector<int32_t> roots = host.Load(mission);
    ASSERT_EQ(client.Load(mission), roots);

    SteamSendRecorder steam;
    int32_t instigator = 0;
    krSendMessage<krTriggerMessage>(*host.scene.GetEntity(roots[0]), instigator);
    // Firing the first relay on the host also fires the second, and each one sends its own packet.
    ASSERT_EQ(steam.packets.size(), 2u) << "both relays replicate";
    FiringLog().clear();
    // DeliverFromHost returns 1 when the client node handled the packet.
    for (const SteamSendRecorder::Packet& packet : steam.packets)
        EXPECT_EQ(DeliverFromHost(client.scene, packet.target, packet.messageId, packet.payload), 1);
    EXPECT_EQ(FiringLog(), (std::vector<int32_t>{0x10000, 0x10001})) << "each node once, none passed on";
    EXPECT_EQ(client.Get<TestRelay>(0x10001)->heard, std::vector<int32_t>{0});

    // Anything else a peer sends is dropped before a handler.
    EXPECT_EQ(DeliverFromHost(client.scene, 0x10000, krTriggerMessage::ClassId, {1, 2, 3}), 0);
    // A 3-byte firing breaks the 4-byte rule and destroy has no rule, so both return 0 and the
    // client keeps both nodes.
    EXPECT_EQ(DeliverFromHost(client.scene, 0x10000, krTriggerDestroy::ClassId, {1}), 0);
    EXPECT_EQ(client.scene.GetEntityCount(), 2);
}

TEST(krTrigger, FiringLoopsStopAtTheCapWithOneLine)
{
    for (const int32_t size : {1, 2})
    {
        MissionRig rig;
        ConsoleCapture console;
        std::vector<TestRelay*> ring;
        for (int32_t i = 0; i < size; ++i)
            ring.push_back(rig.Add<TestRelay>());
        // Each node links to the next twice, so a loop also branches.
        for (int32_t i = 0; i < size; ++i)
        {
            const int32_t next = ring[size_t((i + 1) % size)]->GetEntityId();
            ring[size_t(i)]->links = {next, next};
        }
        // Each node links to the next one twice, so the firing loops and branches; it still
        // reports true, and the console gets one line when the nesting passes kMaxDepth.
        EXPECT_TRUE(ring[0]->Fire(false));
        EXPECT_EQ(console.Count(u"Mission loop at node"), 1) << size;
        // The nesting depth unwinds back to 0 after the cut, which is why the firing below reaches
        // the cap again and logs a second line.
        EXPECT_EQ(krTriggerNesting::Depth(), 0);
        // Every node has two links, yet the log stays under 2 * kMaxDepth + 2 entries, so the
        // branching does not multiply the firings.
        EXPECT_LT(FiringLog().size(), size_t(2 * krTriggerNesting::kMaxDepth + 2));
        // The graph fires again afterwards.
        FiringLog().clear();
        ring[0]->Fire(false);
        EXPECT_EQ(console.Count(u"Mission loop at node"), 2);
    }
}

TEST(krTrigger, AReceiverThatDeletesTheFiringNodeWaitsForTheFiringToEnd)
{
    MissionRig rig;
    TestRelay* source = rig.Add<TestRelay>();
    auto* destroyer = rig.Add<FiringDestroyer>();
    TestRelay* after = rig.Add<TestRelay>();
    source->links = {destroyer->GetEntityId(), after->GetEntityId()};
    const int32_t sourceId = source->GetEntityId();
    EXPECT_TRUE(source->Fire(false));
    // The destroyer deletes the source in the middle of the firing, and the source still fires its
    // second link.
    EXPECT_EQ(after->heard, std::vector<int32_t>{sourceId});
    EXPECT_EQ(rig.scene.GetEntity(sourceId), nullptr);
    // Only the source was removed, so the destroyer and after remain.
    EXPECT_EQ(rig.scene.GetEntityCount(), 2);
}

TEST(krTrigger, WriteThenReadKeepsTheBoxAndTheLinks)
{
    MissionRig rig;
    TestRelay* node = rig.Add<TestRelay>();
    TestRelay* target = rig.Add<TestRelay>();
    // The box holds negative, positive and both int32 extreme values, to check that they survive
    // the write and read unchanged.
    node->editorRect[0] = -5;
    node->editorRect[1] = 6;
    node->editorRect[2] = 0x7FFFFFFF;
    node->editorRect[3] = int32_t(0x80000000);
    node->links = {target->GetEntityId(), 0, target->GetEntityId()};
    MissionRig other;
    other.Load(rig.Save({node->GetEntityId()}));
    const TestRelay* read = other.Get<TestRelay>(0x10000);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(std::vector<int32_t>(read->editorRect, read->editorRect + 4),
              std::vector<int32_t>(node->editorRect, node->editorRect + 4));
    // The links are renumbered to the reader's ids, the null stays 0 and the repeated link stays
    // in place.
    EXPECT_EQ(read->links, (std::vector<int32_t>{0x10001, 0, 0x10001}));
}

} // namespace
