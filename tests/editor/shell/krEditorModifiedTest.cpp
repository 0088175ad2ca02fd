// Whatever way the user changes a mission in the editor application, closing
// it asks to save; what leaves the nodes as they were asks nothing. The
// lighting window's typing reaches the saved file.
#include "editor/krEditMission.h"
#include "editor/krEditorCopyBuffer.h"
#include "editor/shell/CRelationalEditorView.h"
#include "editor/shell/CToolPaletteDlg.h"
#include "editor/world/krEditLightNodes.h"
#include "editor/world/krFastLightDialog.h"
#include "editor/world/krLightingSettingsDialog.h"
#include "game/missions/krTriggerMessages.h"
#include "platform/ui/Dialog.h"
#include "tests/editor/shell/krMissionEditorRig.h"
#include "tests/support/krFileTestMount.h"
#include "tools/mission/MissionWriter.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{

// Palette tool indices given to CToolPaletteDlg::SetCurrentTool. Open and Select switch back to
// the select tool, so their clicks pick nodes instead of placing new ones.
constexpr int32_t kSelectTool = 1;
constexpr int32_t kNormalLinkTool = 2;
constexpr int32_t kDummyNodeTool = 7;
// Control ids the scripted user types into: the first is in the lighting window, the second in a
// light's window, the third in the sky's settings dialog that RenameSky answers.
constexpr int32_t kFogNearBox = 1125;
constexpr int32_t kFastLightFogBox = 1116;
constexpr int32_t kSkyNameBox = 1097;

// The demo mission, opened in the editor from the working folder, at a zoom
// where client points are graph points.
struct EditedDemo
{
    // Members are destroyed in reverse order, so the editor rig is torn down before the folder it
    // reads from.
    MountedTestFolder folder;
    std::unique_ptr<krMissionEditorRig> editor;

    EditedDemo()
    {
        // Written once: the lights' identities come from the clock.
        static const std::vector<uint8_t> demo = mission::DemoMission();
        // The file is written before Open so that InitInstance finds it. Every EditedDemo rewrites
        // the same bytes, so each case starts from an identical mission.
        folder.Write("Scripts/Demo.krScript", std::string(demo.begin(), demo.end()));
        // The copy buffer and SkipNextSelectClick are global. Resetting them keeps a value left by
        // an earlier case from reaching this one.
        krEditorCopyBuffer::The().Clear();
        SkipNextSelectClick = false;
        Open();
    }
    ~EditedDemo() { krEditorCopyBuffer::The().Clear(); }

    void Open()
    {
        // The old rig is destroyed before a new one reads the file. This lets Open run again after
        // a close to read back what was saved, as the second test does.
        editor.reset();
        editor = std::make_unique<krMissionEditorRig>(std::vector<std::string>{"Scripts\\Demo.krScript"});
        // Exactly one document is required, because Document, View and every helper built on them
        // use index 0.
        ASSERT_TRUE(editor->editor->InitInstance());
        ASSERT_EQ(editor->Documents().size(), 1u);
        // At zoom 100, a node's GetCentre value can be passed straight to Click and Drag.
        View().SetZoom(100);
        Tool(kSelectTool);
    }
    CRelationalEditorDoc& Document() const { return *editor->Documents().at(0); }
    CRelationalEditorView& View() const
    {
        return *dynamic_cast<CRelationalEditorView*>(Document().GetViews().at(0));
    }
    UiTestDriver& User() const { return *editor->driver; }
    void Tool(int32_t tool) const { CToolPaletteDlg::The().SetCurrentTool(tool); }

    // Returns the first node, in document order, whose dynamic type is Node. If the mission has
    // none, it throws, which gtest reports as a failure of the running test.
    template <class Node> Node& First() const
    {
        for (krEditNode* node : Document().nodes)
            if (auto* found = dynamic_cast<Node*>(node)) return *found;
        throw std::runtime_error("the demo mission has no such node");
    }
    // A node that is not the root and that the root has no normal link to.
    krEditNode& Unlinked() const
    {
        // A true CanAddLink means the root could still take a normal link to that node, which is
        // the sense of unlinked used here. The linking case checks that it turns false afterwards.
        krEditMission& root = *Document().root;
        for (krEditNode* node : Document().nodes)
            if (node != &root && root.CanAddLink(*node, krLinkKind::Normal)) return *node;
        throw std::runtime_error("the root links to every node");
    }
    // Selected alone, with a click as the user selects it.
    void Select(krEditNode& node) const
    {
        // The assertion requires the click to leave this node as the only selected one, not added
        // to an earlier selection.
        Tool(kSelectTool);
        User().Click(View(), node.GetCentre());
        ASSERT_EQ(View().selection.nodes, std::vector<krEditNode*>{&node});
    }
    // The settings of the node as a double click opens them.
    void OpenSettings(krEditNode& node) const
    {
        Select(node);
        // The double click lands on the node that is already selected. What opens depends on the
        // node's kind: the lighting node lists it in openDialogs, a light sets attachedDialog, and
        // the sky opens a modal dialog.
        User().DoubleClick(View(), node.GetCentre());
    }
    // The lighting node's window, opened with a double click.
    krLightingSettingsDialog& LightingWindow() const
    {
        krEditLightingSettings& lighting = First<krEditLightingSettings>();
        OpenSettings(lighting);
        // Exactly one open window is required, so the one returned is unambiguous.
        if (lighting.openDialogs.size() != 1) throw std::runtime_error("no lighting window opened");
        return *lighting.openDialogs[0];
    }
    // The sky's settings dialog, a new name typed, then the button.
    void RenameSky(int32_t button) const
    {
        // The answer is queued before the double click that opens the modal dialog, so the driver
        // already holds it when that dialog runs. It types the new sky name, then presses the
        // given button.
        User().AnswerModal(
            [this, button](ui::Dialog& dialog)
            {
                User().SetControlText(dialog, kSkyNameBox, "Skies\\Other");
                User().ClickControl(dialog, button);
            });
        OpenSettings(First<krEditLoadSky>());
    }
    // The boxes that asked "Save changes to ...?".
    size_t SaveQuestions() const
    {
        size_t count = 0;
        for (const ui::MessageBoxRequest& box : User().GetMessageBoxes())
            count += box.text.rfind("Save changes to ", 0) == 0 ? 1 : 0;
        return count;
    }
};

} // namespace

TEST(krEditorModified, EveryWayOfEditingAsksToSaveAtCloseAndLookingAsksNothing)
{
    // Each case has a name for SCOPED_TRACE, an action run on a freshly opened demo, and whether
    // that action must set the modified flag.
    struct Edit
    {
        const char* name;
        std::function<void(EditedDemo&)> edit;
        bool modifies;
    };
    // The cases that leave the nodes as they were (Cancel, a window closed untouched, select and
    // copy) expect no save question.
    const Edit edits[] = {
        {"typing in the lighting window",
         [](EditedDemo& demo) { demo.User().SetControlText(demo.LightingWindow(), kFogNearBox, "250"); },
         true},
        {"typing in the light window",
         [](EditedDemo& demo)
         {
             krEditFastLight& light = demo.First<krEditFastLight>();
             demo.OpenSettings(light);
             ASSERT_NE(light.attachedDialog, nullptr);
             demo.User().SetControlText(*light.attachedDialog, kFastLightFogBox, "0.125");
         },
         true},
        {"the game's free camera putting a light",
         [](EditedDemo& demo)
         {
             krEditFastLight& light = demo.First<krEditFastLight>();
             // The pose is sent as a message straight to the light's trigger, not through the view
             // or a window. It must still mark the document modified.
             krTriggerSendOrientationData pose{};
             pose.position = {12.0f, 34.0f, 56.0f, 0.0f};
             pose.orientation = krQuaternion::Identity;
             krSendMessage<krTriggerSendOrientation>(*light.GetTrigger(), pose);
         },
         true},
        {"OK in a settings dialog", [](EditedDemo& demo) { demo.RenameSky(ui::kIdOk); }, true},
        {"Cancel in a settings dialog", [](EditedDemo& demo) { demo.RenameSky(ui::kIdCancel); }, false},
        {"a lighting window closed untouched",
         [](EditedDemo& demo) { demo.User().ClickControl(demo.LightingWindow(), krToolWindowClose); }, false},
        {"moving a node",
         [](EditedDemo& demo)
         {
             const ui::Point from = demo.First<krEditLoadSky>().GetCentre();
             // With the select tool active, a drag of 20 by 10 from the sky's centre moves the
             // node.
             demo.User().Drag(demo.View(), from, {from.x + 20, from.y + 10});
         },
         true},
        {"linking two nodes",
         [](EditedDemo& demo)
         {
             krEditNode& target = demo.Unlinked();
             demo.Select(*demo.Document().root);
             demo.Tool(kNormalLinkTool);
             // The root is selected first and the normal link tool is active. The drag from its
             // centre to the target's centre then draws the link, which the next assertion
             // confirms.
             demo.User().Drag(demo.View(), demo.Document().root->GetCentre(), target.GetCentre());
             ASSERT_FALSE(demo.Document().root->CanAddLink(target, krLinkKind::Normal)) << "not linked";
         },
         true},
        {"pasting a copy",
         [](EditedDemo& demo)
         {
             demo.Select(demo.First<krEditLoadSky>());
             ASSERT_TRUE(demo.User().Command(ui::kIdEditCopy));
             // Pasting adds a node. Copying alone, as in the last case, must not mark the document
             // modified.
             ASSERT_TRUE(demo.User().Command(ui::kIdEditPaste));
         },
         true},
        {"deleting a node",
         [](EditedDemo& demo)
         {
             demo.Select(demo.First<krEditLoadSky>());
             demo.User().Key(demo.View(), ui::kVkDelete);
         },
         true},
        {"placing a node",
         [](EditedDemo& demo)
         {
             demo.Tool(kDummyNodeTool);
             // With a kind tool active, a click places a node of that kind at the point.
             demo.User().Click(demo.View(), {3000, 3000});
         },
         true},
        {"selecting and copying",
         [](EditedDemo& demo)
         {
             demo.Select(demo.First<krEditFastLight>());
             ASSERT_TRUE(demo.User().Command(ui::kIdEditCopy));
         },
         false},
    };
    for (const Edit& e : edits)
    {
        SCOPED_TRACE(e.name);
        // A new EditedDemo for each case reopens the mission from disk, so edits never accumulate
        // across cases.
        EditedDemo demo;
        ASSERT_FALSE(demo.Document().IsModified());
        e.edit(demo);
        EXPECT_EQ(demo.Document().IsModified(), e.modifies);
        // A question nobody answers fails the test at once.
        if (e.modifies) demo.User().AnswerMessageBox(ui::kIdNo);
        ASSERT_TRUE(demo.User().Command(ui::kIdFileClose));
        EXPECT_EQ(demo.SaveQuestions(), e.modifies ? 1u : 0u);
        // The close must succeed and leave the application with no open documents.
        EXPECT_TRUE(demo.editor->Documents().empty());
    }
}

// A save, then "Fog near:" typed: closing asks, and Yes saves the typed value.
TEST(krEditorModified, TheLightingWindowsValueIsSavedWhenClosingAsks)
{
    EditedDemo demo;
    // Saving first clears the modified flag, so the later question can come only from the typing.
    ASSERT_TRUE(demo.User().Command(ui::kIdFileSave));
    EXPECT_FALSE(demo.Document().IsModified());
    // 250 must differ from the demo's own value; otherwise reading it back would prove nothing
    // about the save.
    ASSERT_NE(demo.First<krEditLightingSettings>().fogNear, 250.0f);
    demo.User().SetControlText(demo.LightingWindow(), kFogNearBox, "250");
    // With Yes queued, the close asks, saves, and the last box reports the save.
    demo.User().AnswerMessageBox(ui::kIdYes);
    ASSERT_TRUE(demo.User().Command(ui::kIdFileClose));
    EXPECT_EQ(demo.SaveQuestions(), 1u);
    EXPECT_EQ(demo.User().GetMessageBoxes().back().text, "Mission saved");

    // Open destroys the rig and reads the file again, so fogNear comes from what was written at
    // close.
    demo.Open();
    EXPECT_EQ(demo.First<krEditLightingSettings>().fogNear, 250.0f);
}
