/*
 * Tests the count, delay, dummy, enable, disable and random trigger nodes in a MissionRig,
 * checking which linked TestRelay nodes hear each firing and in what order. ResetProbe counts
 * resets and answers target questions with its own id; Fire and Text send one firing or one text
 * request. PassedOn builds a fresh count node per call and returns which numbered firings passed,
 * and RandomFirings seeds the random source with 1 and returns the fired links as offsets from the
 * random node's id. Several tests also check Steam replication, client gating, and the loop line
 * printed when a firing reaches the cap.
 */
#include "engine/core/math/krRandom.h"
#include "game/missions/logic/krCountTrigger.h"
#include "game/missions/logic/krDelayTrigger.h"
#include "game/missions/logic/krDisableTrigger.h"
#include "game/missions/logic/krDummyTrigger.h"
#include "game/missions/logic/krEnableTrigger.h"
#include "game/missions/logic/krRandomTrigger.h"
#include "tests/game/missions/krMissionTestKinds.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krSessionStandInRecorders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

namespace
{

// Hears resets and answers target questions with its own id.
class ResetProbe : public TestRelay
{
    KR_CLASS(ResetProbe, TestRelay)
public:
    static void DeclareMessages(krMessageDeclarer<ResetProbe>& messages)
    {
        messages.Handle<krTriggerReset, &ResetProbe::OnReset>();
        messages.Handle<krGetTriggerTarget, &ResetProbe::OnTargets>();
    }
    void OnReset() { ++resets; }
    // Each probe adds only itself, so a list of answers shows which links were asked and in what
    // order.
    void OnTargets(krTriggerTargets& targets) { targets.push_back(GetEntityId()); }
    int32_t resets = 0;
};

// 77 is an arbitrary default instigator; tests that check the instigator pass their own.
void Fire(krMessageReceiver& node, int32_t instigator = 77)
{
    krSendMessage<krTriggerMessage>(node, instigator);
}

// The request starts as before, so a format the node does not handle leaves that text in place.
krString Text(krMessageReceiver& node, int32_t format)
{
    krTriggerTextData request{krString(u"before"), format};
    krSendMessage<krTriggerText>(node, request);
    return request.text;
}

// Which of n firings a count node passes on, numbered from 1.
std::vector<int32_t> PassedOn(int32_t start, int32_t target, int32_t operation, int32_t firings)
{
    MissionRig rig;
    auto* count = rig.Add<krCountTrigger>();
    TestRelay* next = rig.Add<TestRelay>();
    // A fresh rig per call, so each comparison starts from its own start count and no earlier
    // firings.
    count->links = {next->GetEntityId()};
    count->startCount = count->count = start;
    count->target = target;
    count->operation = operation;
    std::vector<int32_t> passed;
    for (int32_t i = 1; i <= firings; ++i)
    {
        const size_t before = next->heard.size();
        Fire(*count);
        if (next->heard.size() != before) passed.push_back(i);
    }
    return passed;
}

TEST(krCountTrigger, PassesOnTheFiringsItsComparisonAllows)
{
    // The comparison uses the count from before the firing adds one: with start 0, target 3 and
    // kEqual, firings 1 to 4 see 0, 1, 2, 3, so only firing 4 passes, and the default kLess with
    // target 0 never sees a count below 0.
    EXPECT_TRUE(PassedOn(0, 0, krCountTrigger::kLess, 6).empty()) << "the defaults never fire";
    EXPECT_EQ(PassedOn(0, 3, krCountTrigger::kEqual, 8), std::vector<int32_t>{4});
    EXPECT_EQ(PassedOn(0, 2, krCountTrigger::kGreater, 6), (std::vector<int32_t>{4, 5, 6}));
    EXPECT_EQ(PassedOn(0, 3, krCountTrigger::kDivisible, 8), (std::vector<int32_t>{1, 4, 7}));
    EXPECT_TRUE(PassedOn(5, 3, krCountTrigger::kLessOrEqual, 6).empty());
    EXPECT_EQ(PassedOn(1, 3, krCountTrigger::kLessOrEqual, 5), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(PassedOn(2, 3, krCountTrigger::kGreaterOrEqual, 3), (std::vector<int32_t>{2, 3}));
    EXPECT_EQ(PassedOn(0, 1, krCountTrigger::kNotEqual, 3), (std::vector<int32_t>{1, 3}));
    EXPECT_TRUE(PassedOn(0, 0, krCountTrigger::kDivisible, 4).empty()) << "no division by 0";
    EXPECT_TRUE(PassedOn(0, 1, 7, 4).empty()) << "an unknown operation never fires";
    // INT_MIN with divisor -1 counts as divisible, and both firings pass.
    EXPECT_EQ(PassedOn(INT_MIN, -1, krCountTrigger::kDivisible, 2), (std::vector<int32_t>{1, 2}));
}

TEST(krCountTrigger, CountsWhileEnabledStopsAtTheLargestIntAndResets)
{
    MissionRig rig;
    auto* count = rig.Add<krCountTrigger>();
    TestRelay* next = rig.Add<TestRelay>();
    count->links = {next->GetEntityId()};
    count->target = 3;
    count->operation = krCountTrigger::kEqual;
    // Target 3 with kEqual passes only the fourth of four firings, carrying its instigator 42.
    for (int32_t i = 0; i < 4; ++i)
        Fire(*count, 42);
    EXPECT_EQ(next->heard, std::vector<int32_t>{42}) << "the received instigator is passed on";
    uint8_t unused = 0;
    krSendMessage<krTriggerReset>(*count, unused);
    // The reset brings the count back to its start count, 0 here, so the next four firings pass 43
    // once.
    EXPECT_EQ(count->count, 0);
    for (int32_t i = 0; i < 4; ++i)
        Fire(*count, 43);
    EXPECT_EQ(next->heard, (std::vector<int32_t>{42, 43}));

    count->enabled = 0;
    SteamSendRecorder steam;
    rig.game.server = rig.game.steam = true;
    // Disabled, five firings leave the count at 4 and send nothing; the next enabled firing sends
    // one packet.
    for (int32_t i = 0; i < 5; ++i)
        Fire(*count);
    EXPECT_EQ(count->count, 4);
    EXPECT_TRUE(steam.packets.empty());
    count->enabled = 1;
    Fire(*count);
    EXPECT_EQ(steam.packets.size(), 1u) << "an enabled count replicates";

    // At INT_MAX a firing does not wrap the count.
    count->count = INT_MAX;
    Fire(*count);
    EXPECT_EQ(count->count, INT_MAX);
}

TEST(krCountTrigger, TellsItsProgressAndNamesItsOperations)
{
    // A node built outside any rig is enough to answer text requests.
    krCountTrigger count;
    count.target = 5;
    count.count = 2;
    // Formats 0 to 3 give count, target minus count, count/target and count/(target + 1): 2, 3,
    // 2/5 and 2/6; format 7 leaves the text unchanged.
    EXPECT_EQ(Text(count, 0).View(), u"2");
    EXPECT_EQ(Text(count, 1).View(), u"3");
    EXPECT_EQ(Text(count, 2).View(), u"2/5");
    EXPECT_EQ(Text(count, 3).View(), u"2/6");
    EXPECT_EQ(Text(count, 7).View(), u"before");
    count.count = INT_MIN;
    count.target = INT_MAX;
    // These values are computed wider than 32 bits: INT_MAX minus INT_MIN gives 4294967295, and
    // INT_MAX plus one gives 2147483648.
    EXPECT_EQ(Text(count, 1).View(), u"4294967295");
    EXPECT_EQ(Text(count, 3).View(), u"-2147483648/2147483648");

    // Parsing maps operation text to its number, and a text such as =< gives 0; number 9 comes out
    // as ==, and each operation from 0 to 6 round-trips through its text.
    EXPECT_EQ(ParseCountOperation(krString(u">=")), 5);
    EXPECT_EQ(ParseCountOperation(krString(u"%")), 6);
    EXPECT_EQ(ParseCountOperation(krString(u"=<")), 0);
    EXPECT_EQ(CountOperationText(9).View(), u"==");
    for (int32_t op = 0; op < 7; ++op)
        EXPECT_EQ(ParseCountOperation(CountOperationText(op)), op);
}

TEST(krDelayTrigger, ItsLinksComeAfterEverythingTheOtherLinksSetOff)
{
    MissionRig rig;
    TestRelay* sender = rig.Add<TestRelay>();
    auto* delay = rig.Add<krDelayTrigger>();
    auto* relay = rig.Add<krDummyTrigger>();
    TestRelay* counter = rig.Add<TestRelay>();
    TestRelay* behindDelay = rig.Add<TestRelay>();
    // The sender fires the delay first and the relay second, yet the relay's target is logged
    // first, and the delayed link still gets the original instigator 9.
    sender->links = {delay->GetEntityId(), relay->GetEntityId()};
    relay->links = {counter->GetEntityId()};
    delay->links = {behindDelay->GetEntityId()};
    sender->FireFrom(9, false);
    EXPECT_EQ(FiringLog(), (std::vector<int32_t>{counter->GetEntityId(), behindDelay->GetEntityId()}));
    EXPECT_EQ(behindDelay->heard, std::vector<int32_t>{9});

    // Two delay nodes: the first one's whole chain runs before the second.
    auto* second = rig.Add<krDelayTrigger>();
    TestRelay* behindSecond = rig.Add<TestRelay>();
    second->links = {behindSecond->GetEntityId()};
    sender->links = {delay->GetEntityId(), second->GetEntityId()};
    FiringLog().clear();
    sender->Fire(false);
    EXPECT_EQ(FiringLog(), (std::vector<int32_t>{behindDelay->GetEntityId(), behindSecond->GetEntityId()}));

    // Disabled, it stops the firing and keeps its place at the end.
    delay->enabled = 0;
    FiringLog().clear();
    sender->Fire(false);
    EXPECT_EQ(FiringLog(), std::vector<int32_t>{behindSecond->GetEntityId()});
    uint8_t unused = 0;
    // A krTriggerDelay message sent straight to the disabled node is still handled and returns 1.
    EXPECT_EQ(delay->HandleMessage(krTriggerDelay::ClassId, &unused, 1, 0, 0), 1);
}

TEST(krRelays, OnAClientTheyPassAFiringOnOnlyWhenForced)
{
    MissionRig rig;
    // On a client the relay passes a firing on only while the client script depth is above 0, and
    // the delay only with localFire set.
    rig.game.client = true;
    auto* relay = rig.Add<krDummyTrigger>();
    auto* delay = rig.Add<krDelayTrigger>();
    TestRelay* end = rig.Add<TestRelay>();
    relay->links = {end->GetEntityId()};
    delay->links = {end->GetEntityId()};
    Fire(*relay);
    Fire(*delay);
    EXPECT_TRUE(end->heard.empty());
    rig.game.clientScriptDepth = 1;
    Fire(*relay);
    rig.game.clientScriptDepth = 0;
    delay->localFire = 1;
    Fire(*delay);
    EXPECT_EQ(end->heard.size(), 2u);
}

TEST(krDummyTrigger, ForwardsResetsAlsoWhenDisabledAndEvenOnClients)
{
    MissionRig rig;
    // Disabled and on a client, the relay forwards the reset to inner and probe, and inner
    // forwards it to probe again, so probe counts 2; a firing reaches no one.
    rig.game.client = true;
    auto* relay = rig.Add<krDummyTrigger>();
    auto* inner = rig.Add<krDummyTrigger>();
    ResetProbe* probe = rig.Add<ResetProbe>();
    relay->links = {inner->GetEntityId(), probe->GetEntityId()};
    inner->links = {probe->GetEntityId()};
    relay->enabled = 0;
    uint8_t unused = 0;
    krSendMessage<krTriggerReset>(*relay, unused);
    EXPECT_EQ(probe->resets, 2);
    Fire(*relay);
    EXPECT_TRUE(probe->heard.empty());

    // A relay with no links does nothing; one linked to itself stops at the cap.
    ConsoleCapture console;
    // Both the reset and the firing of a self-linked relay go round until the cap, each printing
    // one loop line.
    relay->links = {relay->GetEntityId()};
    relay->enabled = 1;
    rig.game.client = false;
    krSendMessage<krTriggerReset>(*relay, unused);
    Fire(*relay);
    EXPECT_EQ(console.Count(u"Mission loop at node"), 2);
}

TEST(krSwitchTriggers, SwitchTheirLinksWithoutFiringThem)
{
    MissionRig rig;
    auto* disable = rig.Add<krDisableTrigger>();
    auto* enable = rig.Add<krEnableTrigger>();
    TestRelay* a = rig.Add<TestRelay>();
    TestRelay* b = rig.Add<TestRelay>();
    // The null link is skipped, and the enable node is only switched off, not fired.
    disable->links = {a->GetEntityId(), 0, b->GetEntityId(), enable->GetEntityId()};
    enable->links = {a->GetEntityId()};
    Fire(*disable);
    EXPECT_EQ(a->enabled, 0);
    EXPECT_EQ(b->enabled, 0);
    EXPECT_EQ(enable->enabled, 0) << "switched, not fired";
    EXPECT_TRUE(a->heard.empty());
    Fire(*enable);
    EXPECT_EQ(a->enabled, 0) << "a disabled enable node does nothing";
    enable->enabled = 1;
    Fire(*enable);
    EXPECT_EQ(a->enabled, 1);

    // On a client a replicated firing switches the client's own copies.
    rig.game.client = true;
    Fire(*disable);
    EXPECT_EQ(a->enabled, 0);

    // Linked to itself, a disable node switches itself off during its firing.
    disable->links = {disable->GetEntityId(), b->GetEntityId()};
    b->enabled = 1;
    Fire(*disable);
    EXPECT_EQ(disable->enabled, 0);
    EXPECT_EQ(b->enabled, 0);
    b->enabled = 1;
    Fire(*disable);
    EXPECT_EQ(b->enabled, 1) << "it ignores firings until something enables it";
}

TEST(krSwitchTriggers, ReplicateOnlyWhenEnabled)
{
    MissionRig rig;
    // As a Steam server, only the firing while enabled sends a packet.
    rig.game.server = rig.game.steam = true;
    auto* enable = rig.Add<krEnableTrigger>();
    SteamSendRecorder steam;
    Fire(*enable);
    enable->enabled = 0;
    Fire(*enable);
    EXPECT_EQ(steam.packets.size(), 1u);
}

// Which links a seeded random trigger fires, in order.
std::vector<int32_t> RandomFirings(int32_t count, const std::vector<uint8_t>& enabled)
{
    MissionRig rig;
    auto* random = rig.Add<krRandomTrigger>();
    random->count = count;
    for (const uint8_t on : enabled)
    {
        TestRelay* link = rig.Add<TestRelay>();
        link->enabled = on;
        random->links.push_back(link->GetEntityId());
    }
    SeedRandom(1);
    Fire(*random, 55);
    std::vector<int32_t> fired = FiringLog();
    for (int32_t& id : fired)
        id -= random->GetEntityId();
    return fired;
}

TEST(krRandomTrigger, FiresCountOfItsEnabledLinksEachOnce)
{
    // Seed 1 draws 41, 18467, 6334: indices 41 % 3 = 2, then 18467 % 2 = 1, then 0.
    EXPECT_EQ(RandomFirings(1, {1, 1, 1}), std::vector<int32_t>{3});
    // A count above the number of enabled links fires each of them once, and a disabled link is
    // skipped; a count of zero or below fires none.
    EXPECT_EQ(RandomFirings(5, {1, 1, 1}), (std::vector<int32_t>{3, 2, 1}));
    EXPECT_EQ(RandomFirings(5, {1, 0, 1}), (std::vector<int32_t>{3, 1})) << "disabled links are never fired";
    EXPECT_TRUE(RandomFirings(0, {1, 1, 1}).empty());
    EXPECT_TRUE(RandomFirings(-1, {1, 1}).empty());
    EXPECT_EQ(RandomFirings(0x7FFFFFFF, {1, 1}).size(), 2u);
}

TEST(krRandomTrigger, PassesTargetQuestionsToRandomLinksEvenWhenDisabled)
{
    // A disabled random node with disabled links still answers target questions: with seed 1 it
    // picks links 2, 1, 0, the order the firing test gets, yet its own firing sets off nothing.
    MissionRig rig;
    auto* random = rig.Add<krRandomTrigger>();
    random->count = 5;
    random->enabled = 0;
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < 3; ++i)
    {
        ResetProbe* link = rig.Add<ResetProbe>();
        link->enabled = 0;
        ids.push_back(link->GetEntityId());
    }
    random->links = ids;
    krTriggerTargets targets;
    SeedRandom(1);
    EXPECT_EQ(krSendMessage<krGetTriggerTarget>(*random, targets), 1);
    EXPECT_EQ(targets, (std::vector<int32_t>{ids[2], ids[1], ids[0]}));
    Fire(*random);
    EXPECT_TRUE(FiringLog().empty());

    // A random trigger asking itself stops at the cap.
    ConsoleCapture console;
    // Asking itself, the node keeps asking its own target question until the cap, prints one loop
    // line and adds no targets.
    random->links = {random->GetEntityId()};
    random->count = 1;
    targets.clear();
    krSendMessage<krGetTriggerTarget>(*random, targets);
    EXPECT_EQ(console.Count(u"Mission loop at node"), 1);
    EXPECT_TRUE(targets.empty());
}

} // namespace
