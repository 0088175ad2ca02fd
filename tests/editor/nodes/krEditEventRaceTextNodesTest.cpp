// The event, race, target and text nodes as the palette makes them: their
// titles, lines, colours, sizes and the link kinds they offer; where each link
// kind goes; missions saved with values that are not the defaults, reopened
// by the editor and by the game; and missions of older data versions or with
// values no dialog gives, read by the editor.
#include "editor/nodes/krEditEntityEventNodes.h"
#include "editor/nodes/krEditRaceNodes.h"
#include "editor/nodes/krEditScriptTextNodes.h"
#include "editor/nodes/krEditTriggerTargetNode.h"
#include "editor/shell/krEditorPalette.h"
#include "game/modes/krModeTriggerClasses.h"
#include "tests/editor/krEditorReadBack.h"
#include "tests/game/missions/krMissionTestKinds.h"
#include "tools/mission/EventNodeRecords.h"
#include "tools/mission/MissionWriter.h"
#include "tools/mission/RaceMission.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

// The fill and selected-fill values the nodes report. The text note uses the orange pair and every
// other kind in the palette table uses the blue pair.
constexpr uint32_t kBlue = 0xFF9B9B, kBlueSelected = 0xFF9B00;
constexpr uint32_t kOrange = 0x9B9BFF, kOrangeSelected = 0x009BFF;
using Offered = std::array<bool, krLinkKind::Count>;
using Floats = std::array<float, 4>;

// Copies the four components into an array, so a whole vector is compared in one EXPECT_EQ and
// printed on failure. Vector needs members x, y, z and w.
template <class Vector> Floats Xyzw(const Vector& v)
{
    return {v.x, v.y, v.z, v.w};
}

// Each case makes one palette kind with a null context and checks its title, its initial lines,
// both fills, its size, whether its links are unconditional, and which link kinds it offers.
TEST(krEditEventRaceTextNodes, ThePaletteMakesEachKindWithItsTitleLinesColoursSizeAndLinkKinds)
{
    struct Case
    {
        int32_t tool;
        std::u16string title;
        std::vector<std::u16string> lines;
        uint32_t fill, selectedFill;
        int32_t height;
        bool unconditional;
        Offered offered; // normal, target, subject, alternate
    };
    const Case cases[] = {
        {60, u"Damage trigger", {u"Refer killer = False"}, kBlue, kBlueSelected, 37, false, {1, 0, 0, 0}},
        {28,
         u"Entity Killed Event",
         {u"Refer killer = False"},
         kBlue,
         kBlueSelected,
         37,
         false,
         {1, 0, 1, 1}},
        {33, u"Player-Car Trigger", {u""}, kBlue, kBlueSelected, 37, false, {1, 0, 0, 0}},
        {55, u"Building Trigger", {u""}, kBlue, kBlueSelected, 37, true, {1, 0, 0, 0}},
        {49, u"Checkpoint", {u"AlwaysRender = False"}, kBlue, kBlueSelected, 37, true, {1, 0, 0, 1}},
        {50, u"Finish", {u"", u""}, kBlue, kBlueSelected, 53, true, {1, 1, 1, 1}},
        {30, u"Create Trigger Target", {u""}, kBlue, kBlueSelected, 37, false, {1, 1, 0, 0}},
        {35, u"Script Link", {u""}, kBlue, kBlueSelected, 37, true, {1, 0, 0, 0}},
        {6, u"Text Note", {u""}, kOrange, kOrangeSelected, 37, false, {1, 0, 0, 0}},
        {62, u"Editor Add Variable", {u""}, kBlue, kBlueSelected, 37, false, {1, 0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.tool);
        const krEditNodeFactory* factory = FindPaletteEntry(c.tool)->factory;
        ASSERT_NE(factory, nullptr);
        // The node is made with no game context, and unique_ptr owns it.
        const std::unique_ptr<krEditNode> node(factory->CreateForContext(nullptr));
        // A reference dynamic_cast throws std::bad_cast if a kind is not a trigger node, so such a
        // kind fails here.
        auto& body = dynamic_cast<krEditTriggerNode&>(*node);
        EXPECT_EQ(std::u16string(node->title.View()), c.title);
        EXPECT_EQ(NodeLines(body), c.lines);
        EXPECT_EQ(node->GetFillColor(), c.fill);
        EXPECT_EQ(node->GetSelectedFillColor(), c.selectedFill);
        // Every kind is 150 wide. Finish, the only kind with two lines, is 53 high and the others
        // are 37.
        EXPECT_EQ(node->GetSize().cx, 150);
        EXPECT_EQ(node->GetSize().cy, c.height);
        EXPECT_EQ(node->unconditionalLinks, c.unconditional);
        for (int32_t kind = 0; kind < krLinkKind::Count; ++kind)
            EXPECT_EQ(node->SupportsLinkKind(kind), c.offered[size_t(kind)]) << "kind " << kind;
        // Kind numbers outside 0 to Count-1 are refused at both ends.
        EXPECT_FALSE(node->SupportsLinkKind(krLinkKind::Count));
        EXPECT_FALSE(node->SupportsLinkKind(-1));
    }
}

// The flag decides as a whole: 0x100 refers to the killer, as the game reads it.
TEST(krEditEventRaceTextNodes, TheReferLineFollowsTheWholeFlagAndTheCheckpointLineItsByte)
{
    krEditDamageTrigger damage;
    krEditEntityKilledEvent killed;
    // Every nonzero flag gives True, including 2, 0x100 and -1; only 0 gives False.
    for (const int32_t flag : {0, 1, 2, 0x100, -1})
    {
        damage.referMode = flag;
        killed.referMode = flag;
        damage.UpdateTexts();
        killed.UpdateTexts();
        const std::u16string line = flag != 0 ? u"Refer killer = True" : u"Refer killer = False";
        EXPECT_EQ(NodeLines(damage)[0], line) << flag;
        EXPECT_EQ(NodeLines(killed)[0], line) << flag;
    }
    krEditCheckpoint checkpoint;
    // An alwaysVisible of 2 also renders as True.
    checkpoint.alwaysVisible = 2;
    checkpoint.UpdateTexts();
    EXPECT_EQ(NodeLines(checkpoint)[0], u"AlwaysRender = True");
}

// Nodes of the kinds in a scene, as the view links them.
struct LinkRig
{
    // Two plain triggers serve as link ends. A() and B() return their trigger ids, which are the
    // values the link lists store.
    MissionRig rig;
    krEditDummyTrigger* a = rig.Add<krEditDummyTrigger>();
    krEditDummyTrigger* b = rig.Add<krEditDummyTrigger>();
    int32_t A() { return a->GetTriggerId(); }
    int32_t B() { return b->GetTriggerId(); }
};

// Gathers each kind's ids into an array indexed by kind, so all of a node's links compare in one
// assertion.
std::array<std::vector<int32_t>, krLinkKind::Count> AllLinks(krEditNode& node)
{
    std::array<std::vector<int32_t>, krLinkKind::Count> links;
    for (int32_t kind = 0; kind < krLinkKind::Count; ++kind)
        links[size_t(kind)] = node.GetLinkIds(kind);
    return links;
}

TEST(krEditEventRaceTextNodes, AKilledEventKeepsNormalLinksOnlyAndOffersNoTargetLink)
{
    LinkRig links;
    auto* killed = links.rig.Add<krEditEntityKilledEvent>();
    // Adding a under all four kinds leaves a single id, in the normal list. The subject and
    // alternate lists stay empty even though the palette shows this kind offering those kinds.
    for (int32_t kind = 0; kind < krLinkKind::Count; ++kind)
        killed->AddLink(*links.a, kind);
    EXPECT_EQ(killed->links, std::vector<int32_t>{links.A()});
    EXPECT_EQ(AllLinks(*killed), (std::array<std::vector<int32_t>, 4>{{{links.A()}, {}, {}, {}}}));
    // Removing by another kind leaves the normal link.
    for (const int32_t kind : {krLinkKind::Target, krLinkKind::Subject, krLinkKind::Alternate})
        killed->RemoveLink(*links.a, kind);
    EXPECT_EQ(killed->links, std::vector<int32_t>{links.A()});
    killed->RemoveLink(*links.a, krLinkKind::Normal);
    EXPECT_TRUE(killed->links.empty());
}

TEST(krEditEventRaceTextNodes, ATriggerTargetTakesOneTargetLinkUntilAnyRemovalClearsIt)
{
    LinkRig links;
    auto* target = links.rig.Add<krEditTriggerTarget>();
    ASSERT_TRUE(target->SupportsLinkKind(krLinkKind::Target));
    // The target link is held in parentEntity rather than in a list; afterwards the node no longer
    // offers a target link.
    target->AddLink(*links.a, krLinkKind::Target);
    target->AddLink(*links.b, krLinkKind::Normal);
    EXPECT_EQ(target->parentEntity, links.A());
    EXPECT_FALSE(target->SupportsLinkKind(krLinkKind::Target)) << "no second target link";
    EXPECT_EQ(AllLinks(*target), (std::array<std::vector<int32_t>, 4>{{{links.B()}, {links.A()}, {}, {}}}));
    // Removing names any node: the slot empties all the same.
    target->RemoveLink(*links.b, krLinkKind::Target);
    EXPECT_EQ(target->parentEntity, 0);
    EXPECT_TRUE(target->SupportsLinkKind(krLinkKind::Target));
    EXPECT_EQ(target->links, std::vector<int32_t>{links.B()});
}

TEST(krEditEventRaceTextNodes, EachRaceLinkKindGoesToItsOwnListAndLeavesTheOthers)
{
    LinkRig links;
    auto* checkpoint = links.rig.Add<krEditCheckpoint>();
    // a lands once in links and once in alternateLinks; the target and subject kinds add nothing
    // to the checkpoint's lists.
    for (int32_t kind = 0; kind < krLinkKind::Count; ++kind)
        checkpoint->AddLink(*links.a, kind);
    EXPECT_EQ(checkpoint->links, std::vector<int32_t>{links.A()});
    EXPECT_EQ(checkpoint->alternateLinks, std::vector<int32_t>{links.A()});

    auto* finish = links.rig.Add<krEditFinish>();
    // On a finish, normal goes to links, target goes to lapLinks in the order added, subject goes
    // to extraLinks and alternate goes to racerSources.
    finish->AddLink(*links.a, krLinkKind::Normal);
    finish->AddLink(*links.a, krLinkKind::Target);
    finish->AddLink(*links.b, krLinkKind::Target);
    finish->AddLink(*links.a, krLinkKind::Subject);
    finish->AddLink(*links.b, krLinkKind::Alternate);
    // The lap links are the target links; the racer sources the alternate ones.
    EXPECT_EQ(finish->links, std::vector<int32_t>{links.A()});
    EXPECT_EQ(finish->lapLinks, (std::vector<int32_t>{links.A(), links.B()}));
    EXPECT_EQ(finish->extraLinks, std::vector<int32_t>{links.A()});
    EXPECT_EQ(finish->racerSources, std::vector<int32_t>{links.B()});
    // Removing a by Target takes it only from lapLinks; a stays in links and extraLinks.
    finish->RemoveLink(*links.a, krLinkKind::Target);
    EXPECT_EQ(finish->lapLinks, std::vector<int32_t>{links.B()});
    EXPECT_EQ(finish->links, std::vector<int32_t>{links.A()});
    EXPECT_EQ(finish->extraLinks, std::vector<int32_t>{links.A()});
}

// The first 32 bytes of the game's placement, as sent, to a selected node.
TEST(krEditEventRaceTextNodes, APlacementFromTheGameMovesCheckpointsAndTargetsExactlyAndNoLine)
{
    MissionRig rig;
    auto* checkpoint = rig.Add<krEditCheckpoint>();
    auto* target = rig.Add<krEditTriggerTarget>();
    auto* building = rig.Add<krEditBuildingTrigger>();
    target->name = krString(u"Gate");
    target->parentEntity = 77;
    target->UpdateTexts();
    const float nan = std::nanf("");
    // The record is two four-float vectors followed by a float and an int; the two vectors make up
    // the 32 bytes that are applied.
    krTriggerSendOrientationData pose{{1, 2, 3, 4}, {5, 6, 7, 8}, 0.5f, 1};
    // The position holds a NaN, a negative zero and a large finite value, to show they are copied
    // without checking.
    krTriggerSendOrientationData odd{{nan, -0.0f, 3e38f, 4}, {0, 0, 0, 0}, 0, 0};
    // Each node is cast to its game base class, so the message goes through the game's handler.
    for (krMessageReceiver* node : std::initializer_list<krMessageReceiver*>{
             static_cast<krCheckpoint*>(checkpoint), static_cast<krTriggerTarget*>(target),
             static_cast<krBuildingTrigger*>(building)})
        EXPECT_EQ(node->HandleMessage(krTriggerSendOrientation::ClassId, &pose, sizeof pose, 0, 0), 1);
    EXPECT_EQ(Xyzw(checkpoint->position), (Floats{1, 2, 3, 4}));
    EXPECT_EQ(Xyzw(checkpoint->rotation), (Floats{5, 6, 7, 8}));
    EXPECT_EQ(Xyzw(target->position), (Floats{1, 2, 3, 4}));
    EXPECT_EQ(Xyzw(target->orientation), (Floats{5, 6, 7, 8}));
    EXPECT_EQ(NodeLines(*checkpoint)[0], u"AlwaysRender = False");
    EXPECT_EQ(NodeLines(*target)[0], u"Gate");
    EXPECT_EQ(target->parentEntity, 77);
    EXPECT_EQ(NodeLines(*building)[0], u"");

    // A record shorter than the whole is not taken; a position that is no number is kept as sent.
    EXPECT_EQ(static_cast<krCheckpoint*>(checkpoint)
                  ->HandleMessage(krTriggerSendOrientation::ClassId, &odd, 32, 0, 0),
              0);
    EXPECT_EQ(Xyzw(checkpoint->position), (Floats{1, 2, 3, 4}));
    static_cast<krTriggerTarget*>(target)->HandleMessage(krTriggerSendOrientation::ClassId, &odd, sizeof odd,
                                                         0, 0);
    EXPECT_TRUE(std::isnan(target->position.x));
    // signbit is used because EXPECT_EQ would also accept a positive zero here.
    EXPECT_TRUE(std::signbit(target->position.y));
    EXPECT_EQ(target->position.z, 3e38f);
}

// A copy (as paste makes) holds the saved values and links of its source, with
// nothing the game loaded, and a target copy is in no game's list either.
TEST(krEditEventRaceTextNodes, ACopyHasTheSourcesValuesAndLinks)
{
    LinkRig links;
    auto* checkpoint = links.rig.Add<krEditCheckpoint>();
    // Each source gets the factory of its palette kind (49, 50 and 30 in the palette table) before
    // Clone.
    checkpoint->factory = FindPaletteEntry(49)->factory;
    checkpoint->meshName = krString(u"Gate.KRM");
    checkpoint->size = 40.0f;
    checkpoint->time = 9.0f;
    checkpoint->alwaysVisible = 1;
    checkpoint->position = {1, 2, 3, 4};
    checkpoint->AddLink(*links.a, krLinkKind::Normal);
    checkpoint->AddLink(*links.b, krLinkKind::Alternate);
    checkpoint->UpdateTexts();
    const std::unique_ptr<krEditNode> made(checkpoint->Clone());
    auto* copy = dynamic_cast<krEditCheckpoint*>(made.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->meshName.View(), u"Gate.KRM");
    EXPECT_EQ(copy->size, 40.0f);
    EXPECT_EQ(copy->time, 9.0f);
    EXPECT_EQ(Xyzw(copy->position), (Floats{1, 2, 3, 4}));
    // The copy's four link lists match the source's, and it renders the same line.
    EXPECT_EQ(AllLinks(*copy), AllLinks(*checkpoint));
    EXPECT_EQ(NodeLines(*copy)[0], u"AlwaysRender = True");
    // Clearing the copy's list leaves the source's list as it was, so the two do not share
    // storage.
    copy->alternateLinks.clear();
    EXPECT_EQ(checkpoint->alternateLinks, std::vector<int32_t>{links.B()});

    auto* finish = links.rig.Add<krEditFinish>();
    finish->factory = FindPaletteEntry(50)->factory;
    finish->lapCount = 3;
    for (int32_t kind = 0; kind < krLinkKind::Count; ++kind)
        finish->AddLink(kind % 2 ? *links.a : *links.b, kind);
    const std::unique_ptr<krEditNode> finishCopy(finish->Clone());
    ASSERT_NE(finishCopy, nullptr);
    EXPECT_EQ(dynamic_cast<krEditFinish&>(*finishCopy).lapCount, 3);
    EXPECT_EQ(AllLinks(*finishCopy), AllLinks(*finish));

    auto* target = links.rig.Add<krEditTriggerTarget>();
    target->factory = FindPaletteEntry(30)->factory;
    // Only the original enters the game's target list. The clone is never added, and after the
    // original leaves, the list is empty.
    target->EnterGame(&links.rig.game);
    const std::unique_ptr<krEditNode> targetCopy(target->Clone());
    ASSERT_NE(targetCopy, nullptr);
    EXPECT_EQ(links.rig.game.targets.targets, std::vector<krTriggerTarget*>{target});
    target->LeaveDirectory();
    EXPECT_TRUE(links.rig.game.targets.targets.empty());
}

// Reads through the palette's factories with the game as the editor's context.
std::vector<int32_t> ReadInEditor(MissionRig& rig, const std::vector<uint8_t>& saved)
{
    // Reads saved bytes through the palette's factories into rig.scene, with the game as context,
    // and returns the root ids.
    return ReadThroughPalette(rig.scene, saved, &rig.game);
}

TEST(krEditEventRaceTextNodes, AMissionWithOtherValuesReopensTheSameInTheEditorAndTheGame)
{
    // Every kind gets values that differ from its defaults, and every non-normal link slot is
    // used. All nodes are reachable from damage, the single root, through links.
    MissionRig editor;
    auto* damage = editor.Add<krEditDamageTrigger>();
    damage->referMode = 1;
    damage->checkAll = 1;
    damage->threshold = 12.5f;
    auto* killed = editor.Add<krEditEntityKilledEvent>();
    killed->killerMustBePlayer1 = 1;
    auto* car = editor.Add<krEditPlayerCarTrigger>();
    car->number = 2.5f;
    auto* building = editor.Add<krEditBuildingTrigger>();
    building->buildingName = krString(u"Tower");
    auto* checkpoint = editor.Add<krEditCheckpoint>();
    checkpoint->alwaysVisible = 1;
    checkpoint->size = -5.0f;
    checkpoint->time = -7.5f;
    checkpoint->meshName = krString(u"Gate.KRM");
    auto* finish = editor.Add<krEditFinish>();
    finish->lapCount = 0;
    finish->trackDirection = -1;
    finish->aiLookAheadTime = 2.5f;
    auto* target = editor.Add<krEditTriggerTarget>();
    target->name = krString(u"Spot");
    target->position = {1, 2, 3, 4};
    auto* link = editor.Add<krEditScriptLink>();
    link->scriptName = krString(u"Next");
    link->cleanOldScript = 0;
    auto* note = editor.Add<krEditTextNote>();
    note->text = krString(u"Two\r\nlines");
    auto* add = editor.Add<krEditEditorAddVariable>();
    add->scriptText = krString(u"var('x', 1)");
    add->saveConfig = 1;
    add->resultMustBeTrue = 1;
    // The finish line's racers and laps, the checkpoint's alternate, the target's parent.
    finish->racerSources = {car->GetTriggerId()};
    finish->lapLinks = {checkpoint->GetTriggerId()};
    finish->extraLinks = {note->GetTriggerId()};
    checkpoint->alternateLinks = {add->GetTriggerId()};
    target->parentEntity = building->GetTriggerId();
    damage->links = {killed->GetTriggerId(), finish->GetTriggerId(), target->GetTriggerId(),
                     link->GetTriggerId()};
    // Only damage's id is passed; the other nodes are saved because they are reachable through its
    // links.
    const std::vector<uint8_t> saved = editor.Save({damage->GetTriggerId()});

    MissionRig again;
    const std::vector<int32_t> roots = ReadInEditor(again, saved);
    ASSERT_EQ(roots.size(), 1u);
    auto* d = again.Get<krEditDamageTrigger>(roots.at(0));
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->links.size(), 4u);
    EXPECT_EQ(NodeLines(*d)[0], u"Refer killer = True");
    EXPECT_EQ(d->checkAll, 1);
    EXPECT_EQ(d->threshold, 12.5f);
    // The links come back in saved order: killed, finish, target, script link.
    auto* k = again.Get<krEditEntityKilledEvent>(d->links[0]);
    auto* f = again.Get<krEditFinish>(d->links[1]);
    auto* t = again.Get<krEditTriggerTarget>(d->links[2]);
    auto* l = again.Get<krEditScriptLink>(d->links[3]);
    ASSERT_TRUE(k && f && t && l);
    EXPECT_EQ(k->killerMustBePlayer1, 1);
    EXPECT_EQ(f->trackDirection, -1);
    EXPECT_EQ(f->aiLookAheadTime, 2.5f);
    EXPECT_EQ(f->GetFillColor(), kBlue);
    EXPECT_EQ(NodeLines(*t)[0], u"Spot");
    EXPECT_EQ(Xyzw(t->position), (Floats{1, 2, 3, 4}));
    // Reading with the game as context still registers no editor target in the game's list.
    EXPECT_TRUE(again.game.targets.targets.empty()) << "the editor's targets are none of the game's";
    EXPECT_EQ(NodeLines(*l)[0], u"Next");
    EXPECT_EQ(l->cleanOldScript, 0);
    auto* c = again.Get<krEditPlayerCarTrigger>(f->racerSources.at(0));
    auto* cp = again.Get<krEditCheckpoint>(f->lapLinks.at(0));
    auto* n = again.Get<krEditTextNote>(f->extraLinks.at(0));
    auto* b = again.Get<krEditBuildingTrigger>(t->parentEntity);
    ASSERT_TRUE(c && cp && n && b);
    EXPECT_EQ(c->number, 2.5f);
    EXPECT_EQ(NodeLines(*cp)[0], u"AlwaysRender = True");
    EXPECT_EQ(cp->size, -5.0f);
    EXPECT_EQ(cp->time, -7.5f);
    EXPECT_EQ(NodeLines(*n)[0], u"Two\r\nlines");
    EXPECT_EQ(b->buildingName.View(), u"Tower");
    auto* v = again.Get<krEditEditorAddVariable>(cp->alternateLinks.at(0));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(NodeLines(*v)[0], u"var('x', 1)");
    EXPECT_EQ(v->saveConfig, 1);
    EXPECT_EQ(v->resultMustBeTrue, 1);
    // Saving the reopened mission gives the same bytes, so the editor's round trip keeps every
    // value.
    EXPECT_EQ(again.Save(roots), saved);

    // The game reads the same values into its own kinds.
    MissionRig game;
    // The same bytes are read with the game's factories into game kinds, none of them an edit
    // node. Here the target does enter the game's list, and saving again gives identical bytes.
    const std::vector<int32_t> gameRoots = game.Load(saved, 1, ModeTriggerFactories());
    ASSERT_EQ(gameRoots.size(), 1u);
    auto* gd = game.Get<krDamageTrigger>(gameRoots.at(0));
    ASSERT_NE(gd, nullptr);
    EXPECT_EQ(dynamic_cast<krEditNode*>(gd), nullptr);
    EXPECT_EQ(gd->threshold, 12.5f);
    auto* gt = game.Get<krTriggerTarget>(gd->links.at(2));
    auto* gf = game.Get<krFinish>(gd->links.at(1));
    ASSERT_TRUE(gt && gf);
    EXPECT_EQ(gt->name.View(), u"Spot");
    EXPECT_EQ(game.game.targets.targets, std::vector<krTriggerTarget*>{gt});
    auto* gcp = game.Get<krCheckpoint>(gf->lapLinks.at(0));
    ASSERT_NE(gcp, nullptr);
    EXPECT_EQ(gcp->meshName.View(), u"Gate.KRM");
    EXPECT_EQ(gcp->size, -5.0f);
    EXPECT_EQ(game.Get<krPlayerCarTrigger>(gf->racerSources.at(0))->number, 2.5f);
    EXPECT_EQ(game.Save(gameRoots), saved);
}

// Records the project's writer never makes, read by the editor: older data
// versions, long texts, a target that is its own parent, a gate of negative size.
TEST(krEditEventRaceTextNodes, OlderAndHostileRecordsOpenInTheEditor)
{
    using Check = std::function<void(MissionRig&, const std::vector<int32_t>&)>;
    // Each case gives a trace label, the record bytes, and a check to run on the rig and the root
    // ids read from them.
    struct Case
    {
        std::string what;
        std::vector<uint8_t> bytes;
        Check check;
    };
    const std::vector<Case> cases = {
        {"a player car of version 49 holds no number", mission::PlayerCarOfVersion49(),
         [](MissionRig& rig, const std::vector<int32_t>& roots)
         {
             auto* node = rig.Get<krEditPlayerCarTrigger>(roots[0]);
             ASSERT_NE(node, nullptr);
             // A version-49 player car has no number field, so number reads as 0.
             EXPECT_EQ(node->number, 0.0f);
             EXPECT_EQ(node->GetFillColor(), kBlue);
         }},
        {"a killed event of version 75 holds no player-1 flag", mission::KilledEventOfVersion75(),
         [](MissionRig& rig, const std::vector<int32_t>& roots)
         {
             auto* node = rig.Get<krEditEntityKilledEvent>(roots[0]);
             ASSERT_NE(node, nullptr);
             // killerMustBePlayer1 is 0 at version 75, while checkAll and the refer flag are still
             // read from the record.
             EXPECT_EQ(node->killerMustBePlayer1, 0);
             EXPECT_EQ(node->checkAll, 1);
             EXPECT_EQ(NodeLines(*node)[0], u"Refer killer = True");
         }},
        {"an add-variable node of version 70 holds neither flag", mission::AddVariableOfVersion(70, u"x=1"),
         [](MissionRig& rig, const std::vector<int32_t>& roots)
         {
             auto* node = rig.Get<krEditEditorAddVariable>(roots[0]);
             ASSERT_NE(node, nullptr);
             // At version 70 both flags are 0; at version 80 only saveConfig is read.
             EXPECT_EQ(node->saveConfig, 0);
             EXPECT_EQ(node->resultMustBeTrue, 0);
             EXPECT_EQ(NodeLines(*node)[0], u"x=1");
         }},
        {"an add-variable node of version 80 holds the save flag only",
         mission::AddVariableOfVersion(80, u"y"),
         [](MissionRig& rig, const std::vector<int32_t>& roots)
         {
             auto* node = rig.Get<krEditEditorAddVariable>(roots[0]);
             ASSERT_NE(node, nullptr);
             EXPECT_EQ(node->saveConfig, 1);
             EXPECT_EQ(node->resultMustBeTrue, 0);
         }},
        {"a trigger target of version 77 holds no name", mission::TriggerTargetOfVersion(77),
         [](MissionRig& rig, const std::vector<int32_t>& roots)
         {
             auto* node = rig.Get<krEditTriggerTarget>(roots[0]);
             ASSERT_NE(node, nullptr);
             // A version-77 target has no name, so its line is empty, and it still offers a target
             // link. The orientation expected here differs from the version-14 case.
             EXPECT_EQ(Xyzw(node->position), (Floats{1, 2, 3, 0}));
             EXPECT_EQ(Xyzw(node->orientation), (Floats{0, 0, 1, 0}));
             EXPECT_EQ(NodeLines(*node)[0], u"");
             EXPECT_TRUE(node->SupportsLinkKind(krLinkKind::Target));
         }},
        {"a trigger target of version 14 holds no orientation", mission::TriggerTargetOfVersion(14),
         [](MissionRig& rig, const std::vector<int32_t>& roots)
         {
             auto* node = rig.Get<krEditTriggerTarget>(roots[0]);
             ASSERT_NE(node, nullptr);
             EXPECT_EQ(Xyzw(node->orientation), (Floats{0, 0, 0, 1}));
         }},
        {"a trigger target whose parent is itself", mission::SelfParentTarget(),
         [](MissionRig& rig, const std::vector<int32_t>& roots)
         {
             auto* node = rig.Get<krEditTriggerTarget>(roots[0]);
             ASSERT_NE(node, nullptr);
             // The target's parent is its own id. Drawing its links must return, and removing the
             // self link clears the parent while the normal link to itself stays.
             EXPECT_EQ(node->parentEntity, roots[0]);
             EXPECT_EQ(NodeLines(*node)[0], u"Self");
             EXPECT_FALSE(node->SupportsLinkKind(krLinkKind::Target));
             ui::Canvas canvas;
             node->DrawLinks(rig.scene, {}, canvas);
             node->RemoveLink(*node, krLinkKind::Target);
             EXPECT_EQ(node->parentEntity, 0);
             EXPECT_EQ(node->links, std::vector<int32_t>{roots[0]});
         }},
        {"texts of 100,000 characters are lines as they are", mission::LongTexts(100000),
         [](MissionRig& rig, const std::vector<int32_t>& roots)
         {
             // The three roots are a note, a script link and an add-variable node, in that order.
             ASSERT_EQ(roots.size(), 3u);
             auto* note = rig.Get<krEditTextNote>(roots[0]);
             auto* link = rig.Get<krEditScriptLink>(roots[1]);
             auto* add = rig.Get<krEditEditorAddVariable>(roots[2]);
             ASSERT_TRUE(note && link && add);
             EXPECT_EQ(NodeLines(*note)[0], std::u16string(100000, u'x'));
             EXPECT_EQ(NodeLines(*link)[0].size(), 100000u);
             // The add-variable text holds printf conversion sequences; it must appear literally,
             // and drawing both nodes must return.
             EXPECT_EQ(NodeLines(*add)[0], u"%s%n%ls") << "a text, never a format";
             ui::Canvas canvas;
             note->Draw(canvas);
             add->Draw(canvas);
         }},
        {"a checkpoint of negative size and time, its names empty", mission::NegativeCheckpoint(),
         [](MissionRig& rig, const std::vector<int32_t>& roots)
         {
             auto* node = rig.Get<krEditCheckpoint>(roots[0]);
             ASSERT_NE(node, nullptr);
             // Negative size and time are kept as read, and empty names leave the line at its
             // default.
             EXPECT_EQ(node->size, -5.0f);
             EXPECT_EQ(node->time, -7.5f);
             EXPECT_TRUE(node->meshName.IsEmpty());
             EXPECT_EQ(NodeLines(*node)[0], u"AlwaysRender = False");
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each case reads into a new rig. Afterwards no target is in the game's list, and saving
        // the roots gives non-empty bytes.
        MissionRig rig;
        const std::vector<int32_t> roots = ReadInEditor(rig, c.bytes);
        ASSERT_FALSE(roots.empty());
        c.check(rig, roots);
        EXPECT_TRUE(rig.game.targets.targets.empty());
        EXPECT_FALSE(rig.Save(roots).empty());
    }
}

// The demo's course as the editor opens it: its gates, finish line and
// targets are editor nodes, and no target is the game's.
TEST(krEditEventRaceTextNodes, TheDemoMissionOpensWithItsCourseAndTargets)
{
    MissionRig rig;
    // The palette is built first so that EditorFactories has entries to register.
    BuildEditorPalette();
    krSerializeLoad reader;
    reader.scene = &rig.scene;
    reader.context = &rig.game;
    // The first factory of a class id is the one the reader asks: the game's
    // stand in for the kinds the editor has no nodes of yet.
    for (krEditNodeFactory* entry : EditorFactories())
        reader.AddFactory(*entry);
    for (const krSerializeFactory* factory : MissionRig::Factories())
        reader.AddFactory(*factory);
    for (const krSerializeFactory* factory : ModeTriggerFactories())
        reader.AddFactory(*factory);
    krMemoryReadStream in(mission::DemoMission(), krString(u"Missions\\Demo.krScript"));
    std::vector<int32_t> roots;
    // The demo is read with the same 1 argument that game.Load receives above; the roots must not
    // be empty.
    reader.ReadDump(in, roots, 1);
    ASSERT_FALSE(roots.empty());
    std::vector<krMessageReceiver*> gates, finishes, targets;
    rig.scene.FindAllEntitiesOfClass(gates, krCheckpoint::ClassId);
    rig.scene.FindAllEntitiesOfClass(finishes, krFinish::ClassId);
    rig.scene.FindAllEntitiesOfClass(targets, krTriggerTarget::ClassId);
    // Every gate, finish and target found by class id must be an editor node, not one made by the
    // game factories registered after the editor's.
    for (const auto* list : {&gates, &finishes, &targets})
        for (krMessageReceiver* entity : *list)
            EXPECT_NE(dynamic_cast<krEditNode*>(entity), nullptr);
    EXPECT_EQ(gates.size(), size_t(mission::kDemoGates));
    EXPECT_EQ(finishes.size(), 1u);
    EXPECT_FALSE(targets.empty());
    // The game's target list stays empty, so none of the demo's targets went to the game.
    EXPECT_TRUE(rig.game.targets.targets.empty());
}

} // namespace
