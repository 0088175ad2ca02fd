/*
 * Tests the engine's activate, deactivate and dialog menu functions and the key control lookup
 * through MenuHarness. OpenButton writes a one-button dialog whose Activate and Deactivate links
 * go to the recorder with names and sounds, and whose Clicked links name the function under test;
 * each test runs frames with a cursor position and mouse buttons, then compares what the recorder
 * heard and the sounds played. ActivationFunctions keeps the three functions registered for the
 * test, so links naming them resolve.
 */
#include "engine/menu/krActivationFuncs.h"
#include "engine/menu/krDialogFunc.h"
#include "engine/menu/krMenuKeyControl.h"
#include "engine/menu/krPanel.h"
#include "tests/engine/menu/krMenuHarness.h"

#include <gtest/gtest.h>

namespace menufunctiontest
{

// A key control as the game makes one, and a key of another class.
class KeyControl : public krMessageReceiver, public krMenuKeyControl
{
    KR_CLASS_AS(KeyControl, krMessageReceiver, "krKeyControl", u"krKeyControl")
public:
    bool WasPressedThisFrame() const override { return true; }
};
// Both key classes answer pressed every frame, so only the class check in AsMenuKeyControl tells
// them apart.
class OtherKey : public krMessageReceiver, public krMenuKeyControl
{
    KR_CLASS(OtherKey, krMessageReceiver)
public:
    bool WasPressedThisFrame() const override { return true; }
};

// The engine's activation functions, filed as start-up files them.
class ActivationFunctions
{
public:
    ActivationFunctions()
    {
        RegisterMenuFunc(&activate);
        RegisterMenuFunc(&deactivate);
        RegisterMenuFunc(&dialog);
    }
    // Members are destroyed in reverse order, so these are unregistered first, before the recorder
    // and the harness go.
    ~ActivationFunctions()
    {
        UnregisterMenuFunc(&activate);
        UnregisterMenuFunc(&deactivate);
        UnregisterMenuFunc(&dialog);
    }
    // The registry holds the addresses of these members, so the object is not copied.
    ActivationFunctions(const ActivationFunctions&) = delete;
    ActivationFunctions& operator=(const ActivationFunctions&) = delete;

    krActivateFunc activate;
    krDeactivateFunc deactivate;
    krDialogFunc dialog;
};

class MenuFunctionTest : public ::testing::Test
{
protected:
    void OpenButton(const std::string& clicked)
    {
        // The button "Play" sits at 100,100 with size 64 by 32, so a cursor at 110,110 is over it
        // and 10,10 or 500,500 is not.
        harness.Put(
            u"Act.krMenu",
            "<krDialog><Size x=\"800\" y=\"600\"/><krPanel><Ref IntName=\"Play\"/><Pos x=\"100\" y=\"100\"/>"
            "<Size x=\"64\" y=\"32\"/><Activate Name=\"on\" Func=\"krTestRecorder\" "
            "Sound=\"On.wav\"/><Deactivate Name=\"off\" Func=\"krTestRecorder\" "
            "Sound=\"Off.wav\"/>" +
                clicked + "</krPanel></krDialog>");
        harness.Open(u"Act.krMenu");
        // Drops what opening the file produced, so each test sees only its own frames.
        recorder.Take();
    }

    MenuHarness harness;
    MenuRecorder recorder;
    ActivationFunctions functions;
};

// Without hover activation the functions change the button's state.
TEST_F(MenuFunctionTest, AClickActivatesThenDeactivatesItsOwnItem)
{
    OpenButton("<Clicked Func=\"krActivateFunc\"/><Clicked Func=\"krDeactivateFunc\"/>");
    krButton& play = harness.Find<krButton>(u"Play");
    // Turned off so the activation comes from the clicked links, not from the pointer.
    play.hoverActivation = false;
    harness.Frame(1.0f, 110, 110, {kMouse0});
    // A panel then follows the pointer whatever its hover setting, so the
    // pointer over it activates it again after its click.
    EXPECT_EQ(recorder.Take(), (std::vector<MenuHeard>{{u"Activate", u"Play", u"on"},
                                                       {u"Deactivate", u"Play", u"off"},
                                                       {u"Activate", u"Play", u"on"}}));
    EXPECT_EQ(harness.sounds->played, (std::vector<std::pair<std::u16string, float>>{
                                          {u"On.wav", 1.0f}, {u"Off.wav", 1.0f}, {u"On.wav", 1.0f}}));
    // With the pointer away from the button, it ends inactive.
    harness.Frame(1.1f, 500, 500, {kMouse0});
    EXPECT_FALSE(play.active);
}

TEST_F(MenuFunctionTest, ActivatingAnActiveItemChangesNothing)
{
    OpenButton("<Clicked Func=\"krActivateFunc\"/>");
    // The pointer over the button activates it, so the later click finds it already active.
    harness.Frame(1.0f, 110, 110);
    recorder.Take();
    harness.sounds->played.clear();
    harness.Frame(2.0f, 110, 110, {kMouse0});
    EXPECT_TRUE(recorder.Take().empty());
    EXPECT_TRUE(harness.sounds->played.empty());
}

TEST_F(MenuFunctionTest, TheDialogFunctionSaysActivateAndDeactivateAndNothingElse)
{
    OpenButton("<Activate Func=\"krDialogFunc\"/><Deactivate Func=\"krDialogFunc\"/><Clicked "
               "Func=\"krDialogFunc\"/>");
    harness.Frame(1.0f, 110, 110);
    harness.Frame(2.0f, 110, 110, {kMouse0});
    // Moving the pointer off the button sends the deactivation the console count checks.
    harness.Frame(3.0f, 10, 10);
    EXPECT_EQ(harness.console.Count(u"Activate"), 1);
    EXPECT_EQ(harness.console.Count(u"Deactivate"), 1);

    krMenuEnabledData query;
    query.enabled = false;
    // A send that no handler takes returns 0.
    EXPECT_EQ(krSendMessage<krMenuEnabled>(functions.dialog, query), 0);
    EXPECT_FALSE(query.enabled) << "a message it does not handle leaves the record";
}

// A link of the base's lists runs without an item of its sender: the item
// passes itself on.
TEST_F(MenuFunctionTest, ActivationFunctionsHearTheirItemWhoeverSentTheMessage)
{
    krButton button;
    button.RegisterIntName(krString(u"Self"));
    // The link carries its receiver directly with key 0, so nothing is looked up in the registry.
    button.activateFuncs.push_back({&recorder, 0, {}});
    krMenuCallData anonymous;
    krSendMessage<krMenuActivate>(button, anonymous);
    EXPECT_EQ(recorder.Take(), (std::vector<MenuHeard>{{u"Activate", u"Self", u""}}));
}

TEST_F(MenuFunctionTest, MenuFunctionsAreKindOfTheirOwnClassOnly)
{
    const krMessageReceiver& activate = functions.activate;
    EXPECT_TRUE(activate.IsKindOf(krActivateFunc::ClassId));
    // Zero and sibling function classes are not kinds of krActivateFunc.
    for (const int32_t other : {krDeactivateFunc::ClassId, krDialogFunc::ClassId, krButton::ClassId, 0})
        EXPECT_FALSE(activate.IsKindOf(other));
}

// Only a function whose class is exactly the one the game names is a key.
TEST_F(MenuFunctionTest, OnlyAKeyControlAnswersAsAKey)
{
    KeyControl key;
    OtherKey other;
    // A class of 0 names no key class, so even a true key control is refused.
    SetMenuKeyControlClass(0);
    EXPECT_EQ(AsMenuKeyControl(&key), nullptr) << "no class named yet";
    SetMenuKeyControlClass(KeyControl::ClassId);
    EXPECT_EQ(AsMenuKeyControl(&key), &key);
    EXPECT_EQ(AsMenuKeyControl(&other), nullptr);
    // A registered menu function of another class is not a key control.
    EXPECT_EQ(AsMenuKeyControl(&functions.activate), nullptr);
    EXPECT_EQ(AsMenuKeyControl(nullptr), nullptr);
}

} // namespace menufunctiontest
