// Editing in the view, played through the scripted user: placing with a kind
// tool, selecting, the rubber band, moving and resizing, the right button,
// the wheel's zoom, deleting (links, nodes, never the root, in every view of
// the mission), copy and paste within a mission and into another, the
// settings of the selection and the commands the view answers.
#include "editor/dialogs/krCarSettingsDialog.h"
#include "editor/krEditMission.h"
#include "editor/krEditorGame.h"
#include "editor/nodes/krEditCountCompareNodes.h"
#include "editor/nodes/krEditVolumeEventNodes.h"
#include "editor/nodes/krEditVolumeTrigger.h"
#include "engine/net/krNetScene.h"
#include "platform/ui/Dialog.h"
#include "tests/editor/shell/krEditorWindowsRig.h"
#include "tests/support/krTestFileSystem.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{

constexpr int32_t kCountTool = 9;

TEST(CRelationalEditorViewEdit, AKindToolPlacesANodeAtEachPressAndAnEarlierNodeUnderThePressWinsTheSelection)
{
    krEditorWindowsRig rig;
    CRelationalEditorView& view = rig.View();
    CRelationalEditorDoc& document = rig.Document();
    rig.Tool(kCountTool);
    rig.driver.Click(view, {300, 100});
    rig.driver.Click(view, {500, 100});
    ASSERT_EQ(document.nodes.size(), 3u);
    krEditNode& first = *document.nodes[1];
    krEditNode& second = *document.nodes[2];
    EXPECT_EQ(first.GetRect(), (ui::Rect{300, 100, 450, 169}));
    EXPECT_EQ(second.GetRect(), (ui::Rect{500, 100, 650, 169}));
    EXPECT_EQ(view.selection.nodes, std::vector<krEditNode*>{&second});
    EXPECT_FALSE(first.IsSelected());
    EXPECT_NE(second.GetTriggerId(), first.GetTriggerId());
    EXPECT_EQ(krScene::GetEntity(document.scene.get(), second.GetTriggerId()), second.GetTrigger());
    EXPECT_TRUE(document.IsModified());

    rig.driver.Click(view, {320, 120});
    ASSERT_EQ(document.nodes.size(), 4u);
    EXPECT_EQ(view.selection.nodes, std::vector<krEditNode*>{&first}) << "the first under the press";
    EXPECT_EQ(CToolPaletteDlg::The().GetCurrentTool(), kCountTool) << "the tool stays";

    rig.driver.RightClick(view, {900, 900});
    EXPECT_EQ(CToolPaletteDlg::The().GetCurrentTool(), 1);
}

TEST(CRelationalEditorViewEdit, TheSelectionToolSelectsBandsMovesAndResizes)
{
    krEditorWindowsRig rig;
    CRelationalEditorView& view = rig.View();
    krEditNode& a = *view.PlaceNode(kCountTool, {300, 100});
    krEditNode& b = *view.PlaceNode(kCountTool, {500, 100});
    krEditNode& c = *view.PlaceNode(kCountTool, {300, 300});

    // A band from empty space selects the nodes wholly inside it.
    rig.driver.Drag(view, {280, 80}, {700, 250});
    EXPECT_EQ(view.selection.nodes, (std::vector<krEditNode*>{&a, &b}));
    EXPECT_FALSE(view.bandShown);
    rig.driver.Drag(view, {280, 80}, {600, 250});
    EXPECT_EQ(view.selection.nodes, std::vector<krEditNode*>{&a}) << "b is not wholly inside";
    // With Ctrl a press on a node adds it; a press on empty space still empties the selection first.
    rig.driver.Click(view, {310, 310}, ui::kMkControl);
    EXPECT_EQ(view.selection.nodes, (std::vector<krEditNode*>{&a, &c}));
    rig.driver.Drag(view, {490, 90}, {660, 180}, ui::kMkControl);
    EXPECT_EQ(view.selection.nodes, std::vector<krEditNode*>{&b});
    EXPECT_FALSE(a.IsSelected());

    // Dragging a body moves every selected node by the mouse's way.
    rig.driver.Click(view, {310, 110});
    rig.driver.Click(view, {510, 110}, ui::kMkControl);
    rig.driver.Drag(view, {320, 120}, {360, 170}, 0, 4);
    EXPECT_EQ(a.GetRect(), (ui::Rect{340, 150, 490, 219}));
    EXPECT_EQ(b.GetRect(), (ui::Rect{540, 150, 690, 219}));
    // From a's bottom-right grip a resizes, b moves by the same steps.
    rig.driver.Drag(view, {492, 221}, {512, 241});
    EXPECT_EQ(a.GetRect(), (ui::Rect{340, 150, 510, 239}));
    EXPECT_EQ(b.GetRect(), (ui::Rect{560, 170, 710, 239}));
    EXPECT_EQ(c.GetRect(), (ui::Rect{300, 300, 450, 369}));
    EXPECT_EQ(CurrentEditorScene(), rig.Document().scene.get());
}

TEST(CRelationalEditorViewEdit, TheWheelZoomsByATenthOfItsDeltaWithinSixTo199)
{
    krEditorWindowsRig rig;
    CRelationalEditorView& view = rig.View();
    struct Row
    {
        int32_t from, delta, to;
    };
    for (const Row r : {Row{80, 120, 92}, Row{80, -120, 68}, Row{80, 9, 80}, Row{80, -19, 79},
                        Row{190, 120, 190}, Row{187, 120, 199}, Row{10, -120, 10}, Row{18, -120, 6}})
    {
        view.SetZoom(r.from);
        rig.driver.Wheel(view, r.delta);
        EXPECT_EQ(view.GetZoom(), r.to) << r.from << " " << r.delta;
    }
    // ZoomLess goes below the wheel's least, and the wheel then only climbs back into range.
    view.SetZoom(30);
    view.ZoomLess();
    EXPECT_EQ(view.GetZoom(), 5);
    rig.driver.Wheel(view, -120);
    EXPECT_EQ(view.GetZoom(), 5);
    rig.driver.Wheel(view, 120);
    EXPECT_EQ(view.GetZoom(), 17);
}

TEST(CRelationalEditorViewEdit, DeleteRemovesSelectedLinksThenNodesButNeverTheRoot)
{
    krEditorWindowsRig rig;
    CRelationalEditorView& view = rig.View();
    CRelationalEditorDoc& document = rig.Document();
    auto& a = dynamic_cast<krEditCountTrigger&>(*view.PlaceNode(kCountTool, {300, 100}));
    auto& b = dynamic_cast<krEditCountTrigger&>(*view.PlaceNode(kCountTool, {500, 100}));
    auto& c = dynamic_cast<krEditCountTrigger&>(*view.PlaceNode(kCountTool, {300, 300}));
    document.root->links = {a.GetTriggerId(), c.GetTriggerId()};
    a.links = {b.GetTriggerId()};
    const int32_t cId = c.GetTriggerId();

    // A selected link goes alone.
    view.selection.Clear();
    view.selection.links = {{a.GetTriggerId(), b.GetTriggerId(), krLinkKind::Normal}};
    rig.driver.Key(view, ui::kVkDelete);
    EXPECT_TRUE(a.links.empty());
    EXPECT_EQ(document.nodes.size(), 4u);

    // The root and two nodes: one box, two gone, nothing marked.
    view.selection.SelectNode(*document.root, true);
    view.selection.SelectNode(b, false);
    view.selection.SelectNode(c, false);
    rig.driver.Key(view, ui::kVkDelete);
    ASSERT_EQ(rig.driver.GetMessageBoxes().size(), 1u);
    EXPECT_EQ(rig.driver.GetMessageBoxes()[0].text, "Root mission node cannot be deleted");
    EXPECT_EQ(rig.driver.GetMessageBoxes()[0].caption, "Error: There must always be a mission node");
    EXPECT_EQ(rig.driver.GetMessageBoxes()[0].flags, ui::kMbOk | ui::kMbIconError);
    EXPECT_EQ(document.nodes, (std::vector<krEditNode*>{document.root, &a}));
    EXPECT_TRUE(view.selection.nodes.empty());
    EXPECT_FALSE(document.root->IsSelected());
    EXPECT_EQ(krScene::GetEntity(document.scene.get(), cId), nullptr);
    EXPECT_TRUE(PublishedEditorSelection().ids.empty());
    // The root's link to the deleted node stays (saved as a null reference).
    EXPECT_EQ(document.root->links, (std::vector<int32_t>{a.GetTriggerId(), cId}));
}

// A second window on the mission: deleting in one leaves no deleted node in the other's selection.
TEST(CRelationalEditorViewEdit, DeletingInOneViewEmptiesEveryViewOfTheDeletedNodes)
{
    krEditorWindowsRig rig;
    ASSERT_TRUE(rig.driver.Command(ui::kIdWindowNew));
    ASSERT_EQ(rig.Document().GetViews().size(), 2u);
    CRelationalEditorView& first = rig.View(0);
    CRelationalEditorView& second = rig.View(1);
    krEditNode& a = *first.PlaceNode(kCountTool, {300, 100});
    krEditNode& b = *first.PlaceNode(kCountTool, {500, 100});
    second.selection.SelectNode(a, true);
    second.selection.SelectNode(b, false);
    first.selection.SelectNode(a, true);
    rig.driver.Key(first, ui::kVkDelete);
    EXPECT_EQ(second.selection.nodes, std::vector<krEditNode*>{&b});
    second.selection.Clear();
    EXPECT_FALSE(b.IsSelected());
    EXPECT_EQ(rig.Document().nodes.size(), 2u);
}

// Copy A -> B and A -> C, paste A and B: A' -> B' and A' -> C, over the originals;
// the next press of the selection tool is swallowed, so a drag moves the copies off.
TEST(CRelationalEditorViewEdit, PasteLinksTheCopiesAmongThemselvesAndTheNextPressOnlyEndsThePaste)
{
    krEditorWindowsRig rig;
    CRelationalEditorView& view = rig.View();
    CRelationalEditorDoc& document = rig.Document();
    auto& a = dynamic_cast<krEditVolumeTrigger&>(*view.PlaceNode(13, {300, 100}));
    krEditNode& b = *view.PlaceNode(26, {500, 100});
    krEditNode& c = *view.PlaceNode(kCountTool, {300, 300});
    a.enterLinks = {b.GetTriggerId()};
    a.subjectLinks = {c.GetTriggerId()};
    a.radius = 2.5f;
    a.UpdateTexts();
    view.selection.SelectNode(a, true);
    view.selection.SelectNode(b, false);
    ASSERT_TRUE(rig.driver.Command(ui::kIdEditCopy));
    ASSERT_TRUE(rig.driver.Command(ui::kIdEditPaste));

    ASSERT_EQ(document.nodes.size(), 6u);
    auto& a2 = dynamic_cast<krEditVolumeTrigger&>(*document.nodes[4]);
    krEditNode& b2 = *document.nodes[5];
    EXPECT_EQ(view.selection.nodes, (std::vector<krEditNode*>{&a2, &b2}));
    EXPECT_EQ(a2.GetRect(), a.GetRect());
    EXPECT_EQ(a2.enterLinks, std::vector<int32_t>{b2.GetTriggerId()});
    EXPECT_EQ(a2.subjectLinks, std::vector<int32_t>{c.GetTriggerId()});
    EXPECT_EQ(a2.radius, 2.5f);
    EXPECT_EQ(a.enterLinks, std::vector<int32_t>{b.GetTriggerId()}) << "the original keeps its links";
    EXPECT_EQ(a2.title.View(), u"Volume Trigger");

    rig.driver.Drag(view, {310, 110}, {310, 410});
    EXPECT_EQ(view.selection.nodes, (std::vector<krEditNode*>{&a2, &b2})) << "the press was swallowed";
    EXPECT_EQ(a2.GetRect().top, 400);
    EXPECT_EQ(b2.GetRect().top, 400);
    EXPECT_EQ(a.GetRect().top, 100);
    rig.driver.Click(view, {310, 110});
    EXPECT_EQ(view.selection.nodes, std::vector<krEditNode*>{&a}) << "only one press is swallowed";

    ASSERT_TRUE(rig.driver.Command(ui::kIdEditPaste));
    EXPECT_EQ(document.nodes.size(), 6u) << "a second paste without a copy adds nothing";
}

// Into another mission the ids of nodes that were not copied would name other nodes: those links go.
TEST(CRelationalEditorViewEdit, PastingIntoAnotherMissionDropsLinksToNodesNotCopied)
{
    krEditorWindowsRig rig;
    CRelationalEditorView& view = rig.View();
    auto& a = dynamic_cast<krEditCountTrigger&>(*view.PlaceNode(kCountTool, {300, 100}));
    krEditNode& b = *view.PlaceNode(kCountTool, {500, 100});
    krEditNode& c = *view.PlaceNode(kCountTool, {300, 300});
    a.links = {b.GetTriggerId(), c.GetTriggerId()};
    view.selection.SelectNode(a, true);
    view.selection.SelectNode(b, false);
    view.OnEditCopy();

    rig.app.OnFileNew();
    ASSERT_EQ(rig.Documents().size(), 2u);
    CRelationalEditorDoc& other = rig.Document(1);
    // The other mission has nodes of its own under ids the first used.
    for (int i = 0; i < 3; ++i)
        rig.View(0, 1).PlaceNode(kCountTool, {100, 300 + 100 * i});
    rig.View(0, 1).OnEditPaste();
    ASSERT_EQ(other.nodes.size(), 6u);
    auto& a2 = dynamic_cast<krEditCountTrigger&>(*other.nodes[4]);
    EXPECT_EQ(a2.links, std::vector<int32_t>{other.nodes[5]->GetTriggerId()});
}

// The root of an opened mission keeps a factory that outlives the opening: a
// copy of it is made and pasted as a plain node, which may be deleted.
TEST(CRelationalEditorViewEdit, TheRootOfAnOpenedMissionCanBeCopiedAndItsCopyIsNoRoot)
{
    MemoryFileSystem files;
    {
        CRelationalEditorDoc saved;
        saved.autoDelete = false;
        ASSERT_TRUE(saved.OnNewDocument());
        ASSERT_TRUE(saved.SaveMission("Missions\\Root.krScript"));
    }
    krEditorWindowsRig rig;
    ASSERT_NE(rig.app.OpenDocumentFile("Missions\\Root.krScript"), nullptr);
    CRelationalEditorDoc& opened = rig.Document(1);
    CRelationalEditorView& view = rig.View(0, 1);
    view.selection.SelectNode(*opened.root, true);
    view.OnEditCopy();
    view.OnEditPaste();
    ASSERT_EQ(opened.nodes.size(), 2u);
    krEditNode& copy = *opened.nodes[1];
    EXPECT_EQ(copy.nodeRole, 0);
    EXPECT_EQ(copy.GetRect(), opened.root->GetRect());
    view.DeleteSelected();
    EXPECT_TRUE(rig.driver.GetMessageBoxes().empty());
    EXPECT_EQ(opened.nodes, std::vector<krEditNode*>{opened.root});
}

TEST(CRelationalEditorViewEdit, ADoubleClickOpensTheSettingsOfEverySelectedNodeLastSelectedFirst)
{
    krEditorWindowsRig rig;
    CRelationalEditorView& view = rig.View();
    auto& count = dynamic_cast<krEditCountTrigger&>(*view.PlaceNode(kCountTool, {300, 100}));
    krEditNode& volume = *view.PlaceNode(13, {500, 100});
    view.selection.SelectNode(count, false);
    std::vector<std::string> captions;
    for (int i = 0; i < 2; ++i)
        rig.driver.AnswerModal(
            [&](ui::Dialog& dialog)
            {
                captions.push_back(dialog.GetTemplate().caption);
                rig.driver.ClickControl(dialog, ui::kIdCancel);
            });
    rig.driver.DoubleClick(view, {310, 110});
    EXPECT_EQ(captions, (std::vector<std::string>{"Count Trigger", "Volume Trigger"}));
    EXPECT_TRUE(volume.IsSelected());
}

TEST(CRelationalEditorViewEdit, TheViewsCommandsAreEnabledAndTheUnansweredOnesDisabled)
{
    krEditorWindowsRig rig;
    for (const uint32_t id :
         {ui::kIdEditCopy, ui::kIdEditPaste, ui::kIdEditCut, editor_res::kIdCharacterSettings,
          editor_res::kIdLightingSettings, uint32_t(32820), editor_res::kIdCarSettings, ui::kIdFileSave,
          ui::kIdFileNew, ui::kIdWindowNew})
        EXPECT_TRUE(rig.app.GetCommandState(id).enabled) << id;
    for (const uint32_t id : {ui::kIdEditUndo, ui::kIdFilePrintSetup, ui::kIdAppAbout})
        EXPECT_FALSE(rig.app.GetCommandState(id).enabled) << id;
    const size_t nodes = rig.Document().nodes.size();
    EXPECT_TRUE(rig.driver.Command(ui::kIdEditCut));
    EXPECT_EQ(rig.Document().nodes.size(), nodes) << "cut does nothing";

    // Each Car Settings opens another window.
    auto carWindows = [&rig]
    {
        std::vector<krCarSettingsDialog*> found;
        for (ui::Window* window : rig.app.GetTopLevelWindows())
            if (auto* dialog = dynamic_cast<krCarSettingsDialog*>(window)) found.push_back(dialog);
        return found;
    };
    EXPECT_TRUE(rig.driver.Command(editor_res::kIdCarSettings));
    EXPECT_TRUE(rig.driver.Command(editor_res::kIdCarSettings));
    const std::vector<krCarSettingsDialog*> opened = carWindows();
    EXPECT_EQ(opened.size(), 2u);
    for (krCarSettingsDialog* dialog : opened)
        dialog->DestroyWindow();
}

// The game hands the editor camera's pose to the selected nodes of the scene published with them.
TEST(CRelationalEditorViewEdit, APlacedVolumeTakesThePoseTheGameSendsToTheSelection)
{
    krEditorWindowsRig rig;
    rig.Tool(13);
    rig.driver.Click(rig.View(), {300, 100});
    const krEditorPublished& published = PublishedEditorSelection();
    ASSERT_EQ(published.ids.size(), 1u);
    ASSERT_EQ(published.scene, rig.Document().scene.get());
    krTriggerSendOrientationData pose{{1.0f, 2.0f, 3.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 1.0f}, 1.2f, 0};
    for (const int32_t id : published.ids)
        krSendMessage<krTriggerSendOrientation>(*krScene::GetEntity(published.scene, id), pose);
    auto& volume = dynamic_cast<krEditVolumeTrigger&>(*rig.Document().nodes.back());
    EXPECT_EQ(volume.offset.x, 1.0f);
    EXPECT_EQ(volume.offset.y, 2.0f);
    EXPECT_EQ(volume.offset.z, 3.0f);
    EXPECT_EQ(volume.offset.w, 1.0f);
    EXPECT_EQ(volume.radius, 10.0f);
}

} // namespace
