/*
 * Tests how a stack of krDialog objects shares input, activity, visibility, updates and drawing.
 * DialogStackRig builds dialogs from flag letters, bottom first, each with one DialogInputProbe
 * child and with one DialogFuncSpy as both update function and render-setup function. Frame sends
 * input, update and render to the top dialog only, so whatever a lower dialog receives comes
 * through it. MenuStackHidesWorld, the settings reader and the switch message are checked on their
 * own.
 */
#include "engine/menu/krDialog.h"
#include "tests/support/krConsoleTestSink.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

// A dialog's content: notes the input it gets.
class DialogInputProbe : public krGameMenuItem
{
    KR_CLASS(DialogInputProbe, krGameMenuItem)
public:
    static void DeclareMessages(krMessageDeclarer<DialogInputProbe>& messages)
    {
        // Only input is handled; the count shows whether the dialog passed input to its content.
        messages.Handle<krGameMenuInput, &DialogInputProbe::OnInput>();
    }
    void OnInput(const krGameMenuInputData&) { ++inputs; }
    int inputs = 0;
};

// The update and render-setup function of every dialog: counts the dialog's
// own updates and drawings.
class DialogFuncSpy : public krMessageReceiver
{
    KR_CLASS(DialogFuncSpy, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<DialogFuncSpy>& messages)
    {
        messages.Handle<krGameMenuUpdate, &DialogFuncSpy::OnUpdate>();
        messages.Handle<krMenuBeginRender, &DialogFuncSpy::OnDraw>();
    }
    // Keeps the item named in each record, so Count can tell the dialogs apart.
    void OnUpdate(const krGameMenuUpdateData& record) { updated.push_back(record.item); }
    void OnDraw(const krMenuRenderBracketData& record) { drawn.push_back(record.item); }
    std::vector<krGameMenuItem*> updated;
    std::vector<krGameMenuItem*> drawn;
};

struct DialogStackRig
{
    // Settings per dialog, bottom first: letters M(odal), O(verlapping),
    // U(pdateBlock), F(ullscreen).
    explicit DialogStackRig(std::initializer_list<const char*> settings)
    {
        // Each const char* is copied into a string so find can look for the letters.
        for (const std::string flags : settings)
        {
            auto dialog = std::make_unique<krDialog>();
            dialog->modal = flags.find('M') != flags.npos;
            dialog->overlapping = flags.find('O') != flags.npos;
            dialog->updateBlock = flags.find('U') != flags.npos;
            dialog->fullscreen = flags.find('F') != flags.npos;
            // One spy serves every dialog, so its lists mix all dialogs in call order.
            dialog->updateFuncs.push_back({&spy, 0, {}});
            dialog->renderSetupFunc.function = &spy;
            auto probe = std::make_unique<DialogInputProbe>();
            probes.push_back(probe.get());
            // The dialog owns the probe; probes keeps a raw pointer for counting.
            AppendMenuItem(dialog->children, dialog.get(), std::move(probe));
            // stack holds raw pointers bottom first, while dialogs owns the objects.
            stack.push_back(dialog.get());
            dialogs.push_back(std::move(dialog));
        }
    }
    void Frame(int32_t modalStart = 0)
    {
        krGameMenuInputData input;
        input.stack = &stack;
        krSendMessage<krGameMenuInput>(*stack.back(), input);
        krGameMenuUpdateData update;
        update.stack = &stack;
        // modalCount seeds the update; a start of 1 makes every dialog inactive, as the second
        // test shows.
        update.modalCount = modalStart;
        krSendMessage<krGameMenuUpdate>(*stack.back(), update);
        krGameMenuRenderData render;
        render.stack = &stack;
        krSendMessage<krGameMenuRender>(*stack.back(), render);
    }
    krDialog& operator[](size_t i) { return *dialogs[i]; }
    int Count(const std::vector<krGameMenuItem*>& seen, size_t i) const
    {
        return int(std::count(seen.begin(), seen.end(), dialogs[i].get()));
    }

    // Members are destroyed in reverse order, so the dialogs go before spy and console, which they
    // still reference or write to as they are deleted.
    ConsoleCapture console; // the dialogs' deletion lines
    DialogFuncSpy spy;
    std::vector<std::unique_ptr<krDialog>> dialogs;
    std::vector<DialogInputProbe*> probes;
    krMenuElementStack stack;
};

TEST(krDialog, TheLowestDialogFollowsTheSettingsAboveIt)
{
    struct Case
    {
        const char* what;
        std::initializer_list<const char*> stack;
        int lowerInputs;
        bool lowerActive;
        float lowerVisibility;
        int lowerUpdates;
        int lowerDrawn;
    };
    // Above a modal dialog the lower one gets no input and goes inactive but still updates and
    // draws. An overlapping one hides it, with visibility 0, no updates and no drawing.
    // UpdateBlock stops only updates. A plain dialog on top of an overlapping one does not undo
    // the hiding.
    const Case cases[] = {
        {"B Modal", {"", "M"}, 0, false, 1.0f, 1, 1},
        {"B Overlapping", {"", "O"}, 1, true, 0.0f, 0, 0},
        {"B UpdateBlock", {"", "U"}, 1, true, 1.0f, 0, 1},
        {"B Overlapping, C plain", {"", "O", ""}, 1, true, 0.0f, 0, 0},
        {"nothing above", {"", ""}, 1, true, 1.0f, 1, 1},
    };
    for (const Case& c : cases)
    {
        DialogStackRig rig(c.stack);
        rig.Frame();
        EXPECT_EQ(rig.probes[0]->inputs, c.lowerInputs) << c.what;
        EXPECT_EQ(rig[0].active, c.lowerActive) << c.what;
        EXPECT_EQ(rig[0].visibility, c.lowerVisibility) << c.what;
        EXPECT_EQ(rig.Count(rig.spy.updated, 0), c.lowerUpdates) << c.what;
        EXPECT_EQ(rig.Count(rig.spy.drawn, 0), c.lowerDrawn) << c.what;
        // The top dialog always serves itself, and the lower ones come first.
        EXPECT_EQ(rig.probes.back()->inputs, 1) << c.what;
        EXPECT_EQ(rig.spy.drawn.back(), rig.stack.back()) << c.what;
    }
}

TEST(krDialog, AnInactiveMenuDeactivatesEveryDialogAndOverlapHidesOnlyWhatIsBelow)
{
    DialogStackRig rig({"", "O", ""});
    rig.Frame(1);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_FALSE(rig[i].active) << i;
    rig.Frame(0);
    EXPECT_TRUE(rig[0].active);
    EXPECT_EQ(rig[1].visibility, 1.0f) << "C is drawn over B";
    // Two frames ran, so B was drawn twice, while A, under the overlapping B, was never drawn.
    EXPECT_EQ(rig.Count(rig.spy.drawn, 1), 2);
    EXPECT_EQ(rig.Count(rig.spy.drawn, 0), 0);
}

TEST(krDialog, TheWorldHidesUnderTheTopmostFullscreenOrOverlappingDialog)
{
    struct Case
    {
        std::initializer_list<const char*> stack;
        bool hidden;
    };
    // With "F","O" the topmost flagged dialog is overlapping but not fullscreen, so the world
    // shows. With "OF","" the plain top has neither letter and the lower OF decides.
    const Case cases[] = {
        {{"F", "O"}, false},
        {{"OF", ""}, true},
        {{"", "F"}, true},
        {{"", ""}, false},
    };
    for (const Case& c : cases)
    {
        DialogStackRig rig(c.stack);
        EXPECT_EQ(MenuStackHidesWorld(rig.stack), c.hidden);
    }
    krGameMenuItem plain;
    // An item that is not a dialog never hides the world.
    EXPECT_FALSE(MenuStackHidesWorld({&plain}));
}

TEST(krDialog, SettingsCountByPresenceInAnyCaseAndTheSwitchFollowsThem)
{
    DialogStackRig rig({""});
    krDialog& dialog = rig[0];
    const char* noAttributes[] = {nullptr};
    const char* zero[] = {"value", "0", nullptr};
    // Names match in any case and presence alone sets the flag: a value of 0 still turns modal on.
    dialog.ReadProperty(nullptr, "mOdAl", zero);
    dialog.ReadProperty(nullptr, "NOAUDIOOVERLAP", noAttributes);
    dialog.ReadProperty(nullptr, "overlapping", noAttributes);
    EXPECT_TRUE(dialog.modal);
    EXPECT_TRUE(dialog.overlapping);
    EXPECT_EQ(dialog.audioOverlap, 0.0f);
    EXPECT_FALSE(dialog.fullscreen);

    krMenuSwitchData record;
    record.factors[0] = 0.25f;
    // The first factor becomes the visibility, and overlapCount counts this dialog.
    krSendMessage<krMenuSwitchMessage>(dialog, record);
    EXPECT_EQ(dialog.visibility, 0.25f);
    EXPECT_EQ(record.overlapCount, 1);
    dialog.active = true;
    krSendMessage<krMenuSwitchMessage>(dialog, record);
    EXPECT_EQ(dialog.visibility, 0.25f) << "an active dialog keeps its visibility";
}

TEST(krDialog, ADialogOffTheStackStillServesItself)
{
    DialogStackRig rig({"", ""});
    krMenuElementStack other;
    krGameMenuUpdateData update;
    update.stack = &other;
    // The update carries a stack holding neither dialog: rig[1] still activates itself, and rig[0]
    // is never reached.
    krSendMessage<krGameMenuUpdate>(rig[1], update);
    EXPECT_TRUE(rig[1].active);
    EXPECT_FALSE(rig[0].active);
}

} // namespace
