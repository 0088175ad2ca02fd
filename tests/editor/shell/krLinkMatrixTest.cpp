// Which links the view makes between two nodes of given kinds: made (once:
// the same link again is silent), refused with a beep, or left without a
// sound. One row per pair of kinds; kinds join the table with their nodes.
#include "editor/krEditMission.h"
#include "tests/editor/shell/krEditingRig.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace krLinkKind
{

namespace
{

enum class Outcome
{
    Made,
    Beep,
    Silent,
    // Passes every test, yet the kind keeps it nowhere.
    Stored0,
};

// Tools of the palette; the root is the document's own.
constexpr int32_t kRoot = 0;
constexpr int32_t kItself = -1;
constexpr int32_t kDummy = 7, kTime = 8, kCount = 9, kReset = 10, kEnable = 11, kDisable = 12, kVolume = 13,
                  kKey = 14, kRandom = 15, kDelay = 16, kEnter = 26, kLeave = 27, kNear = 32,
                  kScriptClean = 34, kCompare = 42, kCreateCar = 17, kHumanDriver = 18, kAIDriver = 19,
                  kSpawnTraffic = 43, kChopper = 54;
constexpr int32_t kTextNote = 6, kKilled = 28, kTriggerTarget = 30, kPlayerCar = 33, kScriptLink = 35,
                  kCheckpoint = 49, kFinish = 50, kBuilding = 55, kDamage = 60, kAddVariable = 62;

struct LinkRow
{
    int32_t source;
    int32_t target;
    int32_t kind;
    Outcome outcome;
};

const LinkRow kLinkRows[] = {
    // Logic kinds link normally with consent; the events consent to volumes only.
    {kCount, kCount, Normal, Outcome::Made},
    {kCount, kEnter, Normal, Outcome::Beep},
    {kDummy, kEnter, Normal, Outcome::Beep},
    {kDelay, kLeave, Normal, Outcome::Beep},
    {kTime, kEnter, Normal, Outcome::Beep},
    {kRandom, kEnter, Normal, Outcome::Beep},
    {kKey, kNear, Normal, Outcome::Beep},
    {kCount, kCount, Target, Outcome::Silent},
    {kTime, kCount, Subject, Outcome::Silent},
    {kDummy, kCount, Alternate, Outcome::Silent},
    // Nodes that link to anything need no consent.
    {kEnable, kEnter, Normal, Outcome::Made},
    {kDisable, kLeave, Normal, Outcome::Made},
    {kReset, kNear, Normal, Outcome::Made},
    {kScriptClean, kEnter, Normal, Outcome::Made},
    // The volume: normal links to enter and leave events only; no alternate links.
    {kVolume, kEnter, Normal, Outcome::Made},
    {kVolume, kLeave, Normal, Outcome::Made},
    {kVolume, kNear, Normal, Outcome::Beep},
    {kVolume, kCount, Normal, Outcome::Beep},
    {kVolume, kCount, Target, Outcome::Made},
    {kVolume, kEnter, Subject, Outcome::Made},
    {kVolume, kCount, Alternate, Outcome::Silent},
    // The events: normal links out, with the target's consent; other kinds to them pass.
    {kEnter, kCount, Normal, Outcome::Made},
    {kLeave, kEnter, Normal, Outcome::Beep},
    {kNear, kCount, Target, Outcome::Silent},
    {kCompare, kEnter, Target, Outcome::Made},
    {kCompare, kNear, Subject, Outcome::Made},
    {kCompare, kLeave, Alternate, Outcome::Made},
    {kCompare, kEnter, Normal, Outcome::Beep},
    // The event, race, target and text nodes.
    {kKilled, kCount, Normal, Outcome::Made},
    {kKilled, kCount, Target, Outcome::Silent},
    {kKilled, kCount, Subject, Outcome::Stored0},
    {kKilled, kCount, Alternate, Outcome::Stored0},
    {kKilled, kEnter, Normal, Outcome::Beep},
    {kDamage, kEnter, Normal, Outcome::Beep},
    {kDamage, kCount, Target, Outcome::Silent},
    {kPlayerCar, kEnter, Normal, Outcome::Beep},
    {kTextNote, kEnter, Normal, Outcome::Beep},
    {kAddVariable, kEnter, Normal, Outcome::Beep},
    {kTriggerTarget, kEnter, Normal, Outcome::Beep},
    {kTriggerTarget, kCount, Target, Outcome::Made},
    {kTriggerTarget, kCount, Subject, Outcome::Silent},
    {kCheckpoint, kCount, Target, Outcome::Silent},
    {kCheckpoint, kCount, Subject, Outcome::Silent},
    {kCheckpoint, kFinish, Alternate, Outcome::Made},
    {kCheckpoint, kEnter, Normal, Outcome::Made},
    {kFinish, kEnter, Normal, Outcome::Made},
    {kFinish, kCheckpoint, Target, Outcome::Made},
    {kFinish, kCheckpoint, Subject, Outcome::Made},
    {kFinish, kPlayerCar, Alternate, Outcome::Made},
    {kBuilding, kLeave, Normal, Outcome::Made},
    {kScriptLink, kNear, Normal, Outcome::Made},
    {kBuilding, kCount, Alternate, Outcome::Silent},
    {kCompare, kDamage, Target, Outcome::Made},
    {kCompare, kKilled, Subject, Outcome::Made},
    {kCheckpoint, kItself, Alternate, Outcome::Silent},
    // The root: normal links to nodes that are no root.
    {kRoot, kCount, Normal, Outcome::Made},
    {kRoot, kEnter, Normal, Outcome::Beep},
    {kRoot, kCount, Target, Outcome::Silent},
    {kRoot, kCount, Alternate, Outcome::Silent},
    // The world kinds: normal links with consent, their target and subject lists.
    {kCreateCar, kEnter, Normal, Outcome::Beep},
    {kChopper, kCount, Normal, Outcome::Made},
    {kSpawnTraffic, kVolume, Normal, Outcome::Made},
    {kHumanDriver, kCount, Target, Outcome::Made},
    {kHumanDriver, kCount, Subject, Outcome::Silent},
    {kAIDriver, kVolume, Target, Outcome::Made},
    {kAIDriver, kCount, Subject, Outcome::Made},
    {kAIDriver, kCount, Alternate, Outcome::Stored0},
    // Never to itself.
    {kCount, kItself, Normal, Outcome::Silent},
    {kVolume, kItself, Target, Outcome::Silent},
};

const char* OutcomeName(Outcome outcome)
{
    switch (outcome)
    {
    case Outcome::Made:
        return "made";
    case Outcome::Beep:
        return "beep";
    case Outcome::Silent:
        return "silent";
    default:
        return "stored nowhere";
    }
}

int32_t LinkOccurrences(krEditNode& source, krEditNode& target, int32_t kind)
{
    const std::vector<int32_t> ids = source.GetLinkIds(kind);
    return int32_t(std::count(ids.begin(), ids.end(), target.GetTriggerId()));
}

TEST(krLinkMatrix, EachPairOfKindsIsLinkedRefusedOrLeftAsItsRulesSay)
{
    for (const LinkRow& row : kLinkRows)
    {
        krEditingRig rig;
        krEditNode& source = row.source == kRoot ? *rig.document.root : rig.Place(row.source, {100, 300});
        krEditNode& target = row.target == kItself ? source : rig.Place(row.target, {400, 300});
        const std::string what = std::to_string(row.source) + " -> " + std::to_string(row.target) + " kind " +
                                 std::to_string(row.kind) + ": " + OutcomeName(row.outcome);
        rig.document.SetModifiedFlag(false);

        rig.Link(source, target, row.kind);
        EXPECT_EQ(rig.driver.GetBeeps().size(), row.outcome == Outcome::Beep ? 1u : 0u) << what;
        if (row.outcome == Outcome::Beep)
        {
            EXPECT_EQ(rig.driver.GetBeeps().front(), ui::kMbIconExclamation) << what;
        }
        const int32_t expected = row.outcome == Outcome::Made ? 1 : 0;
        if (&target != &source)
        {
            EXPECT_EQ(LinkOccurrences(source, target, row.kind), expected) << what;
        }
        EXPECT_EQ(rig.view->selection.nodes, std::vector<krEditNode*>{&target}) << what;
        // A link stored nowhere leaves the mission as it was.
        EXPECT_EQ(rig.document.IsModified(), row.outcome == Outcome::Made) << what;

        // The same link again is never stored twice, and never beeps for that.
        rig.Link(source, target, row.kind);
        if (&target != &source)
        {
            EXPECT_EQ(LinkOccurrences(source, target, row.kind), expected) << what << ", again";
        }
        EXPECT_EQ(rig.driver.GetBeeps().size(), row.outcome == Outcome::Beep ? 2u : 0u) << what << ", again";
    }
}

// A link needs exactly one selected node, and a node under the release.
TEST(krLinkMatrix, NoLinkWithoutOneSourceOrWithoutATarget)
{
    krEditingRig rig;
    krEditNode& a = rig.Place(kCount, {100, 300});
    krEditNode& b = rig.Place(kCount, {400, 300});
    krEditNode& c = rig.Place(kCount, {700, 300});
    rig.view->selection.SelectNode(a, true);
    rig.view->selection.SelectNode(b, false);
    rig.view->LinkSelectedTo(c.GetCentre(), Normal);
    EXPECT_TRUE(a.GetLinkIds(Normal).empty());
    EXPECT_TRUE(b.GetLinkIds(Normal).empty());

    rig.view->selection.Clear();
    rig.view->selection.SelectNode(a, true);
    rig.view->LinkSelectedTo({5000, 5000}, Normal);
    EXPECT_TRUE(a.GetLinkIds(Normal).empty());
    EXPECT_TRUE(rig.view->selection.nodes.empty()) << "the release point's nothing is the selection";
}

// A trigger target keeps one target link: a second is left without a sound
// until the first is deleted.
TEST(krLinkMatrix, ATriggerTargetTakesASecondTargetLinkOnlyOnceTheFirstIsDeleted)
{
    krEditingRig rig;
    krEditNode& target = rig.Place(kTriggerTarget, {100, 300});
    krEditNode& first = rig.Place(kCount, {400, 300});
    krEditNode& second = rig.Place(kCount, {700, 300});
    rig.Link(target, first, Target);
    rig.Link(target, second, Target);
    EXPECT_EQ(target.GetLinkIds(Target), std::vector<int32_t>{first.GetTriggerId()});
    EXPECT_TRUE(rig.driver.GetBeeps().empty());

    rig.view->selection.Clear();
    rig.view->selection.links = {{target.GetTriggerId(), first.GetTriggerId(), Target}};
    rig.view->DeleteSelected();
    EXPECT_EQ(target.GetLinkIds(Target), std::vector<int32_t>{0}) << "the slot is empty";
    rig.Link(target, second, Target);
    EXPECT_EQ(target.GetLinkIds(Target), std::vector<int32_t>{second.GetTriggerId()});
}

} // namespace

} // namespace krLinkKind
