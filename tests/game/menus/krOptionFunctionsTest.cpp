// The option functions: what their lists allow on a device, what their
// listeners hand the device, the change tracker, the multi-list selection, the
// video mode and presets, the default-input reset and the option loading.
#include "game/menus/krOptionFunctions.h"
#include "engine/app/commands/krAppCommandsTables.h"
#include "engine/app/lua/krLuaHost.h"
#include "engine/app/lua/krScriptCommand.h"
#include "engine/core/config/krPropertyTable.h"
#include "engine/devices/audio/krVolumeGroup.h"
#include "engine/menu/krDialog.h"
#include "engine/menu/krGameMenuItem.h"
#include "engine/menu/krMenuFunc.h"
#include "engine/video/krVideo.h"
#include "game/menus/krConfigChanged.h"
#include "game/menus/krInputOptions.h"
#include "game/menus/krKeyBindingTable.h"
#include "game/menus/krLoadOptions.h"
#include "game/menus/krMenuFlowFunctions.h"
#include "game/menus/krVideoOptions.h"
#include "game/menus/krWindowSizeListener.h"
#include "tests/engine/menu/krMenuHarness.h"
#include "tests/game/menus/krMenuTestInput.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krMenuTestVideo.h"
#include "tests/support/krTestEngineWindow.h"
#include "tests/support/krTestFileSystem.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <string>
#include <vector>

namespace
{

// Shadow entry 2 is refused with a largest texture of 2048 and allowed with 4096. Entry 1 is
// refused once LightingQuality is "0". At shader model 11, reflection 3 is allowed, while blur 1
// and post 0 are refused. At model 10, reflection 1 is refused and 0 allowed. With no
// floating-point targets, lighting 1 is refused.
TEST(krOptionFunctions, ListsOfferWhatTheVideoDeviceCanDo)
{
    // SavedVariables comes first, so the variables are restored only after every option function
    // and the test video are gone.
    SavedVariables saved;
    MenuTestVideo video;
    krVideo& device = *krEngine::Global().GetVideo();
    krShadowQuality shadow;
    krMotionBlur blur;
    krReflectionQuality reflection;
    krPostFX post;
    krLightingQuality lighting;

    krVariables.Set(krString(u"LightingQuality"), krString(u"1"));
    device.MaxTextureSize = 2048;
    EXPECT_TRUE(EntryEnabled(shadow, u"1"));
    EXPECT_FALSE(EntryEnabled(shadow, u"2")) << "a 2048-wide largest texture";
    device.MaxTextureSize = 4096;
    EXPECT_TRUE(EntryEnabled(shadow, u"2"));
    krVariables.Set(krString(u"LightingQuality"), krString(u"0"));
    EXPECT_FALSE(EntryEnabled(shadow, u"1"));

    device.PixelShaderModel = 11;
    EXPECT_TRUE(EntryEnabled(reflection, u"3"));
    EXPECT_FALSE(EntryEnabled(blur, u"1"));
    EXPECT_TRUE(EntryEnabled(blur, u"3")) << "an entry no rule names keeps the default";
    EXPECT_FALSE(EntryEnabled(post, u"0"));
    device.PixelShaderModel = 10;
    EXPECT_FALSE(EntryEnabled(reflection, u"1"));
    EXPECT_TRUE(EntryEnabled(reflection, u"0"));
    device.FloatRenderTargets = false;
    EXPECT_FALSE(EntryEnabled(lighting, u"1"));

    // A disabled entry is drawn at half its colour, alpha kept.
    NamedItem entry(u"1");
    krMenuColorData colour;
    colour.item = &entry.item;
    // Entry "1" is refused with no floating-point targets, so the colour comes back halved: red
    // 0.5, alpha still 1.
    krSendMessage<krMenuColor>(lighting, colour);
    EXPECT_EQ(colour.colour[0], 0.5f);
    EXPECT_EQ(colour.colour[3], 1.0f);
}

// ValueWatcher records every value it hears for its variable.
class ValueWatcher : public krPropertyListener
{
public:
    bool OnPropertyChanged(const krString&, const krString& value) override
    {
        heard.emplace_back(value.View());
        return true;
    }
    std::vector<std::u16string> heard;
};

// Takes the listeners off the variables once they are restored: the saved
// copy shares the block they were attached to, and a write during the test
// moves the live variables to a block of their own.
struct ListenersOffAfterRestore
{
    // `off` is declared before SavedVariables in the test, so it is destroyed after it. The
    // removal therefore runs on the restored variables, which the live ones no longer share.
    ~ListenersOffAfterRestore()
    {
        for (krPropertyListener* listener : listeners)
            krVariables.RemoveListenerFromAll(listener);
    }
    std::vector<krPropertyListener*> listeners;
};

// With Brightness absent, the third ramp factor reads 0. A slider value of 2.5 is stored with six
// decimals, "2.500000", and the first ramp factor becomes 0.5.
TEST(krOptionFunctions, ListenersHandTheValuesToTheDevice)
{
    ListenersOffAfterRestore off;
    SavedVariables saved;
    MenuTestVideo video;
    krVideo& device = *krEngine::Global().GetVideo();
    krBrightness brightness;
    krGamma gamma;
    krVariables.AddListener(krString(u"Brightness"), &brightness, krString());
    krVariables.AddListener(krString(u"Gamma"), &gamma, krString());
    EXPECT_EQ(device.GetRampFactor3(), 0.0f) << "an absent variable reads 0";

    NamedItem slider(u"Brightness");
    krMenuItemValueChangedData moved;
    moved.item = &slider.item;
    moved.value = 2.5f;
    krSendMessage<krMenuItemValueChanged>(brightness, moved);
    EXPECT_EQ(krVariables.Get(u"Brightness").GetValue().View(), u"2.500000");
    EXPECT_EQ(device.GetRampFactor1(), 0.5f);

    // Lighting on a device without floating-point targets is refused: later
    // listeners hear only "0".
    device.FloatRenderTargets = false;
    krLightingQuality lighting;
    ValueWatcher after;
    krVariables.AddListener(krString(u"LightingQuality"), &lighting, krString());
    krVariables.AddListener(krString(u"LightingQuality"), &after, krString());
    krVariables.Set(krString(u"LightingQuality"), krString(u"2"));
    EXPECT_EQ(krVariables.Get(u"LightingQuality").GetValue().View(), u"0");
    EXPECT_EQ(after.heard, (std::vector<std::u16string>{u"", u"0"}));
    // The listeners are removed here from the live variables, and again by `off` after the
    // restore.
    off.listeners = {&brightness, &gamma, &lighting, &after};
    for (krPropertyListener* listener : off.listeners)
        krVariables.RemoveListenerFromAll(listener);
}

// Before tracking starts, a selection change leaves nothing pending. After TRACKCHANGES "1", the
// option's change stores "2" and marks changes pending. While pending, the normal colour is shown
// and the "Not" one hidden. A plain click ends tracking and reports the empty remembered
// background. A later Link click reports Options.krMenu.
TEST(krConfigChanged, TracksChangesAndLeavesThroughTheLinkOnlyWhilePending)
{
    SavedVariables saved;
    ConsoleCapture console;
    krConfigChanged tracker;
    // The tracker is registered globally so krConfigFunc's changes reach it. It is unregistered at
    // the end.
    SetConfigChangeTracker(&tracker);
    krConfigFunc option;
    NamedItem item(u"TextureQuality"), entry(u"2");
    krMenuItemSelectionChangedData chosen;
    chosen.item = &item.item;
    chosen.entry = &entry.item;

    const auto shown = [&](bool inverted)
    {
        krMenuColorData colour;
        if (inverted) colour.properties.Set(krString(u"Not"), krString(u"1"));
        krSendMessage<krMenuColor>(tracker, colour);
        // Alpha 0 means hidden, so any other alpha counts as shown.
        return colour.colour[3] != 0.0f;
    };
    const auto click = [&](const char16_t* name, const char16_t* value)
    {
        krMenuClickedData record;
        if (name != nullptr) record.properties.Set(krString(name), krString(value));
        krSendMessage<krMenuClicked>(tracker, record);
    };

    krSendMessage<krMenuItemSelectionChanged>(option, chosen);
    EXPECT_FALSE(tracker.changesPending) << "not tracking";
    EXPECT_TRUE(shown(true));
    click(u"TRACKCHANGES", u"1");
    krSendMessage<krMenuItemSelectionChanged>(option, chosen);
    EXPECT_EQ(krVariables.Get(u"TextureQuality").GetValue().View(), u"2");
    EXPECT_TRUE(tracker.changesPending);
    EXPECT_TRUE(shown(false));
    EXPECT_FALSE(shown(true));
    click(nullptr, nullptr);
    // The two spaces hold the empty background name between "open" and "on".
    EXPECT_EQ(console.Count(u"Menu: no menu to open  on"), 1) << "the background remembered: none";
    EXPECT_FALSE(tracker.tracking);
    click(u"Link", u"Options.krMenu");
    EXPECT_EQ(console.Count(u"Menu: no menu to open Options.krMenu on"), 1);
    SetConfigChangeTracker(nullptr);
}

// The clicked item's menu gets the menu, with the click's fades, past the
// cache when asked; the global menu (none here) is not asked.
TEST(krConfigChanged, LeavingWithChangesPushesOntoTheClickedItemsMenuWithTheClicksFades)
{
    MenuHarness harness;
    for (const char16_t* name : {u"Root.krMenu", u"Apply.krMenu", u"Background.krMenu"})
        harness.Put(name, "<krDialog><Pos x=\"0\" y=\"0\"/></krDialog>");
    krMenuElementStack& stack = harness.Open(u"Root.krMenu").stack;
    krConfigChanged tracker;
    const auto click = [&](std::initializer_list<std::pair<const char16_t*, const char16_t*>> attributes)
    {
        krMenuClickedData record;
        for (const auto& [name, value] : attributes)
            record.properties.Set(krString(name), krString(value));
        record.stack = &stack;
        krSendMessage<krMenuClicked>(tracker, record);
    };
    const auto top = [&] { return static_cast<const krDialog*>(stack.back()); };

    // The Background attribute is remembered when tracking starts, and Note marks changes pending.
    click({{u"TRACKCHANGES", u"1"}, {u"Background", u"Background.krMenu"}});
    tracker.Note();
    // Changes stay pending after the first Link, so both clicks push Apply. NoCache makes each one
    // a new dialog, and each starts at the click's FadeStart.
    for (int i = 0; i < 2; ++i)
        click({{u"Link", u"Apply.krMenu"}, {u"FadeStart", u"0.25"}, {u"NoCache", u"1"}});
    ASSERT_EQ(stack.size(), 3u);
    EXPECT_EQ(top()->fileName.View(), u"Menu\\Apply.krMenu");
    EXPECT_EQ(top()->visibility, 0.25f);
    EXPECT_NE(stack[1], stack[2]) << "past the cache: a new one each time";

    // A click without Link pushes the remembered background, with this click's fade of 0.5.
    click({{u"FadeStart", u"0.5"}});
    ASSERT_EQ(stack.size(), 4u);
    EXPECT_EQ(top()->fileName.View(), u"Menu\\Background.krMenu");
    EXPECT_EQ(top()->visibility, 0.5f);
    // The clicks carried the root menu's stack, so every push had a menu to go onto.
    EXPECT_EQ(harness.console.Count(u"no menu to open"), 0);
}

struct ListOfEntries
{
    // The entries are plain items named by their internal names, in the given order.
    explicit ListOfEntries(std::initializer_list<const char16_t*> names)
    {
        for (const char16_t* name : names)
        {
            auto entry = std::make_unique<krGameMenuItem>();
            entry->RegisterIntName(krString(name));
            AppendMenuItem(list.children, &list, std::move(entry));
        }
    }
    // Selection builds an init-selection record with Select and Var only when they are given,
    // sends it to a fresh function, and returns the name it picked.
    krString Selection(const char16_t* select, const char16_t* var)
    {
        krMenuItemInitSelectionData record;
        record.item = &list;
        if (select != nullptr) record.properties.Set(krString(u"Select"), krString(select));
        if (var != nullptr) record.properties.Set(krString(u"Var"), krString(var));
        // A fresh function each time still sees the shared current entry, which the checks below
        // rely on.
        krMultiListSelectFunc function;
        krSendMessage<krMenuItemInitSelection>(function, record);
        return record.selection;
    }
    krGameMenuItem list;
};

// Laps "2" picks entry "2.00", because the values are compared as numbers. A missing variable
// picks the first entry. Select "0" never sets the current entry. Without Select, the picked entry
// becomes current and wins over the variable, so "2.00" stays after Laps becomes "3". Flush "1"
// clears it, and with no Var the first entry is picked.
TEST(krMultiListSelectFunc, SelectsTheEntryOfTheVariableOrTheSharedCurrentOne)
{
    SavedVariables saved;
    krMultiListSelectFunc::SetCurrentEntry(nullptr);
    krVariables.Set(krString(u"Laps"), krString(u"2"));
    ListOfEntries laps({u"1", u"2.00", u"3"});
    EXPECT_EQ(laps.Selection(u"0", u"Laps").View(), u"2.00");
    EXPECT_EQ(laps.Selection(u"0", u"Missing").View(), u"1");
    EXPECT_EQ(krMultiListSelectFunc::CurrentEntry(), nullptr) << "Select 0 leaves the current entry";
    EXPECT_EQ(laps.Selection(nullptr, u"Laps").View(), u"2.00");
    krVariables.Set(krString(u"Laps"), krString(u"3"));
    EXPECT_EQ(laps.Selection(nullptr, u"Laps").View(), u"2.00") << "the current entry stays";

    krMultiListSelectFunc function;
    krMenuClickedData flush;
    flush.properties.Set(krString(u"Flush"), krString(u"1"));
    krSendMessage<krMenuClicked>(function, flush);
    EXPECT_EQ(krMultiListSelectFunc::CurrentEntry(), nullptr);
    EXPECT_EQ(laps.Selection(nullptr, nullptr).View(), u"1");
    krMultiListSelectFunc::SetCurrentEntry(nullptr);
}

TEST(krVideoMode, TheListKeepsItsChoiceUntilAClickAppliesIt)
{
    SavedVariables saved;
    krVariables.Set(krString(u"VideoMode"), krString(u"1024x768"));
    krVideoMode mode;
    NamedItem list(u"VideoMode"), entry(u"800x600");
    krMenuItemInitSelectionData first;
    // The first opening reads the VideoMode variable.
    krSendMessage<krMenuItemInitSelection>(mode, first);
    EXPECT_EQ(first.selection.View(), u"1024x768");
    krMenuItemSelectionChangedData chosen;
    chosen.item = &list.item;
    chosen.entry = &entry.item;
    // The chosen entry is remembered and shown on later openings, though the variable has since
    // changed to 640x480. Only the click writes it to the variable.
    krSendMessage<krMenuItemSelectionChanged>(mode, chosen);
    krVariables.Set(krString(u"VideoMode"), krString(u"640x480"));
    krMenuItemInitSelectionData again;
    krSendMessage<krMenuItemInitSelection>(mode, again);
    EXPECT_EQ(again.selection.View(), u"800x600");
    krMenuClickedData click;
    krSendMessage<krMenuClicked>(mode, click);
    EXPECT_EQ(krVariables.Get(u"VideoMode").GetValue().View(), u"800x600");
    EXPECT_FALSE(EntryEnabled(mode, u"800x600")) << "no full-screen window";

    krVideoPreset preset;
    // Preset "-1" is refused, while a name ("High") and "0" are allowed.
    EXPECT_FALSE(EntryEnabled(preset, u"-1"));
    EXPECT_TRUE(EntryEnabled(preset, u"High"));
    EXPECT_TRUE(EntryEnabled(preset, u"0"));
}

// "1280x720@60" gives 1280x720, and a bad refresh part ("@abc") keeps the size. Empty,
// unparseable, zero, negative or half-given sizes fall back to 1920x1080. "2x3" is raised to
// 16x16. A huge width stays within MaxTextureSize, or within 16384 when that is 0.
TEST(krVideoMode, TextsWithoutASizeAreTheDesktopAndSizesStayWithinTheDevice)
{
    SavedVariables saved;
    MenuTestVideo video;
    // The renderer is made on the engine's window, which the video goes with.
    krEngine::Global().SetWindow(std::make_unique<TestEngineWindow>());
    krVideo& device = *krEngine::Global().GetVideo();
    struct Case
    {
        const char16_t* mode;
        int32_t width;
        int32_t height;
    };
    for (const Case& c :
         {Case{u"1280x720@60", 1280, 720}, Case{u"", 1920, 1080}, Case{u"abc", 1920, 1080},
          Case{u"1280", 1920, 1080}, Case{u"2x3", 16, 16}, Case{u"x", 1920, 1080}, Case{u"0x0", 1920, 1080},
          Case{u"-5x-5", 1920, 1080}, Case{u"1280x", 1920, 1080}, Case{u"1280x720@abc", 1280, 720}})
    {
        ApplyVideoModeText(krString(c.mode));
        EXPECT_EQ(device.Width, c.width) << krString(c.mode).ToUtf8();
        EXPECT_EQ(device.Height, c.height) << krString(c.mode).ToUtf8();
    }
    ApplyVideoModeText(krString(u"100000x100000"));
    EXPECT_LE(device.Width, device.MaxTextureSize > 0 ? device.MaxTextureSize : 16384);
}

// The reset for player 1 sets that player's ForwardKey codes to -1 and leaves player 0's. Its
// device is "Pad" from InputDevice1, so the stored Pad_ForwardKey_2 is emptied and
// Keyboard_ForwardKey_2 is kept.
TEST(krDefaultInput, ClearsOnlyThatPlayersBindingsOnItsDevice)
{
    SavedVariables saved;
    RegisterKeyBindings();
    krKeyControl& forward0 = ActionKey(krKeyAction::ForwardKey, 0);
    krKeyControl& forward1 = ActionKey(krKeyAction::ForwardKey, 1);
    forward0.codes = {5, 5, 5, 5};
    forward1.codes = {6, 6, 6, 6};
    krVariables.Set(krString(u"InputDevice1"), krString(u"Pad"));
    krVariables.Set(krString(u"Pad_ForwardKey_2"), krString(u"KRK_UP"));
    krVariables.Set(krString(u"Keyboard_ForwardKey_2"), krString(u"KRK_UP"));
    krDefaultInput reset;
    krMenuClickedData click;
    click.properties.Set(krString(u"PlayerIndex"), krString(u"1"));
    krSendMessage<krMenuClicked>(reset, click);
    EXPECT_EQ(forward1.codes, (std::array<int32_t, 4>{-1, -1, -1, -1}));
    EXPECT_EQ(forward0.codes, (std::array<int32_t, 4>{5, 5, 5, 5}));
    EXPECT_TRUE(krVariables.Get(u"Pad_ForwardKey_2").GetValue().IsEmpty());
    EXPECT_EQ(krVariables.Get(u"Keyboard_ForwardKey_2").GetValue().View(), u"KRK_UP");
    // Key bindings are global and outlive the test, so player 0's are cleared again. Player 1's
    // are already -1.
    forward0.codes = {-1, -1, -1, -1};
}

// The first call applies MusicVolume 0.25. It creates FXVolume empty, which reads 0, and makes the
// menu functions, the change tracker and the force-feedback levels. The second call returns at
// once: the volume set to 1.0 is not replaced by the stored 0.5, no new functions are made, and
// one window-size listener is registered.
TEST(LoadOptions, MakesTheFunctionsOnceAndAppliesTheStoredValuesOnce)
{
    SavedVariables saved;
    krVariables.Set(krString(u"MusicVolume"), krString(u"0.25"));
    LoadOptions();
    EXPECT_EQ(MusicVolumeGroup().GetVolume(), 0.25f);
    EXPECT_EQ(FXVolumeGroup().GetVolume(), 0.0f) << "an absent volume is made empty and reads 0";
    EXPECT_TRUE(krVariables.Get(u"FXVolume").IsPresent());
    krMessageReceiver* mode = FindMenuFunc(uint32_t(krVideoMode::ClassId));
    ASSERT_NE(mode, nullptr);
    EXPECT_NE(FindMenuFuncByName(krString(u"krInputDevice3")), nullptr);
    EXPECT_NE(FindMenuFuncByName(krString(u"krAspectRatio")), nullptr);
    EXPECT_NE(ConfigChangeTracker(), nullptr);
    EXPECT_NE(PlayerFFLevel(3), nullptr);

    krVariables.Set(krString(u"MusicVolume"), krString(u"0.5"));
    MusicVolumeGroup().SetVolume(1.0f);
    LoadOptions();
    EXPECT_EQ(FindMenuFunc(uint32_t(krVideoMode::ClassId)), mode) << "nothing new is made";
    EXPECT_EQ(MusicVolumeGroup().GetVolume(), 1.0f) << "a second call returns at once";
    const auto& listeners = WindowListeners();
    EXPECT_EQ(std::count_if(listeners.begin(), listeners.end(),
                            [](krWindowListener* listener)
                            { return dynamic_cast<krWindowSizeListener*>(listener) != nullptr; }),
              1)
        << "one window-size listener";
    // The volume groups are global, so both are set back to 1.0.
    MusicVolumeGroup().SetVolume(1.0f);
    FXVolumeGroup().SetVolume(1.0f);
}

TEST(OptionHostileInputs, PresetsListsAndPlayersOutsideWhatTheMenusOffer)
{
    SavedVariables saved;
    // Presets: a plain name runs its file, one naming other folders nothing.
    MemoryFileSystem files;
    // Only a preset whose file name has no folder parts should run. A file is also placed at the
    // path that "..\..\x" would reach, and Escaped staying absent shows it never ran.
    files.Put(u"Misc\\VideoPresetHigh.cfg",
              "var('TextureQuality', '2') var('ShadowQuality', '1') var('LightingQuality', '0')");
    files.Put(u"Misc\\VideoPreset..\\..\\x.cfg", "var('Escaped', '1')");
    krLuaHost host{size_t(4) << 20};
    RegisterScriptCommands(host, GetAppVariableCommands());
    krLuaHost* const previousHost = scriptHost;
    // Presets run on the global script host, so it is swapped for one with the variable commands.
    // It is put back right after the loop, before any check.
    scriptHost = &host;
    krVideoPreset preset;
    NamedItem list(u"VideoPreset");
    for (const char16_t* name : {u"", u"High", u"..\\..\\x", u"/etc/x", u"a/b", u"C:x"})
    {
        NamedItem entry(name);
        krMenuItemSelectionChangedData chosen;
        chosen.item = &list.item;
        chosen.entry = &entry.item;
        krSendMessage<krMenuItemSelectionChanged>(preset, chosen);
    }
    scriptHost = previousHost;
    EXPECT_EQ(krVariables.Get(u"TextureQuality").GetValue().View(), u"2");
    EXPECT_EQ(krVariables.Get(u"ShadowQuality").GetValue().View(), u"1");
    EXPECT_EQ(krVariables.Get(u"LightingQuality").GetValue().View(), u"0");
    EXPECT_FALSE(krVariables.Get(u"Escaped").IsPresent());
    // The empty name and the names with "..", "/" or ":" are refused, so the last stored preset is
    // "High".
    EXPECT_EQ(krVariables.Get(u"VideoPreset").GetValue().View(), u"High") << "a refused name is not stored";

    // List entries that are no ordinary numbers: exact float equality or the first entry.
    krMultiListSelectFunc::SetCurrentEntry(nullptr);
    ListOfEntries laps({u"1", u"nan", u"1e40"});
    krVariables.Set(krString(u"Laps"), krString(u"nan"));
    // NaN equals nothing, so "nan" falls back to the first entry. "1e40" parses to the same value
    // as the entry's identical text and matches it.
    EXPECT_EQ(laps.Selection(u"0", u"Laps").View(), u"1");
    krVariables.Set(krString(u"Laps"), krString(u"1e40"));
    EXPECT_EQ(laps.Selection(u"0", u"Laps").View(), u"1e40");

    // A default-input reset for a player there is not resets nobody.
    RegisterKeyBindings();
    krKeyControl& forward0 = ActionKey(krKeyAction::ForwardKey, 0);
    forward0.codes = {5, 5, 5, 5};
    krDefaultInput reset;
    // Players 7 and -1 are not there, so player 0's codes stay 5.
    for (const char16_t* player : {u"7", u"-1"})
    {
        krMenuClickedData click;
        click.properties.Set(krString(u"PlayerIndex"), krString(player));
        krSendMessage<krMenuClicked>(reset, click);
        EXPECT_EQ(forward0.codes, (std::array<int32_t, 4>{5, 5, 5, 5})) << krString(player).ToUtf8();
    }
    forward0.codes = {-1, -1, -1, -1};
}

} // namespace
