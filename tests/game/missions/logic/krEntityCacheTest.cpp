/*
 * Tests the entity cache node and the reset trigger in a MissionRig, using a Maker relay that
 * answers target questions with its made ids and logs resets in one shared static list. The cache
 * tests fire a Maker linked to the cache, then check what the cache collects and answers, and how
 * removal, disabling and reset change it. A self-linked cache must stop at kMaxEntities and print
 * one full line and one loop line. The reset tests check link order, skipping of null and self
 * links, Steam replication and the disabled case, and that saved dumps match DumpBuilder bytes and
 * survive a load and save.
 */
#include "game/missions/logic/krEntityCache.h"
#include "game/missions/logic/krResetTrigger.h"
#include "tests/game/missions/krMissionTestKinds.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krSessionStandInRecorders.h"
#include "tools/mission/DumpBuilder.h"

#include <gtest/gtest.h>

namespace
{

// Answers target questions with the ids it is given; hears resets.
class Maker : public TestRelay
{
    KR_CLASS(Maker, TestRelay)
public:
    // Registers both handlers: Ask relies on krGetTriggerTarget reaching OnTargets, and the reset
    // test relies on krTriggerReset reaching OnReset.
    static void DeclareMessages(krMessageDeclarer<Maker>& messages)
    {
        messages.Handle<krGetTriggerTarget, &Maker::OnTargets>();
        messages.Handle<krTriggerReset, &Maker::OnReset>();
    }
    // Appends rather than replaces, so the asker's list keeps what it held and gains made in
    // order.
    void OnTargets(krTriggerTargets& targets) { targets.insert(targets.end(), made.begin(), made.end()); }
    void OnReset() { ResetLog().push_back(GetEntityId()); }
    // A function-local static shared by every Maker in every test, so a test that reads it clears
    // it before firing.
    static std::vector<int32_t>& ResetLog()
    {
        static std::vector<int32_t> log;
        return log;
    }
    std::vector<int32_t> made;
};

// Sends a target question starting from the given list and returns the list as the receiver left
// it; the empty default lets a test see exactly what was put there.
krTriggerTargets Ask(krMessageReceiver& node, krTriggerTargets targets = {})
{
    krSendMessage<krGetTriggerTarget>(node, targets);
    return targets;
}

TEST(krEntityCache, CollectsWhatItsFiringNodeStandsForAndFiresItsLinks)
{
    MissionRig rig;
    Maker* maker = rig.Add<Maker>();
    // Two firings of the maker give the cache 7, 8 twice; the cache's answer then replaces the
    // asker's 99 with that whole list.
    maker->made = {7, 8};
    auto* cache = rig.Add<krEntityCache>();
    TestRelay* next = rig.Add<TestRelay>();
    cache->links = {next->GetEntityId()};
    maker->links = {cache->GetEntityId()};
    maker->Fire(false);
    maker->Fire(false);
    EXPECT_EQ(Ask(*cache, {99}), (std::vector<int32_t>{7, 8, 7, 8})) << "the asker's list is replaced";
    // Each firing of the cache passes its own id to its link, so next hears the cache once per
    // maker firing.
    EXPECT_EQ(next->heard, (std::vector<int32_t>{cache->GetEntityId(), cache->GetEntityId()}));

    // Removing 8 takes out only its first copy: 7, 8, 7, 8 becomes 7, 7, 8.
    krEntityIdData removed{8};
    krSendMessage<krRemoveEntityMessage>(*cache, removed);
    EXPECT_EQ(cache->entities, (std::vector<int32_t>{7, 7, 8}));

    // Disabled: no collecting, no firing, but it answers and resets.
    cache->enabled = 0;
    maker->Fire(false);
    EXPECT_EQ(cache->entities.size(), 3u);
    EXPECT_EQ(next->heard.size(), 2u);
    // Disabled, it still answers with its three stored ids, and a reset empties it.
    EXPECT_EQ(Ask(*cache).size(), 3u);
    uint8_t unused = 0;
    krSendMessage<krTriggerReset>(*cache, unused);
    EXPECT_TRUE(Ask(*cache).empty());

    // Fired by a node without targets, or by none, it fires with what it has.
    cache->enabled = 1;
    // An instigator of 0 names no firing node; the cache still fires next, and its list stays
    // empty since it was just reset.
    int32_t nobody = 0;
    krSendMessage<krTriggerMessage>(*cache, nobody);
    EXPECT_EQ(next->heard.size(), 3u);
    EXPECT_TRUE(cache->entities.empty());
}

TEST(krEntityCache, ACacheThatFeedsItselfStopsFullAndAtTheCap)
{
    MissionRig rig;
    ConsoleCapture console;
    Maker* maker = rig.Add<Maker>();
    maker->made = {1};
    auto* cache = rig.Add<krEntityCache>();
    // Linking the cache to itself feeds its own firings back into it, so it keeps collecting the
    // maker's 1 until it holds kMaxEntities.
    cache->links = {cache->GetEntityId()};
    maker->links = {cache->GetEntityId()};
    maker->Fire(false);
    EXPECT_EQ(cache->entities.size(), krEntityCache::kMaxEntities);
    EXPECT_EQ(console.Count(u"is full"), 1);
    EXPECT_EQ(console.Count(u"Mission loop at node"), 1);
}

TEST(krResetTrigger, ResetsItsLinksInOrderWithoutFiringThem)
{
    MissionRig rig;
    auto* reset = rig.Add<krResetTrigger>();
    Maker* a = rig.Add<Maker>();
    Maker* b = rig.Add<Maker>();
    // Two makers, a null id, a repeat of a and the reset node itself; the log of a, b, a shows the
    // null and the node itself are skipped and the repeat is reset again.
    reset->links = {a->GetEntityId(), b->GetEntityId(), 0, a->GetEntityId(), reset->GetEntityId()};
    Maker::ResetLog().clear();
    rig.game.client = true;
    int32_t instigator = 0;
    krSendMessage<krTriggerMessage>(*reset, instigator);
    EXPECT_EQ(Maker::ResetLog(), (std::vector<int32_t>{a->GetEntityId(), b->GetEntityId(), a->GetEntityId()}))
        << "not gated by the session role; itself it does not handle";
    // Resetting never fires the links, so the shared firing log stays empty.
    EXPECT_TRUE(FiringLog().empty());

    rig.game.client = false;
    // As a Steam server with no links, one firing still sends one packet.
    rig.game.server = rig.game.steam = true;
    SteamSendRecorder steam;
    reset->links.clear();
    krSendMessage<krTriggerMessage>(*reset, instigator);
    EXPECT_EQ(steam.packets.size(), 1u) << "no links: it only replicates";
    // Disabled, it neither sends nor resets its new link, so the packet count and the log size
    // stay as they were.
    reset->enabled = 0;
    reset->links = {a->GetEntityId()};
    krSendMessage<krTriggerMessage>(*reset, instigator);
    EXPECT_EQ(steam.packets.size(), 1u);
    EXPECT_EQ(Maker::ResetLog().size(), 3u);
}

TEST(krResetTrigger, OneResetDumpsAreByteForByte)
{
    using mission::DumpBuilder;
    const int32_t id = krResetTrigger::ClassId;
    // Three expected dumps of one reset node: no links, one link to object 0 itself, and two links
    // that both write as null references.
    const std::vector<uint8_t> alone = DumpBuilder().Header(86, 1).NewObject(0, id).BasePart(0).Bytes();
    const std::vector<uint8_t> self =
        DumpBuilder().Header(86, 1).NewObject(0, id).BasePart(1).Reference(0).Bytes();
    const std::vector<uint8_t> missing =
        DumpBuilder().Header(86, 1).NewObject(0, id).BasePart(2).NullReference(1).NullReference(2).Bytes();
    EXPECT_EQ(alone.size(), 47u);
    EXPECT_EQ(self.size(), 51u);
    EXPECT_EQ(missing.size(), 63u);
    // Pins four bytes at offsets 23 to 26 of the plain dump, so a change there fails even when the
    // total size stays the same.
    EXPECT_EQ(std::vector<uint8_t>(alone.begin() + 23, alone.begin() + 27),
              (std::vector<uint8_t>{0x41, 0x47, 0x4e, 0x14}));

    MissionRig rig;
    auto* reset = rig.Add<krResetTrigger>();
    EXPECT_EQ(rig.Save({reset->GetEntityId()}), alone);
    reset->links = {reset->GetEntityId()};
    EXPECT_EQ(rig.Save({reset->GetEntityId()}), self);
    // Both 0 and an id with no entity save as null references, matching the missing dump.
    reset->links = {0, 0x7FFF0000};
    EXPECT_EQ(rig.Save({reset->GetEntityId()}), missing);
    // Each dump, loaded into a fresh rig and saved from root 0x10000, the id this test expects the
    // loaded node to have, must give back the same bytes.
    for (const std::vector<uint8_t>* bytes : {&alone, &self, &missing})
    {
        MissionRig other;
        other.Load(*bytes);
        EXPECT_EQ(other.Save({0x10000}), *bytes);
    }
}

} // namespace
