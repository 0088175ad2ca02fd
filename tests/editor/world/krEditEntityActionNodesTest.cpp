// The entity action nodes: identity, lines and colours; their links; the hurt
// and show-model dialogs as the user answers them, with damage no dialog
// gives; the show model's pose; their records as the game reads them and the
// game's writer's missions opened in the editor; hostile records.
#include "editor/world/krEditEntityActionNodes.h"
#include "editor/krEditNodeFactory.h"
#include "game/missions/krSerializeSave.h"
#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "tests/editor/world/krWorldMissionRead.h"
#include "tests/editor/world/krWorldNodeChecks.h"
#include "tests/game/missions/krMissionTestKinds.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krUiTestDriver.h"
#include "tools/mission/DumpBuilder.h"
#include "tools/mission/MissionWriter.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace
{

// Each row gives the node twice, then its class name, class id, default lines and height. The
// height is 37 for one line and 53 for the show model's two.
TEST(krEditEntityActionNodes, NewNodesShowTheirDefaultsAndLinkWithoutAsking)
{
    const krEditDestroyEntity destroy;
    const krEditHurtEntity hurt;
    const krEditShowModel show;
    ExpectNewWorldNodes({
        {destroy, destroy, u"krEditDestroyEntity", 1409172118, {u""}, 37},
        {hurt, hurt, u"krEditHurtEntity", 1600932148, {u"Damage = 0.00"}, 37},
        {show, show, u"krEditShowModel", 1672294151, {u"Models\\Arrow.KRM", u"Collision = False"}, 53},
    });
    // Names of the message classes, no nodes.
    EXPECT_EQ(krEditRemoveEntity::ClassName().View(), u"krEditRemoveEntity");
    // The message classes have only a name and an id to check; no node of them is made.
    EXPECT_EQ(krEditRemoveEntity::ClassId, 1943006459);
    EXPECT_EQ(krEditHideEntity::ClassName().View(), u"krEditHideEntity");
    EXPECT_EQ(krEditHideEntity::ClassId, 668113894);
}

TEST(krEditEntityActionNodes, HurtTakesEveryKindWithOneTargetAndShowModelTargetsOnly)
{
    MissionRig rig;
    auto* destroy = rig.Add<krEditDestroyEntity>();
    auto* hurt = rig.Add<krEditHurtEntity>();
    auto* show = rig.Add<krEditShowModel>();
    auto* other = rig.Add<krEditDestroyEntity>();
    const int32_t a = destroy->GetEntityId(), b = other->GetEntityId();
    // Destroy supports Normal only, hurt every kind, and show model the kinds up to Target.
    for (int32_t kind = 0; kind < krLinkKind::Count; ++kind)
    {
        EXPECT_EQ(destroy->SupportsLinkKind(kind), kind == krLinkKind::Normal) << kind;
        EXPECT_TRUE(hurt->SupportsLinkKind(kind)) << kind;
        EXPECT_EQ(show->SupportsLinkKind(kind), kind <= krLinkKind::Target) << kind;
    }
    // Hurt keeps a single target in sourceLink, so the second AddLink overwrites the first id.
    hurt->AddLink(*destroy, krLinkKind::Target);
    hurt->AddLink(*other, krLinkKind::Target);
    EXPECT_EQ(hurt->sourceLink, b) << "the later target replaces the earlier";
    EXPECT_TRUE(hurt->SupportsLinkKind(krLinkKind::Target));
    // Removing a Target link clears sourceLink to 0 even though destroy is no longer the linked
    // node.
    hurt->RemoveLink(*destroy, krLinkKind::Target);
    EXPECT_EQ(hurt->sourceLink, 0) << "whichever node is passed";
    // Subject links go to targetLinks. Destroy is added twice and removed once, and the removal
    // takes away only one copy, leaving {a, b}.
    hurt->AddLink(*destroy, krLinkKind::Subject);
    hurt->AddLink(*destroy, krLinkKind::Subject);
    hurt->AddLink(*other, krLinkKind::Subject);
    hurt->RemoveLink(*destroy, krLinkKind::Subject);
    EXPECT_EQ(hurt->targetLinks, (std::vector<int32_t>{a, b}));
    // AddLink accepts repeats, but CanAddLink refuses a node already linked by this kind.
    EXPECT_FALSE(hurt->CanAddLink(*other, krLinkKind::Subject)) << "the shell links a node once";
    // An Alternate link is accepted and kept nowhere: links and targetLinks stay unchanged and
    // GetLinkIds reports none.
    hurt->AddLink(*other, krLinkKind::Alternate);
    EXPECT_TRUE(hurt->links.empty());
    EXPECT_EQ(hurt->targetLinks, (std::vector<int32_t>{a, b})) << "an alternate link is kept nowhere";
    EXPECT_TRUE(hurt->GetLinkIds(krLinkKind::Alternate).empty());

    // Show model keeps duplicate Target links, and RemoveLink drops one of them.
    show->AddLink(*destroy, krLinkKind::Target);
    show->AddLink(*destroy, krLinkKind::Target);
    show->AddLink(*other, krLinkKind::Subject);
    show->AddLink(*other, krLinkKind::Normal);
    EXPECT_EQ(show->targetLinks, (std::vector<int32_t>{a, a}));
    // After a subject link and a normal link to the other node, links holds its id once.
    EXPECT_EQ(show->links, (std::vector<int32_t>{b}));
    show->RemoveLink(*destroy, krLinkKind::Target);
    EXPECT_EQ(show->targetLinks, (std::vector<int32_t>{a}));
}

TEST(krEditEntityActionNodes, TheHurtDialogShowsTheTypeAndDamageAndOnlyOkTakesThem)
{
    ui::Application app;
    UiTestDriver driver(app);
    krEditHurtEntity node;
    std::string type, damage;
    int32_t selected = -2;
    // Each answer checks the dialog's resource and title and records the type box's text, its
    // selection and the damage text. It then applies act and clicks the button.
    const auto answer = [&](int32_t button, std::function<void(ui::Dialog&)> act)
    {
        driver.AnswerModal(
            [&, button, act](ui::Dialog& d)
            {
                EXPECT_EQ(d.GetTemplate().resource, 255);
                EXPECT_EQ(d.GetText(), "Hurt Entity");
                type = d.GetControl(1033)->GetText();
                selected = d.GetControl(1033)->GetCurSel();
                damage = d.GetControl(1100)->GetText();
                act(d);
                driver.ClickControl(d, button);
            });
    };
    // Selects entry 3 and types a damage of 12.345.
    const auto change = [&](ui::Dialog& d)
    {
        driver.SelectItem(d, 1033, 3);
        driver.SetControlText(d, 1100, "12.345");
    };
    // The fill colour is zeroed so that only an OK that stores the values sets it back.
    node.SetFillColor(0);
    answer(ui::kIdCancel, change);
    EXPECT_FALSE(node.ShowSettings(ui::kNoWindow));
    // Type 1 shows as "Explosion" and damage 0 as "0", and Cancel keeps both.
    EXPECT_EQ(type, "Explosion");
    EXPECT_EQ(damage, "0");
    EXPECT_EQ(node.damageType, 1);
    EXPECT_EQ(node.GetFillColor(), 0u);

    answer(ui::kIdOk, change);
    EXPECT_TRUE(node.ShowSettings(ui::kNoWindow));
    // The selected index is stored as the type, so entry 3 becomes damageType 3.
    EXPECT_EQ(node.damageType, 3);
    EXPECT_EQ(node.damage, 12.345f);
    // The line rounds to two decimals, so 12.345 shows as 12.35.
    EXPECT_EQ(WorldLinesOf(node), WorldLines{u"Damage = 12.35"});
    EXPECT_EQ(node.GetFillColor(), 0x00FF9B9Bu);

    // Text that is no number keeps the dialog open with the framework's prompt.
    bool open = false;
    driver.AnswerModal(
        [&](ui::Dialog& d)
        {
            // The message box answer must be queued before the click, since the prompt opens
            // during the OK click and would otherwise wait.
            driver.SetControlText(d, 1100, "abc");
            driver.AnswerMessageBox(ui::kIdOk);
            driver.ClickControl(d, ui::kIdOk);
            // The dialog has not ended after OK, so the test cancels it, and damage keeps 12.345.
            open = !d.HasEnded();
            driver.ClickControl(d, ui::kIdCancel);
        });
    EXPECT_FALSE(node.ShowSettings(ui::kNoWindow));
    EXPECT_TRUE(open);
    EXPECT_EQ(node.damage, 12.345f);

    // A type no entry has selects nothing and is kept; typed text stores none.
    node.damageType = 4;
    // Type 4 matches no entry, so the box shows no selection (-1) and OK keeps 4.
    answer(ui::kIdOk, [](ui::Dialog&) {});
    EXPECT_TRUE(node.ShowSettings(ui::kNoWindow));
    EXPECT_EQ(selected, -1);
    EXPECT_EQ(node.damageType, 4);
    // Text typed into the box that names no entry stores -1.
    answer(ui::kIdOk, [&](ui::Dialog& d) { driver.SetControlText(d, 1033, "Poison"); });
    EXPECT_TRUE(node.ShowSettings(ui::kNoWindow));
    EXPECT_EQ(node.damageType, -1);
}

TEST(krEditEntityActionNodes, DamageNoDialogGivesShowsAsFormattedAndAnUntouchedOkKeepsItsBits)
{
    ui::Application app;
    UiTestDriver driver(app);
    // The values are NaN, infinity, a huge value, a negative one and one with eight significant
    // digits.
    const float values[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            1e30f, -2.5f, 0.12345679f};
    for (const float value : values)
    {
        SCOPED_TRACE(value);
        krEditHurtEntity node;
        node.damage = value;
        // 512 bytes easily hold the longest line here: 1e30 at two decimals makes a line of 43
        // characters.
        char expected[512];
        std::snprintf(expected, sizeof expected, "Damage = %.2f", double(value));
        node.damageType = 0;
        std::string shown;
        driver.AnswerModal(
            [&](ui::Dialog& d)
            {
                shown = d.GetControl(1100)->GetText();
                driver.ClickControl(d, ui::kIdOk);
            });
        EXPECT_TRUE(node.ShowSettings(ui::kNoWindow));
        // The box shows the value through ui::FormatNumber. An OK with nothing changed writes back
        // the same bits, NaN's included, rather than re-parsing the shown text.
        EXPECT_EQ(shown, ui::FormatNumber(value));
        EXPECT_EQ(std::bit_cast<uint32_t>(node.damage), std::bit_cast<uint32_t>(value));
        // The line uses printf's %.2f, so NaN and infinity appear as nan and inf.
        EXPECT_EQ(krString(node.textLines.lines[0]).ToUtf8(), expected);
    }
}

TEST(krEditEntityActionNodes, TheShowModelDialogAndThePoseAsSent)
{
    ui::Application app;
    UiTestDriver driver(app);
    krEditShowModel node;
    std::string model;
    int32_t collision = -1;
    // Each answer records the model text and the check state, then clears the text, flips the
    // check and clicks the button.
    const auto answer = [&](int32_t button)
    {
        driver.AnswerModal(
            [&, button](ui::Dialog& d)
            {
                EXPECT_EQ(d.GetTemplate().resource, 241);
                model = d.GetControl(1100)->GetText();
                collision = d.GetControl(1033)->GetCheck();
                driver.SetControlText(d, 1100, "");
                driver.ClickControl(d, 1033);
                driver.ClickControl(d, button);
            });
    };
    // Cancel after the changes keeps the default model and collision 0.
    answer(ui::kIdCancel);
    EXPECT_FALSE(node.ShowSettings(ui::kNoWindow));
    EXPECT_EQ(model, "Models\\Arrow.KRM");
    EXPECT_EQ(collision, 0);
    EXPECT_EQ(node.collision, 0);
    // A collision of 9 shows as checked, the click unchecks it, and OK stores 0.
    node.collision = 9;
    answer(ui::kIdOk);
    EXPECT_TRUE(node.ShowSettings(ui::kNoWindow));
    EXPECT_EQ(collision, 1);
    EXPECT_EQ(node.collision, 0) << "a check state is stored as 0 or 1";
    // The next OK shows it unchecked and the click checks it, so collision becomes 1. The cleared
    // text stores an empty model name.
    answer(ui::kIdOk);
    EXPECT_TRUE(node.ShowSettings(ui::kNoWindow));
    EXPECT_EQ(node.collision, 1);
    EXPECT_TRUE(node.modelName.IsEmpty()) << "an empty name is taken";
    EXPECT_EQ(WorldLinesOf(node), (WorldLines{u"", u"Collision = True"}));

    krEditDestroyEntity destroy;
    EXPECT_FALSE(destroy.ShowSettings(ui::kNoWindow));
    ASSERT_EQ(driver.GetMessageBoxes().size(), 1u);
    EXPECT_EQ(driver.GetMessageBoxes()[0].text, "No settings available for this object.");

    // The pose as sent, no line changed, no colour applied.
    node.SetFillColor(0);
    krTriggerSendOrientationData pose{};
    pose.position = {10.0f, 20.0f, 30.0f, 1.0f};
    pose.orientation = {0.0f, 0.0f, 0.5f, 0.866f};
    pose.fov = 2.0f;
    // Position and rotation are copied as sent, w components included, while the lines stay and no
    // fill colour is applied.
    ASSERT_EQ(krSendMessage<krTriggerSendOrientation>(node, pose), 1);
    EXPECT_EQ(node.position.w, 1.0f);
    EXPECT_EQ(node.position.z, 30.0f);
    EXPECT_EQ(node.rotation.z, 0.5f);
    EXPECT_EQ(node.rotation.w, 0.866f);
    EXPECT_EQ(WorldLinesOf(node), (WorldLines{u"", u"Collision = True"}));
    EXPECT_EQ(node.GetFillColor(), 0u);
}

TEST(krEditEntityActionNodes, WhatTheEditorSavesTheGameReadsAndTheWritersMissionsOpen)
{
    MissionRig rig;
    auto* hurt = rig.Add<krEditHurtEntity>();
    auto* show = rig.Add<krEditShowModel>();
    auto* destroy = rig.Add<krEditDestroyEntity>();
    hurt->damage = 12.5f;
    hurt->damageType = 2;
    // Hurt's links: show as its target, destroy then show as subjects, and destroy as a normal
    // link.
    hurt->AddLink(*show, krLinkKind::Target);
    hurt->AddLink(*destroy, krLinkKind::Subject);
    hurt->AddLink(*show, krLinkKind::Subject);
    hurt->AddLink(*destroy, krLinkKind::Normal);
    show->modelName = krString(u"Models\\Crate.KRM");
    show->collision = 1;
    show->position = {1.0f, 2.0f, 3.0f, 4.0f};
    show->rotation = {0.0f, 0.70710677f, 0.0f, 0.70710677f};
    show->AddLink(*destroy, krLinkKind::Target);
    show->SetRect({5, 6, 155, 59});
    // Only the hurt node's id is passed, yet the show and destroy nodes load back below, so the
    // save carries what the root links to.
    const std::vector<uint8_t> saved = rig.Save({hurt->GetEntityId()});

    MissionRig game;
    const std::vector<int32_t> roots = game.Load(saved);
    ASSERT_EQ(roots.size(), 1u);
    // The game reads the editor's record as krHurtEntity, with the same damage and type.
    auto* readHurt = game.Get<krHurtEntity>(roots[0]);
    ASSERT_NE(readHurt, nullptr);
    EXPECT_EQ(readHurt->GetClassName().View(), u"krHurtEntity");
    EXPECT_EQ(readHurt->damage, 12.5f);
    EXPECT_EQ(readHurt->damageType, 2);
    ASSERT_EQ(readHurt->targetLinks.size(), 2u);
    auto* readShow = game.Get<krShowModel>(readHurt->sourceLink);
    auto* readDestroy = game.Get<krDestroyEntity>(readHurt->targetLinks[0]);
    ASSERT_NE(readShow, nullptr);
    ASSERT_NE(readDestroy, nullptr);
    // Subject links keep their order, destroy first and show second, and the target link becomes
    // sourceLink pointing at show.
    EXPECT_EQ(readHurt->targetLinks[1], readHurt->sourceLink);
    EXPECT_EQ(readHurt->links, (std::vector<int32_t>{readHurt->targetLinks[0]}));
    EXPECT_EQ(readShow->modelName.View(), u"Models\\Crate.KRM");
    EXPECT_EQ(readShow->collision, 1);
    EXPECT_EQ(readShow->position.w, 4.0f);
    EXPECT_EQ(readShow->rotation.y, 0.70710677f);
    EXPECT_EQ(readShow->targetLinks, (std::vector<int32_t>{readHurt->targetLinks[0]}));
    // The editor rectangle is saved with the game object, its left edge 5.
    EXPECT_EQ(readShow->editorRect[0], 5);

    // The same bytes opened in the editor give the two-decimal damage line and the model lines,
    // and save back unchanged.
    WorldMissionRead read(saved);
    ASSERT_FALSE(read.failed);
    EXPECT_EQ(WorldLinesOf(*read.All<krEditHurtEntity>().at(0)), WorldLines{u"Damage = 12.50"});
    const krEditShowModel* readNode = read.All<krEditShowModel>().at(0);
    EXPECT_EQ(WorldLinesOf(*readNode), (WorldLines{u"Models\\Crate.KRM", u"Collision = True"}));
    EXPECT_EQ(readNode->rotation.w, 0.70710677f);
    EXPECT_EQ(read.All<krEditDestroyEntity>().size(), 1u);
    EXPECT_EQ(read.Save(), saved);

    // The writer's one-kind missions: the records of the defaults, opened and saved again.
    const std::pair<const char*, size_t> kinds[] = {
        {"destroy entity", 20}, {"hurt entity", 40}, {"show model", 77}};
    // Each one-kind mission is 27 bytes longer than its record of 20, 40 or 77 bytes, and it opens
    // and saves back the same.
    for (const auto& [kind, size] : kinds)
    {
        EXPECT_EQ(WriterKindMission(kind).size(), 27 + size) << kind;
        ExpectWriterKindRoundTrip(kind);
    }
}

// A factory clone copies the model name, collision, duplicate target links, position and rect, but
// has shown at 0.
TEST(krEditEntityActionNodes, ACopyHasTheShowModelsFieldsAndNoModel)
{
    krEditShowModel node;
    node.modelName = krString(u"Models\\Crate.KRM");
    node.collision = 1;
    node.targetLinks = {7, 7};
    node.position = {1.0f, 2.0f, 3.0f, 4.0f};
    node.SetRect({1, 2, 151, 55});
    const krEditNodeFactoryOf<krEditShowModel> factory;
    const std::unique_ptr<krEditNode> made(factory.Clone(node));
    auto* copy = dynamic_cast<krEditShowModel*>(made.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->modelName.View(), u"Models\\Crate.KRM");
    EXPECT_EQ(copy->collision, 1);
    EXPECT_EQ(copy->GetLinkIds(krLinkKind::Target), (std::vector<int32_t>{7, 7}));
    EXPECT_EQ(copy->position.w, 4.0f);
    EXPECT_EQ(copy->GetRect(), node.GetRect());
    EXPECT_EQ(copy->shown, 0);
}

// A show model record of that name, or a hurt record of that type and damage.
std::vector<uint8_t> ShowModelDump(const std::string& name)
{
    // The record holds the name with its length, a byte and an int, eight floats ending in 1, and
    // the base part.
    mission::DumpBuilder dump;
    dump.Header(krSerializeSave::kDataVersion, 1).NewObject(0, krShowModel::ClassId);
    dump.StringLength(int32_t(name.size()), name).Int8(0).Int32(0);
    for (const float value : {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f})
        dump.Float(value);
    dump.BasePart(0);
    return dump.Bytes();
}

std::vector<uint8_t> HurtDump(int32_t type, float damage, int32_t targetCount = 0)
{
    // The count comes first and no target ids follow it, so any count but 0 claims bytes the
    // record lacks.
    mission::DumpBuilder dump;
    dump.Header(krSerializeSave::kDataVersion, 1).NewObject(0, krHurtEntity::ClassId);
    dump.Int32(targetCount).NullReference(1).Int32(type).Float(damage).BasePart(0);
    return dump.Bytes();
}

TEST(krEditEntityActionNodes, HostileRecordsKeepTheirValuesAndLyingCountsGiveNoNode)
{
    // Names of 4096 characters and of bytes past ASCII are kept as the
    // serialiser keeps them: one character per byte, a byte past ASCII read
    // sign-extended, and each saved back as its low byte.
    const std::string longName(4096, 'M');
    // "Models\\" is seven characters, so index 7 is the first byte past ASCII, 0xE9.
    const std::string highBytes = "Models\\\xe9\xff\x80.KRM";
    for (const std::string& name : {longName, highBytes})
    {
        const std::vector<uint8_t> bytes = ShowModelDump(name);
        WorldMissionRead read(bytes);
        ASSERT_FALSE(read.failed);
        const krEditShowModel* node = read.All<krEditShowModel>().at(0);
        // One character is read per byte, so the length equals the byte count, 4096 for the long
        // name.
        ASSERT_EQ(node->modelName.Length(), int32_t(name.size()));
        EXPECT_EQ(node->textLines.lines[0].View()[7], char16_t(int16_t(int8_t(name[7]))));
        // Saving writes each character's low byte, so the original bytes come back.
        EXPECT_EQ(read.Save(), bytes);
    }
    const std::vector<uint8_t> high = ShowModelDump(highBytes);
    WorldMissionRead read(high);
    EXPECT_EQ(read.All<krEditShowModel>().at(0)->modelName.View(), u"Models\\\uffe9\uffff\uff80.KRM");

    struct Case
    {
        int32_t type;
        float damage;
        const char* line;
    };
    // Type 4 has no dialog entry yet reads and saves unchanged. NaN and infinity print as nan and
    // inf, and 1e30 prints in full at two decimals.
    const Case cases[] = {{4, 1.0f, "Damage = 1.00"},
                          {0, std::numeric_limits<float>::quiet_NaN(), "Damage = nan"},
                          {0, std::numeric_limits<float>::infinity(), "Damage = inf"},
                          {0, 1e30f, "Damage = 1000000015047466219876688855040.00"}};
    for (const Case& c : cases)
    {
        const std::vector<uint8_t> bytes = HurtDump(c.type, c.damage);
        WorldMissionRead hurt(bytes);
        ASSERT_FALSE(hurt.failed);
        EXPECT_EQ(krString(hurt.All<krEditHurtEntity>().at(0)->textLines.lines[0]).ToUtf8(), c.line);
        EXPECT_EQ(hurt.Save(), bytes);
    }

    mission::DumpBuilder show;
    // A show model record that ends right after a name length of 0x7FFFFFFF.
    show.Header(krSerializeSave::kDataVersion, 1).NewObject(0, krShowModel::ClassId).StringLength(0x7FFFFFFF);
    // Neither the hurt count nor the name length is backed by bytes. Each read therefore fails
    // with a console line and leaves no node or entity.
    for (const std::vector<uint8_t>& bytes : {HurtDump(1, 0.0f, 0x7FFFFFFF), show.Bytes()})
    {
        ConsoleCapture console;
        WorldMissionRead lying(bytes);
        EXPECT_TRUE(lying.failed);
        EXPECT_FALSE(console.Lines().empty());
        EXPECT_TRUE(lying.document.nodes.empty());
        EXPECT_EQ(lying.scene->GetEntityCount(), 0);
    }
}

} // namespace
