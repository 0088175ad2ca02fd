// The option functions' base: lists and sliders bound to the variable their
// item names, the preset an option list turns custom, dimmed entries, and the
// change tracker with its saving of "Config.cfg".
#include "game/menus/krConfigFunc.h"
#include "engine/app/commands/krAppCommandsTables.h"
#include "engine/app/lua/krLuaHost.h"
#include "engine/app/lua/krScriptCommand.h"
#include "engine/core/config/krPropertyTable.h"
#include "engine/menu/krGameMenuItem.h"
#include "engine/menu/krMenuStack.h"
#include "engine/runtime/krEngine.h"
#include "engine/video/krVideo.h"
#include "game/menus/krConfigChanged.h"
#include "game/menus/krOptionFunctions.h"
#include "tests/game/menus/krMenuTestInput.h"
#include "tests/support/krFileTestMount.h"
#include "tests/support/krMenuTestVideo.h"
#include "tests/support/krSessionStandInRecorders.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

// Shorthand for a krString made from UTF-16 text.
krString S(std::u16string_view text)
{
    return krString(text);
}

// Counts notifications. The count is read before and after a change to tell whether listeners were
// told.
class CountingListener final : public krPropertyListener
{
public:
    bool OnPropertyChanged(const krString&, const krString&) override
    {
        ++calls;
        return true;
    }
    int32_t calls = 0;
};

// The tracker the option functions report to, tracking, for the test's life.
struct TrackingChanges
{
    // Turns tracking on before installing, so changes reported from the start are counted.
    TrackingChanges()
    {
        tracker.tracking = true;
        SetConfigChangeTracker(&tracker);
    }
    // Uninstalls on destruction so that no later code reports to a tracker that no longer exists.
    ~TrackingChanges() { SetConfigChangeTracker(nullptr); }
    krConfigChanged tracker;
};

// Sends a selection change whose items are named for the list and the entry. A null affectPreset
// leaves the attribute out, which differs from setting it to empty or 0.
void Choose(krMessageReceiver& function, const char16_t* list, const char16_t* entry,
            const char16_t* affectPreset)
{
    NamedItem listItem(list);
    NamedItem entryItem(entry);
    krMenuItemSelectionChangedData chosen;
    chosen.item = &listItem.item;
    chosen.entry = &entryItem.item;
    if (affectPreset != nullptr) chosen.properties.Set(S(u"AffectPreset"), S(affectPreset));
    krSendMessage<krMenuItemSelectionChanged>(function, chosen);
}

// Seeds the selection with stale text so the result shows what the function wrote. If nothing is
// written, the stale text comes back.
krString InitialSelection(krMessageReceiver& function, const char16_t* list)
{
    NamedItem listItem(list);
    krMenuItemInitSelectionData record;
    record.item = &listItem.item;
    record.selection = S(u"stale");
    krSendMessage<krMenuItemInitSelection>(function, record);
    return record.selection;
}

TEST(krConfigFunc, AListStoresTheChosenEntryAndOpensOnTheStoredOne)
{
    SavedVariables saved;
    TrackingChanges changes;
    krConfigFunc localShadow;
    // The list's name picks the variable, the entry's name gives the stored value, and the change
    // is reported to the tracker.
    Choose(localShadow, u"ShadowQuality", u"1", nullptr);
    EXPECT_EQ(krVariables.Get(u"ShadowQuality").GetValue().View(), u"1");
    EXPECT_TRUE(changes.tracker.changesPending);

    krVariables.Set(S(u"ShadowQuality"), S(u"2"));
    EXPECT_EQ(InitialSelection(localShadow, u"ShadowQuality").View(), u"2");
    // An absent variable gives empty text, which still overwrites the stale seed.
    EXPECT_EQ(InitialSelection(localShadow, u"Missing").View(), u"") << "no entry matches the empty text";
    EXPECT_FALSE(krVariables.Get(u"Missing").IsPresent()) << "reading creates nothing";

    CountingListener listener;
    krVariables.AddListener(S(u"ShadowQuality"), &listener, krString());
    // Taken after attaching, so only calls caused by the second choice are compared.
    const int32_t callsAtAttach = listener.calls;
    // The list name differs only in case and the value 2 is already stored, so no listener may be
    // told.
    Choose(localShadow, u"shadowquality", u"2", nullptr);
    EXPECT_EQ(listener.calls, callsAtAttach) << "the same text again tells no listener";
    krVariables.RemoveListenerFromAll(&listener);

    changes.tracker.changesPending = false;
    // A selection message with no entry but with AffectPreset 1: nothing is stored, the preset is
    // not created and nothing is marked pending.
    NamedItem list(u"ShadowQuality");
    krMenuItemSelectionChangedData none;
    none.item = &list.item;
    none.properties.Set(S(u"AffectPreset"), S(u"1"));
    krSendMessage<krMenuItemSelectionChanged>(localShadow, none);
    EXPECT_FALSE(krVariables.Get(u"VideoPreset").IsPresent()) << "no entry: nothing happens";
    EXPECT_FALSE(changes.tracker.changesPending);
}

TEST(krConfigFunc, OnlyANonZeroAffectPresetMakesThePresetCustom)
{
    struct Case
    {
        const char16_t* affectPreset;
        bool custom;
    };
    // Text that is missing, empty, not a number or NaN counts as zero. 1, the overflowing 1e40 and
    // the negative -3 count as non-zero and set VideoPreset to -1.
    const Case cases[] = {{nullptr, false}, {u"0", false}, {u"", false},    {u"abc", false},
                          {u"nan", false},  {u"1", true},  {u"1e40", true}, {u"-3", true}};
    for (const Case& c : cases)
    {
        // Restored on each pass, so every case starts from VideoPreset High.
        SavedVariables saved;
        krVariables.Set(S(u"VideoPreset"), S(u"High"));
        krShadowQuality shadow;
        Choose(shadow, u"ShadowQuality", u"0", c.affectPreset);
        EXPECT_EQ(krVariables.Get(u"VideoPreset").GetValue().View(), c.custom ? u"-1" : u"High")
            << (c.affectPreset != nullptr ? krString(c.affectPreset).ToUtf8() : "absent");
        EXPECT_EQ(krVariables.Get(u"ShadowQuality").GetValue().View(), u"0");
    }
}

TEST(krConfigFunc, ASliderStoresSixDecimalsAndReadsTheNumberBack)
{
    struct Case
    {
        float value;
        const char16_t* stored;
        float readBack;
    };
    // Values are stored with six decimals. 1e-7 rounds to 0.000000, so the slider then reads back
    // 0 rather than the value sent.
    const Case cases[] = {{0.25f, u"0.250000", 0.25f},
                          {0.5f, u"0.500000", 0.5f},
                          {0.75f, u"0.750000", 0.75f},
                          {-1.0f, u"-1.000000", -1.0f},
                          {1e-7f, u"0.000000", 0.0f}};
    SavedVariables saved;
    TrackingChanges changes;
    krConfigFunc function;
    NamedItem slider(u"Brightness");
    for (const Case& c : cases)
    {
        // Cleared on each pass, so every move must mark the change again.
        changes.tracker.changesPending = false;
        krMenuItemValueChangedData moved;
        moved.item = &slider.item;
        moved.value = c.value;
        krSendMessage<krMenuItemValueChanged>(function, moved);
        EXPECT_EQ(krVariables.Get(u"Brightness").GetValue().View(), c.stored);
        EXPECT_TRUE(changes.tracker.changesPending);
        krMenuValueData shown;
        shown.item = &slider.item;
        krSendMessage<krMenuValue>(function, shown);
        EXPECT_EQ(shown.value, c.readBack);
    }
    NamedItem missing(u"NoSuchVariable");
    krMenuValueData shown;
    shown.item = &missing.item;
    // Seeded with 7 so the test sees the reply overwrite it with 0 for a variable that does not
    // exist.
    shown.value = 7.0f;
    krSendMessage<krMenuValue>(function, shown);
    EXPECT_EQ(shown.value, 0.0f);
}

TEST(krConfigFunc, ADisabledEntryIsDrawnAtHalfItsColourAndAlphaKept)
{
    SavedVariables saved;
    // LightingQuality 0 is the state in which the shadow list dims its entry 1.
    krVariables.Set(S(u"LightingQuality"), S(u"0"));
    krConfigFunc plain;
    krShadowQuality shadow;
    const auto paint = [](krMessageReceiver& function, const char16_t* entry)
    {
        NamedItem item(entry);
        krMenuColorData record;
        record.item = &item.item;
        record.colour[0] = 0.8f;
        record.colour[1] = 0.4f;
        record.colour[2] = 1.0f;
        record.colour[3] = 0.6f;
        krSendMessage<krMenuColor>(function, record);
        return std::array<float, 4>{record.colour[0], record.colour[1], record.colour[2], record.colour[3]};
    };
    // The plain function leaves an entry's colour alone, and the shadow list leaves entry 0 as
    // given.
    EXPECT_EQ(paint(plain, u"1"), (std::array<float, 4>{0.8f, 0.4f, 1.0f, 0.6f}));
    EXPECT_EQ(paint(shadow, u"0"), (std::array<float, 4>{0.8f, 0.4f, 1.0f, 0.6f}));
    // Entry 1 is dimmed: 0.8, 0.4 and 1.0 halve to 0.4, 0.2 and 0.5, while the 0.6 alpha is kept.
    EXPECT_EQ(paint(shadow, u"1"), (std::array<float, 4>{0.4f, 0.2f, 0.5f, 0.6f}));
}

// The shadow list's road: a choice turns the preset custom and is tracked,
// and the entry the device cannot do is drawn dimmed.
TEST(krShadowQuality, AChoiceTurnsThePresetCustomAndDimsWhatTheDeviceCannotDo)
{
    SavedVariables saved;
    MenuTestVideo video;
    // The test video's texture limit, which entry 2's colour depends on below.
    krEngine::Global().GetVideo()->MaxTextureSize = 4096;
    TrackingChanges changes;
    krVariables.Set(S(u"VideoPreset"), S(u"2"));
    krShadowQuality shadow;
    // AffectPreset 1 turns preset 2 into -1, and the chosen 2 is stored.
    Choose(shadow, u"ShadowQuality", u"2", u"1");
    EXPECT_EQ(krVariables.Get(u"VideoPreset").GetValue().View(), u"-1");
    EXPECT_EQ(krVariables.Get(u"ShadowQuality").GetValue().View(), u"2");
    EXPECT_TRUE(changes.tracker.changesPending);
    const auto red = [&](const char16_t* lighting)
    {
        krVariables.Set(S(u"LightingQuality"), S(lighting));
        NamedItem entry(u"2");
        krMenuColorData record;
        record.item = &entry.item;
        krSendMessage<krMenuColor>(shadow, record);
        // A fresh colour record's red reads 1.0 when left alone and 0.5 when dimmed.
        return record.colour[0];
    };
    // With lighting 0, entry 2 is dimmed. With lighting 1 and a 4096 limit it is not. Lowering the
    // limit to 2048 dims it again with lighting unchanged.
    EXPECT_EQ(red(u"0"), 0.5f);
    EXPECT_EQ(red(u"1"), 1.0f);
    krEngine::Global().GetVideo()->MaxTextureSize = 2048;
    EXPECT_EQ(red(u"1"), 0.5f);
}

// The tracker's rules in one table: the state before, the click's attributes,
// the state after and the menus opened.
TEST(krConfigChanged, EachClickFollowsTheFirstRuleThatApplies)
{
    struct Case
    {
        bool tracking;
        bool pending;
        std::vector<std::pair<const char16_t*, const char16_t*>> attributes;
        bool trackingAfter;
        bool pendingAfter;
        std::vector<std::u16string> opened;
    };
    // SAVE beats TRACKCHANGES and leaves tracking as it was, and NOTRACKCHANGES beats
    // TRACKCHANGES. A Link always ends tracking, and its menu opens, even with an empty name, only
    // while changes are pending. With no attributes and changes pending, tracking ends and the
    // remembered background menu opens. With nothing pending, tracking stays on. SAVE 0 and
    // TRACKCHANGES abc do nothing.
    const Case cases[] = {
        {true, true, {{u"SAVE", u"1"}, {u"TRACKCHANGES", u"1"}}, true, false, {}},
        {false, true, {{u"SAVE", u"1"}, {u"TRACKCHANGES", u"1"}}, false, false, {}},
        {true, true, {{u"NOTRACKCHANGES", u"1"}, {u"TRACKCHANGES", u"1"}}, false, true, {}},
        {false, true, {{u"TRACKCHANGES", u"1"}, {u"Background", u"Back.krMenu"}}, true, true, {}},
        {true, true, {{u"Link", u"Save.krMenu"}}, false, true, {u"Save.krMenu"}},
        {true, false, {{u"Link", u"Save.krMenu"}}, false, false, {}},
        {true, true, {{u"Link", u""}}, false, true, {u""}},
        {true, true, {}, false, true, {u"Remembered.krMenu"}},
        {true, false, {}, true, false, {}},
        {false, false, {{u"SAVE", u"0"}, {u"TRACKCHANGES", u"abc"}}, false, false, {}},
    };
    // The SAVE rows write Config.cfg, so one test folder serves the whole table.
    MountedTestFolder folder;
    for (const Case& c : cases)
    {
        // Fresh variables and a fresh call recorder for each row, so opened menus are compared per
        // row.
        SavedVariables saved;
        SessionCallRecorder recorder;
        krConfigChanged tracker;
        tracker.backgroundMenu = S(u"Remembered.krMenu");
        tracker.tracking = c.tracking;
        tracker.changesPending = c.pending;
        krMenuCallData click;
        for (const auto& [name, value] : c.attributes)
            click.properties.Set(S(name), S(value));
        krSendMessage<krMenuClicked>(tracker, click);
        // The row's index, printed with each failure.
        const auto which = &c - cases;
        EXPECT_EQ(tracker.tracking, c.trackingAfter) << which;
        EXPECT_EQ(tracker.changesPending, c.pendingAfter) << which;
        std::vector<std::string> opened;
        for (const std::u16string& menu : c.opened)
            opened.push_back("OpenMenu " + std::string(menu.begin(), menu.end()));
        EXPECT_EQ(recorder.calls, opened) << which;
    }

    // A change counts only while tracking; the items show and enable by it.
    SavedVariables saved;
    krConfigChanged tracker;
    // Installed with tracking off, so the first choice stores its value without marking a change.
    SetConfigChangeTracker(&tracker);
    krConfigFunc option;
    const auto answers = [&](bool inverted)
    {
        krMenuEnabledData question;
        krSendMessage<krMenuEnabled>(tracker, question);
        krMenuColorData colour;
        colour.colour[0] = 0.3f;
        // Not inverts visibility, so the item shows when no changes are pending.
        if (inverted) colour.properties.Set(S(u"Not"), S(u"1"));
        krSendMessage<krMenuColor>(tracker, colour);
        EXPECT_EQ(colour.colour[0], 0.3f) << "only alpha changes";
        // Returns whether the tracker answers enabled and whether it leaves the colour visible,
        // that is, with non-zero alpha.
        return std::pair{question.enabled, colour.colour[3] != 0.0f};
    };
    Choose(option, u"TextureQuality", u"1", nullptr);
    // Not tracking, the first choice leaves nothing pending: the item is disabled and hidden, and
    // the Not form is shown.
    EXPECT_EQ(answers(false), (std::pair{false, false}));
    EXPECT_EQ(answers(true), (std::pair{false, true}));
    tracker.tracking = true;
    Choose(option, u"TextureQuality", u"2", nullptr);
    // Now tracking, the second choice is pending: the item is enabled and shown, and the Not form
    // is hidden.
    EXPECT_EQ(answers(false), (std::pair{true, true}));
    EXPECT_EQ(answers(true), (std::pair{true, false}));
    SetConfigChangeTracker(nullptr);
}

// Values that would end the quoted text, the line or a long Lua string read
// back unchanged when the saved file runs, and never run as script.
TEST(krConfigChanged, SaveWritesConfigThatReadsBackExactly)
{
    MountedTestFolder folder;
    SavedVariables saved;
    // Emptied so the file holds exactly these five variables.
    krVariables = krPropertyTable();
    krVariables.Set(S(u"Language"), S(u"English"));
    // A value holding quotes and the text of a call. Written escaped, it must read back as text
    // and never define Injected.
    krVariables.Set(S(u"InputDevice0"), S(u"Pad\")var(\"Injected\", \"1"));
    // ]] would end a Lua long string, but inside a quoted string it is plain text.
    krVariables.Set(S(u"Brackets"), S(u"a]]b"));
    // The line break is written as the escapes \r\n so the value stays on one line of the file.
    krVariables.Set(S(u"Lines"), S(u"one\r\ntwo"));
    krVariables.Set(S(u"Brightness"), S(u"0.500000"));
    krConfigChanged tracker;
    tracker.changesPending = true;
    krMenuCallData save;
    save.properties.Set(S(u"SAVE"), S(u"1"));
    krSendMessage<krMenuClicked>(tracker, save);
    EXPECT_FALSE(tracker.changesPending);
    // Lines come out sorted by name, each ending in CR LF, with quotes and line breaks escaped.
    EXPECT_EQ(folder.Read("Config.cfg"), "var(\"Brackets\", \"a]]b\")\r\n"
                                         "var(\"Brightness\", \"0.500000\")\r\n"
                                         "var(\"InputDevice0\", \"Pad\\\")var(\\\"Injected\\\", \\\"1\")\r\n"
                                         "var(\"Language\", \"English\")\r\n"
                                         "var(\"Lines\", \"one\\r\\ntwo\")\r\n");
    // One entry is left in the folder: the written file has taken its final name.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Root()), {}), 1)
        << "no temporary file";

    const krPropertyTable written = krVariables;
    krVariables = krPropertyTable();
    krLuaHost host{size_t(4) << 20};
    // Registers the app's variable commands, so the var calls in the saved file have something to
    // run.
    RegisterScriptCommands(host, GetAppVariableCommands());
    host.RunFile(S(u"Config.cfg"));
    // Every value must read back unchanged, so none of the escaping stays in the stored text.
    for (const char16_t* name : {u"Language", u"InputDevice0", u"Brackets", u"Lines", u"Brightness"})
        EXPECT_EQ(krVariables.Get(name).GetValue().View(), written.Get(name).GetValue().View())
            << krString(name).ToUtf8();
    // Absent, because the escaped quotes did not close the string and no second var call ran.
    EXPECT_FALSE(krVariables.Get(u"Injected").IsPresent());
}

TEST(krConfigChanged, ASaveThatFailsSaysSoAndKeepsTheChangesPending)
{
    MountedTestFolder folder;
    SavedVariables saved;
    krVariables.Set(S(u"Language"), S(u"English"));
    // A folder where the file should be: the temporary file is written, the
    // rename over the folder fails, and whatever was there stays.
    std::filesystem::create_directory(folder.Root() / "Config.cfg");
    krConfigChanged tracker;
    tracker.changesPending = true;
    krMenuCallData save;
    save.properties.Set(S(u"SAVE"), S(u"1"));
    krSendMessage<krMenuClicked>(tracker, save);
    // A failed save leaves the changes pending, so they still count as unsaved.
    EXPECT_TRUE(tracker.changesPending);
    EXPECT_TRUE(folder.Printed(
        u"^1Config.cfg could not be saved: the written file could not take the old one's place"));
    EXPECT_TRUE(std::filesystem::is_directory(folder.Root() / "Config.cfg"));
}

} // namespace
