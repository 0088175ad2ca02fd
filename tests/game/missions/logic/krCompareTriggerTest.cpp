/*
 * Tests krCompareTrigger. When fired, it gathers entity ids from its target and subject links
 * through krGetTriggerTarget, then fires either its normal links or its alternate links, depending
 * on how the two sets relate under its operation. CompareRig wires one compare node to a normal
 * relay and an alternate relay and reports which one the firing reached. Holder nodes answer
 * krGetTriggerTarget with a fixed id list. Further tests cover firing without targets, the
 * multiplayer and disabled cases, reading an older record, and the operation text.
 */
#include "game/missions/logic/krCompareTrigger.h"
#include "tests/game/missions/krMissionTestKinds.h"
#include "tools/mission/DumpBuilder.h"

#include <gtest/gtest.h>

namespace
{

// Stands for the ids it is given.
class Holder : public TestRelay
{
    KR_CLASS(Holder, TestRelay)
public:
    static void DeclareMessages(krMessageDeclarer<Holder>& messages)
    {
        messages.Handle<krGetTriggerTarget, &Holder::OnTargets>();
    }
    // Appends its ids to the set being gathered, so several links add up.
    void OnTargets(krTriggerTargets& targets) { targets.insert(targets.end(), ids.begin(), ids.end()); }
    std::vector<int32_t> ids;
};

struct CompareRig : MissionRig
{
    CompareRig()
    {
        compare = Add<krCompareTrigger>();
        normal = Add<TestRelay>();
        alternate = Add<TestRelay>();
        compare->links = {normal->GetEntityId()};
        compare->alternateLinks = {alternate->GetEntityId()};
    }
    // Adds a Holder that answers with ids and returns its entity id, for use as a link or as an
    // instigator.
    int32_t Holding(std::vector<int32_t> ids)
    {
        Holder* holder = Add<Holder>();
        holder->ids = std::move(ids);
        return holder->GetEntityId();
    }
    // "normal", "alternate" or "none".
    std::string Fire(int32_t instigator = 0)
    {
        // Clears the log and fires the compare node; a log holding exactly the normal relay counts
        // as normal, and any other non-empty log counts as alternate.
        FiringLog().clear();
        krSendMessage<krTriggerMessage>(*compare, instigator);
        if (FiringLog().empty()) return "none";
        return FiringLog() == std::vector<int32_t>{normal->GetEntityId()} ? "normal" : "alternate";
    }
    krCompareTrigger* compare;
    TestRelay* normal;
    TestRelay* alternate;
};

TEST(krCompareTrigger, FiresItsNormalOrItsAlternateLinks)
{
    CompareRig rig;
    // Targets {7} and subjects {3, 7} share the id 7, so the default operation fires the normal
    // link and kShareNone fires the alternate.
    rig.compare->targetLinks = {rig.Holding({7})};
    rig.compare->subjectLinks = {rig.Holding({3}), rig.Holding({7})};
    EXPECT_EQ(rig.Fire(), "normal");
    EXPECT_EQ(rig.normal->heard, std::vector<int32_t>{rig.compare->GetEntityId()});
    rig.compare->operation = krCompareTrigger::kShareNone;
    EXPECT_EQ(rig.Fire(), "alternate");
    EXPECT_EQ(rig.alternate->heard, std::vector<int32_t>{rig.compare->GetEntityId()});

    // With kShareAny, an empty first set shares nothing; with kShareNone, empty subjects share
    // nothing, which passes the test.
    rig.compare->operation = krCompareTrigger::kShareAny;
    rig.compare->targetLinks = {rig.Holding({})};
    EXPECT_EQ(rig.Fire(), "alternate") << "first set empty";
    rig.compare->operation = krCompareTrigger::kShareNone;
    rig.compare->subjectLinks = {rig.Holding({})};
    EXPECT_EQ(rig.Fire(), "normal") << "subjects answer nothing";
}

TEST(krCompareTrigger, WithoutTargetsTheFiringNodeIsTheFirstSet)
{
    CompareRig rig;
    rig.compare->subjectLinks = {rig.Holding({4})};
    // With no target links, the instigator is asked instead; here it is a Holder answering 4,
    // which matches the subject set.
    EXPECT_EQ(rig.Fire(rig.Holding({4})), "normal");
    EXPECT_EQ(rig.Fire(rig.Holding({5})), "alternate");
    rig.compare->targetLinks = {rig.Holding({})};
    EXPECT_EQ(rig.Fire(rig.Holding({4})), "normal") << "an empty answer falls back to the instigator";
    // Instigator 0 gives an empty first set, so nothing is shared and the alternate fires.
    EXPECT_EQ(rig.Fire(0), "alternate");
}

TEST(krCompareTrigger, DoesNothingInAMultiplayerGameOrWhenDisabled)
{
    CompareRig rig;
    rig.compare->subjectLinks = {rig.Holding({4})};
    const int32_t four = rig.Holding({4});
    // Setting server alone is enough to make the node do nothing.
    rig.game.server = true;
    EXPECT_EQ(rig.Fire(four), "none");
    rig.game.server = false;
    rig.compare->enabled = 0;
    EXPECT_EQ(rig.Fire(four), "none");
    rig.compare->enabled = 1;
    uint8_t unused = 0;
    // The node handles krTriggerReset, and afterwards a firing still goes to the normal link.
    EXPECT_EQ(krSendMessage<krTriggerReset>(*rig.compare, unused), 1);
    EXPECT_EQ(rig.Fire(four), "normal");
}

TEST(krCompareTrigger, ReadsOlderRecordsAndNamesItsOperations)
{
    using mission::DumpBuilder;
    DumpBuilder dump;
    // An older record: operation 1, a subject list holding one relay written inline with no links,
    // an empty list, then the base part with one link that refers back to object 1.
    dump.Header(5, 1).NewObject(0, krCompareTrigger::ClassId).Int32(1);
    dump.Int32(1).NewObject(1, TestRelay::ClassId).BasePart(0).Int32(0).BasePart(1).Reference(1);
    MissionRig rig;
    ASSERT_EQ(rig.Load(dump.Bytes()).size(), 1u);
    const auto* compare = rig.Get<krCompareTrigger>(0x10000);
    EXPECT_EQ(compare->operation, 1);
    EXPECT_EQ(compare->subjectLinks, std::vector<int32_t>{0x10001});
    EXPECT_TRUE(compare->alternateLinks.empty());
    EXPECT_EQ(compare->links, std::vector<int32_t>{0x10001});

    // Text lookup maps 1 to != and any other value, even 7, to ==; parsing needs an exact match,
    // so padded text falls back to 0.
    EXPECT_EQ(CompareOperationText(0).View(), u"==");
    EXPECT_EQ(CompareOperationText(1).View(), u"!=");
    EXPECT_EQ(CompareOperationText(7).View(), u"==");
    EXPECT_EQ(ParseCompareOperation(krString(u"!=")), 1);
    EXPECT_EQ(ParseCompareOperation(krString(u" != ")), 0);
    EXPECT_EQ(ParseCompareOperation(krString(u"==")), 0);
}

} // namespace
