// Outside input reaching the key, language, device and volume options: texts
// from Config.cfg, item names from menu files, file names and controller
// names. Each is refused or read harmlessly, never a crash.
#include "engine/core/config/krPropertyTable.h"
#include "engine/devices/audio/krVolumeGroup.h"
#include "engine/menu/krGameMenuItem.h"
#include "game/menus/krInputOptions.h"
#include "game/menus/krKeyBindingTable.h"
#include "game/menus/krLanguageFunc.h"
#include "game/menus/krOptionFunctions.h"
#include "tests/game/menus/krMenuTestInput.h"
#include "tests/support/krFileTestMount.h"
#include "tests/support/krMenuTestVideo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{

// Marks a case whose resulting code is not compared; it differs from -1, which the table expects
// for every refused text.
constexpr int32_t kAnyCode = -2;

// Each text written to the forward key's second slot must leave the slot either at -1 or at the
// number given, and never make the binding read as held down.
TEST(KeyLanguageHostileInputs, KeyTextsAndItemNames)
{
    SavedVariables saved;
    MenuTestVideo video;
    MenuTestInput input;
    // The key bindings have to be registered before ActionKey and AllKeyControls can hand them
    // out.
    RegisterKeyBindings();
    // A change first gives the variables a block of their own: a listener
    // attached to the block they share with the saved copy would be put back
    // with it after the test.
    krVariables.Set(krString(u"Keyboard_ForwardKey_1"), krString());
    krInputDevice device(0);
    // The device listens on InputDevice0 with "Keyboard" as its default, so the forward key is
    // read from the Keyboard_ variables set below.
    krVariables.AddListener(krString(u"InputDevice0"), &device, krString(u"Keyboard"));
    // Slot 1 of this binding is the one the "_1" suffix of Keyboard_ForwardKey_1 fills, as the
    // codes[1] checks show.
    krKeyControl& forward = ActionKey(krKeyAction::ForwardKey, 0);
    struct Case
    {
        std::u16string text;
        int32_t code;
    };
    // An empty text, a negative number, an unknown key name and a 5000-letter text all leave the
    // slot unbound (-1). 99999, a number no device key has, is still stored as the code.
    const Case cases[] = {
        {u"", -1},
        {u"-3", -1},
        {u"99999", 99999},
        {u"KRK_NOSUCHKEY", -1},
        {std::u16string(5000, u'A'), -1},
        {std::u16string(5000, u'9'), kAnyCode}, // whatever the number parser makes of it
    };
    for (const Case& c : cases)
    {
        krVariables.Set(krString(u"Keyboard_ForwardKey_1"), krString(std::u16string_view(c.text)));
        // The 5000-digit case is checked only for not crashing and for the binding not reading as
        // down.
        if (c.code != kAnyCode)
        {
            EXPECT_EQ(forward.codes[1], c.code) << c.text.size();
        }
        EXPECT_FALSE(forward.IsDown());
        forward.WasPressed();
    }
    // A code the device does not know is put back so the item text can be checked against it.
    krVariables.Set(krString(u"Keyboard_ForwardKey_1"), krString(u"99999"));
    krGameMenuItem item;
    // The item's name "ForwardKey_1" selects slot 1, so the text is built from codes[1] = 99999
    // and reads "Key99999".
    item.RegisterIntName(krString(u"ForwardKey_1"));
    krMenuTextData text;
    text.item = &item;
    krSendMessage<krMenuText>(forward, text);
    EXPECT_EQ(text.text.View(), u"Key99999") << "a code the device does not know is still named by it";

    MountedTestFolder folder;
    // None of these names ends in a slot number from 0 to 3 (codes has four entries, as the
    // cleanup shows). An empty name, a name with no suffix and suffix 9 must all be ignored.
    for (const char16_t* name : {u"", u"Forward", u"Forward9"})
    {
        krGameMenuItem odd;
        odd.RegisterIntName(krString(name));
        krMenuClickedData click;
        click.item = &odd;
        krSendMessage<krMenuClicked>(forward, click);
        krMenuTextData shown;
        shown.item = &odd;
        shown.text = krString(u"kept");
        krSendMessage<krMenuText>(forward, shown);
        // A click on an unusable name starts no key capture, gives the item no functions and
        // leaves the text it is asked for as it was.
        EXPECT_EQ(forward.capturingSlot, -1) << krString(name).ToUtf8();
        EXPECT_TRUE(odd.functions.empty());
        EXPECT_EQ(shown.text.View(), u"kept");
    }

    // Listeners are detached and all four codes of every binding are set back to -1, so later
    // tests start with unbound keys. The saved variables are put back when saved leaves scope.
    krVariables.RemoveListenerFromAll(&device);
    for (krKeyControl* binding : AllKeyControls())
    {
        krVariables.RemoveListenerFromAll(binding);
        binding->codes = {-1, -1, -1, -1};
    }
}

// Three kinds of name are listed without harm: file names that could overflow a list, controller
// names holding quotes and line breaks, and a music choice that looks like a path. Volume texts
// outside the accepted range are refused.
TEST(KeyLanguageHostileInputs, FileAndControllerNamesAndVolumes)
{
    SavedVariables saved;
    MountedTestFolder folder;
    // The language list builds one child per language file from the template named in the Template
    // property.
    folder.Write("Menu/Options_Controls_ListBoxTemplate.krMenu", "<krTextButton/>");
    // This writes 300 files, L1000.KRL to L1299.KRL. The checks expect all 300 as children, with
    // the last one named L1299: the extension is dropped and the order follows the names.
    for (int i = 0; i < 300; ++i)
        folder.Write("Misc/L" + std::to_string(1000 + i) + ".KRL", "");
    // A file whose name holds a line break is not listed, which keeps the count at 300.
    folder.Write("Misc/a\nb.KRL", "");
    krLanguageFunc language;
    krGameMenuItem languages;
    krMenuItemUpdateItemsData update;
    update.properties.Set(krString(u"Template"), krString(u"Options_Controls_ListBoxTemplate.krMenu"));
    update.item = &languages;
    krSendMessage<krMenuItemUpdateItems>(language, update);
    ASSERT_EQ(languages.children.size(), 300u);
    EXPECT_EQ(languages.children[299]->GetIntName().View(), u"L1299");

    MenuTestInput input;
    // The first controller name holds a quote, brackets and a line break. Both names must still
    // become children, and the plain one keeps its name.
    input.joysticks = {krString(u"\"]]\n"), krString(u"Pad")};
    krInputDevice device(0);
    krGameMenuItem devices;
    // The language template is cleared, so the device list is built without the Template property.
    update.properties = krPropertyTable();
    update.item = &devices;
    krSendMessage<krMenuItemUpdateItems>(device, update);
    ASSERT_EQ(devices.children.size(), 2u);
    EXPECT_EQ(devices.children[1]->GetIntName().View(), u"Pad");

    // Only stored: the music nodes read it under the file systems' rules.
    krMusicPreference preference;
    krGameMenuItem sources;
    sources.RegisterIntName(krString(u"MusicPreference"));
    krGameMenuItem up;
    up.RegisterIntName(krString(u"..\\.."));
    krMenuItemSelectionChangedData chosen;
    chosen.item = &sources;
    chosen.entry = &up;
    krSendMessage<krMenuItemSelectionChanged>(preference, chosen);
    // The choice is stored as the entry's name exactly, backslashes included.
    EXPECT_EQ(krVariables.Get(u"MusicPreference").GetValue().View(), u"..\\..");

    krFXVolume volume; // the variables have a block of their own since the choice above
    // 0.5 is the listener's default, and it becomes the volume in force for both the FX group and
    // the engine's group.
    krVariables.AddListener(krString(u"FXVolume"), &volume, krString(u"0.5"));
    // These are a NaN, a negative value and a value too large for a float. Each must leave both
    // groups and the stored text at 0.5.
    for (const char16_t* refused : {u"nan", u"-1", u"1e40"})
    {
        krVariables.Set(krString(u"FXVolume"), krString(refused));
        EXPECT_EQ(FXVolumeGroup().GetVolume(), 0.5f) << "refused: the volume in force stays";
        EXPECT_EQ(krEngine::Global().GetVolumeGroup().GetVolume(), 0.5f);
        EXPECT_EQ(krVariables.Get(u"FXVolume").GetValue().View(), u"0.5");
    }
    krVariables.RemoveListenerFromAll(&volume);
    // SavedVariables does not cover the volume groups, so both are set back to full volume here by
    // hand.
    FXVolumeGroup().SetVolume(1.0f);
    krEngine::Global().GetVolumeGroup().SetVolume(1.0f);
}

} // namespace
