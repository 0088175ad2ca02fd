// The helicopter creation node in the mission editor: its identity, how it
// shows in the graph, its pose from the editor's camera, its dialog, and the
// missions saved from it.
#include "editor/world/krEditCreateChopper.h"
#include "editor/krEditNodeFactory.h"
#include "editor/shell/krEditorPalette.h"
#include "engine/core/base/krClassId.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialog.h"
#include "tests/editor/krEditorReadBack.h"
#include "tests/game/missions/krMissionTestKinds.h"
#include "tests/support/krUiTestDriver.h"

#include <gtest/gtest.h>
#include <memory>

namespace
{

// The palette's node, in the scene.
krEditCreateChopper* AddFromPalette(krScene& scene)
{
    // Scans the registered factories for the one titled "Create Chopper"; if none has that title
    // the helper returns null, so the caller's ASSERT fails instead of the test dereferencing
    // nothing.
    for (const krEditNodeFactory* entry : EditorFactories())
        if (entry->name.View() == u"Create Chopper")
        {
            // The factory hands over ownership typed as a plain message receiver; the cast is
            // taken from the raw pointer before the move, because `made` is empty once it has been
            // moved into the scene.
            std::unique_ptr<krMessageReceiver> made = entry->Create();
            auto* node = dynamic_cast<krEditCreateChopper*>(made.get());
            // Yields the node only when it has the expected type and AddEntity gave a nonzero
            // result; in every other case the caller gets null.
            return node && scene.AddEntity(std::move(made)) != 0 ? node : nullptr;
        }
    return nullptr;
}

TEST(krEditCreateChopper, IsNamedAsTheEditorsNodeAndIdentifiedAsTheRunTimeKind)
{
    const krEditCreateChopper node;
    // The class name belongs to the editor, but the class id is computed from the run-time name,
    // so a saved mission records krCreateChopper rather than the editor's class.
    EXPECT_EQ(node.GetClassName().View(), u"krEditCreateChopper");
    EXPECT_EQ(node.GetClassId(), ComputeClassId("krCreateChopper"));
    // IsKindOf has to accept the whole run-time chain: the chopper kind, the entity-creation base
    // and the trigger base.
    for (const int32_t kind : {krCreateChopper::ClassId, krCreateEntityBase::ClassId, krTrigger::ClassId})
        EXPECT_TRUE(node.IsKindOf(kind));
    // A new node carries exactly one text line, and it stays empty until OK in the dialog writes
    // the type into it.
    ASSERT_EQ(node.textLines.GetCount(), 1);
    EXPECT_TRUE(node.textLines.lines[0].IsEmpty());
    EXPECT_EQ(node.GetFillColor(), 0xFF9B9Bu);
    EXPECT_EQ(node.GetSelectedFillColor(), 0xFF9B00u);
    // Its normal links are the trigger's link list; it has no other kind.
    krEditCreateChopper linked;
    // Setting the trigger's own list is enough for GetLinkIds to report it, so the Normal kind
    // reads this list directly.
    linked.links = {4, 5};
    EXPECT_EQ(linked.GetLinkIds(krLinkKind::Normal), (std::vector<int32_t>{4, 5}));
    // Only Normal is supported, so the graph offers no target, subject or alternate link from this
    // node.
    for (const int32_t kind : {krLinkKind::Target, krLinkKind::Subject, krLinkKind::Alternate})
        EXPECT_FALSE(node.SupportsLinkKind(kind));
    // Only w is checked: a new spawn pose starts with w = 1, the real part of the identity
    // rotation.
    EXPECT_EQ(node.spawn.orientation.w, 1.0f);
    EXPECT_EQ(node.precached, nullptr);
}

TEST(krEditCreateChopper, TheCameraGivesItsPoseAndTheShellFindsTheNode)
{
    MissionRig rig;
    krEditCreateChopper* node = AddFromPalette(rig.scene);
    ASSERT_NE(node, nullptr);
    // The braces value-initialise the message, so any field the test leaves unset is zero.
    krTriggerSendOrientationData camera{};
    camera.position = {1.0f, 2.0f, 3.0f, 4.0f};
    // This is a unit quaternion, since 0.6² + 0.8² = 0.36 + 0.64 = 1, so the node can store it as
    // given.
    camera.orientation = {0.0f, 0.6f, 0.0f, 0.8f};
    camera.fov = 1.2f;
    camera.keyState = 1;
    // The node has to answer the camera message with 1; position and orientation then appear in
    // spawn, and w is kept as well.
    ASSERT_EQ(krSendMessage<krTriggerSendOrientation>(*node, camera), 1);
    EXPECT_EQ(node->spawn.position.w, 4.0f);
    EXPECT_EQ(node->spawn.orientation.y, 0.6f);
    EXPECT_EQ(node->spawn.orientation.w, 0.8f);

    krEditNode* found = nullptr;
    // The shell uses krGetNodeMessage to get from a scene receiver back to its editor node,
    // through the out-parameter.
    ASSERT_EQ(krSendMessage<krGetNodeMessage>(*node, found), 1);
    // The node is compared as a krEditNode*, so the base sub-object's address is what has to
    // match.
    EXPECT_EQ(found, static_cast<krEditNode*>(node));
}

TEST(krEditCreateChopper, TheDialogOpensWithTheValuesAndOnlyOkKeepsItsChanges)
{
    // An application must exist before the driver can answer modal dialogs for it.
    ui::Application app;
    UiTestDriver driver(app);
    krEditCreateChopper node;
    node.spawn.type = krString(u"Heli");
    node.spawn.ammo = {1, 2, 3};
    std::vector<std::string> opened;
    // The lambda records what six controls showed when the dialog opened, then overwrites them and
    // presses `button`, so the Cancel run and the OK run make identical edits.
    const auto edit = [&](ui::Dialog& dialog, int32_t button)
    {
        for (const int32_t id : {1033, 1100, 1102, 1103, 1104, 1105})
            opened.push_back(dialog.GetControl(id)->GetText());
        driver.SetControlText(dialog, 1033, "Gunship");
        driver.SetControlText(dialog, 1097, "999");
        driver.SetControlText(dialog, 1100, "250.5");
        driver.SetControlText(dialog, 1102, "500.25");
        for (const int32_t id : {1103, 1104, 1105})
            driver.SetControlText(dialog, id, std::to_string(id - 1096));
        driver.ClickControl(dialog, button);
    };
    // The fill is zeroed first so the test can tell whether Cancel touched it; OK is expected to
    // put back the node's default fill.
    node.SetFillColor(0);
    // AnswerModal registers its handler before ShowSettings opens the modal dialog; registering it
    // afterwards would leave the dialog unanswered.
    driver.AnswerModal([&](ui::Dialog& dialog) { edit(dialog, ui::kIdCancel); });
    EXPECT_FALSE(node.ShowSettings(ui::kNoWindow));
    // Both 1000 values are the node's hp and maxHp defaults, because the test never set them.
    EXPECT_EQ(opened, (std::vector<std::string>{"Heli", "1000", "1000", "1", "2", "3"}));
    EXPECT_EQ(node.spawn.type.View(), u"Heli");
    EXPECT_EQ(node.spawn.hp, 1000.0f);
    EXPECT_EQ(node.GetFillColor(), 0u) << "Cancel changes nothing";

    driver.AnswerModal([&](ui::Dialog& dialog) { edit(dialog, ui::kIdOk); });
    // ShowSettings reports true only when the dialog ends with OK.
    EXPECT_TRUE(node.ShowSettings(ui::kNoWindow));
    EXPECT_EQ(node.spawn.type.View(), u"Gunship");
    EXPECT_EQ(node.spawn.hp, 250.5f);
    EXPECT_EQ(node.spawn.maxHp, 500.25f);
    EXPECT_EQ(node.spawn.ammo, (std::array<int32_t, 3>{7, 8, 9}));
    // OK also copies the new type into the node's single text line, so the graph box shows it.
    EXPECT_EQ(node.textLines.lines[0].View(), u"Gunship");
    EXPECT_EQ(node.GetFillColor(), 0xFF9B9Bu);
}

TEST(krEditCreateChopper, AMissionSavedFromTheEditorNamesTheRunTimeKind)
{
    MissionRig editor;
    // The raw pointer is taken before the unique_ptr is moved into the scene, which owns the node
    // from then on.
    auto made = std::make_unique<krEditCreateChopper>();
    krEditCreateChopper* node = made.get();
    editor.scene.AddEntity(std::move(made));
    node->spawn.type = krString(u"Heli");
    node->spawn.hp = 300.0f;
    node->spawn.position = {5.0f, 6.0f, 7.0f, 0.0f};
    node->spawn.ammo = {4, 5, 6};
    // Save writes the mission reached from the listed trigger ids, here only this node's.
    const std::vector<uint8_t> saved = editor.Save({node->GetTriggerId()});
    const int32_t id = krCreateChopper::ClassId;
    // The class id is split low byte first, as four little-endian bytes, and searched for in the
    // file; finding it shows the run-time kind was written.
    const uint8_t classId[4] = {uint8_t(id), uint8_t(id >> 8), uint8_t(id >> 16), uint8_t(id >> 24)};
    EXPECT_NE(std::search(saved.begin(), saved.end(), std::begin(classId), std::end(classId)), saved.end());

    MissionRig game;
    // A separate rig stands in for the game: loading it yields run-time objects, with no editor
    // classes involved.
    const std::vector<int32_t> roots = game.Load(saved);
    auto* read = game.Get<krCreateChopper>(roots.at(0));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetClassName().View(), u"krCreateChopper");
    EXPECT_EQ(read->spawn.type.View(), u"Heli");
    EXPECT_EQ(read->spawn.hp, 300.0f);
    EXPECT_EQ(read->spawn.position.z, 7.0f);
    EXPECT_EQ(read->spawn.ammo, (std::array<int32_t, 3>{4, 5, 6}));

    // The editor reads it back as its own node through the palette's factory.
    MissionRig again;
    // ReadThroughPalette creates the nodes through the palette's factories, so the same bytes come
    // back as editor nodes.
    const std::vector<int32_t> editorRoots = ReadThroughPalette(again.scene, saved);
    auto* edited = again.Get<krEditCreateChopper>(editorRoots.at(0));
    ASSERT_NE(edited, nullptr);
    EXPECT_EQ(edited->spawn.ammo, (std::array<int32_t, 3>{4, 5, 6}));
    // Saving the read-back nodes must reproduce the file byte for byte, so nothing is lost between
    // editor and run time.
    EXPECT_EQ(again.Save(editorRoots), saved);
}

} // namespace
