// The option lists that make their own entries: the display modes, the input
// devices and the languages, each entry read from the list's template file,
// labelled with its value and clicking through to the list.
#include "engine/app/commands/krAppSettings.h"
#include "engine/menu/krGameMenuItem.h"
#include "engine/menu/krTextButton.h"
#include "engine/net/krSteamLayer.h"
#include "engine/video/krVideo.h"
#include "game/menus/krInputOptions.h"
#include "game/menus/krLanguageFunc.h"
#include "game/menus/krVideoOptions.h"
#include "platform/lobby/LobbyBackends.h"
#include "tests/game/menus/krMenuTestInput.h"
#include "tests/support/krFileTestMount.h"
#include "tests/support/krMenuTestVideo.h"
#include "tests/support/krTestFileSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

// A panel at (10, 5) whose first child shows the text; and a lone text button.
constexpr const char* kPanelEntry = "<krPanel><Pos x=\"10\" y=\"5\"/><krTextButton/></krPanel>";
// A bare text button at (1, 2) with no children, so Shown reads the entry itself rather than a
// child.
constexpr const char* kButtonEntry = "<krTextButton><Pos x=\"1\" y=\"2\"/></krTextButton>";

// Holds a list item and the attributes sent with its update; the update function fills
// list.children and the helpers read those entries back.
struct OptionList
{
    // Collects each entry's internal name in list order, so comparisons check order as well as
    // content.
    std::vector<std::u16string> Names() const
    {
        std::vector<std::u16string> names;
        for (const auto& entry : list.children)
            names.emplace_back(entry->GetIntName().View());
        return names;
    }
    std::u16string Shown(size_t i) const
    {
        const krGameMenuItem* entry = list.children[i].get();
        // With the panel template the text sits on the entry's first child; with a childless entry
        // the entry is the text button itself. The cast assumes whichever is picked is a
        // krTextButton.
        const krGameMenuItem* shown = entry->children.empty() ? entry : entry->children.front().get();
        return std::u16string(static_cast<const krTextButton*>(shown)->GetShownText().View());
    }
    // The entry's first click function.
    const krMessageReceiver* ClicksTo(size_t i) const
    {
        // The cast assumes every entry is a krButton; an entry with no click functions gives null.
        const auto& clicked = static_cast<const krButton&>(*list.children[i]).clickedFuncs;
        return clicked.empty() ? nullptr : clicked.front().function;
    }
    void Update(krMessageReceiver& function)
    {
        // Packs the attributes and the list into one krMenuItemUpdateItems record and sends it to
        // the function under test, which adds entries to the list.
        krMenuItemUpdateItemsData record;
        record.properties = attributes;
        record.item = &list;
        krSendMessage<krMenuItemUpdateItems>(function, record);
    }
    krGameMenuItem list;
    krPropertyTable attributes;
};

TEST(krVideoMode, TheModeListOffersEachSelectableSizeOnceSmallestFirst)
{
    MenuTestVideo video;
    MemoryFileSystem files;
    files.Put(u"Menu\\ModeEntry.krMenu", kPanelEntry);
    // Nine modes at two depths, deliberately mixing sizes that should and should not appear.
    krEngine::Global().GetVideo()->DisplayModes = {{1280, 1024, 32}, {800, 600, 32},  {640, 400, 32},
                                                   {800, 480, 16},   {1024, 576, 32}, {800, 600, 16},
                                                   {720, 576, 32},   {799, 601, 32},  {1280, 720, 32}};
    OptionList modes;
    modes.attributes.Set(krString(u"Template"), krString(u"ModeEntry.krMenu"));
    krVideoMode function;
    modes.Update(function);
    // Five names come out: 800x600 appears at depths 32 and 16 but is listed once; 640x400,
    // 1024x576 and 799x601 are absent; and 720x576 precedes 800x480, so the order is by width,
    // then height.
    EXPECT_EQ(modes.Names(),
              (std::vector<std::u16string>{u"720x576", u"800x480", u"800x600", u"1280x720", u"1280x1024"}));
    EXPECT_EQ(modes.Shown(3), u"1280x720");
    // Each entry's click goes to the list item itself.
    EXPECT_EQ(modes.ClicksTo(0), &modes.list);
    // Steps of (0, 20) from the template's place.
    EXPECT_EQ(modes.list.children[2]->x, 10.0f);
    EXPECT_EQ(modes.list.children[2]->y, 45.0f);

    // The second update finds entries already present and adds none.
    modes.Update(function);
    EXPECT_EQ(modes.list.children.size(), 5u) << "a list with entries is built once";
}

TEST(krInputDevice, TheDeviceListHasTheKeyboardThenEachController)
{
    MenuTestInput input;
    // MenuTestInput supplies these names as the connected controllers.
    input.joysticks = {krString(u"Wheel Pro 2"), krString(u"Pad")};
    MemoryFileSystem files;
    // No Template attribute is set on the list, so the device function reads this file name on its
    // own.
    files.Put(u"Menu\\Options_Controls_ListBoxTemplate.krMenu", kButtonEntry);
    OptionList devices;
    krInputDevice function(0);
    devices.Update(function);
    // Internal names take underscores for spaces; the shown text in Shown(1) keeps the spaces.
    EXPECT_EQ(devices.Names(), (std::vector<std::u16string>{u"Keyboard", u"Wheel_Pro_2", u"Pad"}));
    EXPECT_EQ(devices.Shown(1), u"Wheel Pro 2");
    // Placed from the list's origin in steps of (0, 24), whatever the template said.
    EXPECT_EQ(devices.list.children[2]->x, 0.0f);
    EXPECT_EQ(devices.list.children[2]->y, 48.0f);
    EXPECT_EQ(devices.ClicksTo(1), &devices.list);

    // Another template given, and a missing one: no entries.
    OptionList none;
    none.attributes.Set(krString(u"Template"), krString(u"Missing.krMenu"));
    none.Update(function);
    // A template file that cannot be read gives an empty list rather than a failure.
    EXPECT_TRUE(none.list.children.empty());
}

TEST(krLanguageFunc, TheLanguageListFollowsTheLanguageFiles)
{
    MountedTestFolder folder;
    folder.Write("Menu/LanguageEntry.krMenu", kPanelEntry);
    // The language files are empty; only their names, without the extension, become entries.
    for (const char* file : {"Misc/English.KRL", "Misc/russian.KRL", "Misc/German.KRL"})
        folder.Write(file, "");
    OptionList languages;
    languages.attributes.Set(krString(u"Template"), krString(u"LanguageEntry.krMenu"));
    // OffsetY replaces the default step, so entry 2 gets y = 5 + 2 * 30 = 65.
    languages.attributes.Set(krString(u"OffsetY"), krString(u"30"));
    krLanguageFunc function;
    languages.Update(function);
    // Names keep each file's own spelling, including the lower-case "russian".
    EXPECT_EQ(languages.Names(), (std::vector<std::u16string>{u"English", u"German", u"russian"}));
    EXPECT_EQ(languages.Shown(2), u"russian");
    EXPECT_EQ(languages.list.children[2]->y, 65.0f);
    // Kept to check that a later update reuses this entry object instead of making a new one.
    const krGameMenuItem* first = languages.list.children[0].get();

    // A language in two mounts is listed once, as the first mount spells it.
    {
        FileTestFolder other;
        other.Write("Misc/english.KRL", "");
        other.Write("Misc/Zulu.KRL", "");
        // A second real folder mounted after the first, holding a case-only duplicate of English
        // and a new language.
        krFolderFS second(krString::FromUtf8(other.Prefix().c_str()));
        krFileSystem::MountLast(&second);
        OptionList both;
        both.attributes = languages.attributes;
        both.Update(function);
        // "english" from the second mount is dropped in favour of the first mount's "English", and
        // Zulu, found only in the second mount, comes last.
        EXPECT_EQ(both.Names(), (std::vector<std::u16string>{u"English", u"German", u"russian", u"Zulu"}));
    }

    // One file fewer: the last entry goes and the rest are named anew.
    std::filesystem::remove(folder.Root() / "Misc/German.KRL");
    // Unlike the mode list, a language list that already has entries is brought up to date on each
    // update.
    languages.Update(function);
    EXPECT_EQ(languages.Names(), (std::vector<std::u16string>{u"English", u"russian"}));
    // The surviving first entry is the same object as before the file was removed.
    EXPECT_EQ(languages.list.children[0].get(), first);
    EXPECT_EQ(languages.Shown(1), u"russian");
}

TEST(krLanguageFunc, ImagesAreAskedForOncePerLanguageAndName)
{
    SavedVariables saved;
    MenuTestVideo video;
    TestVideoWindow window;
    // A 64 x 64 test renderer, so that image requests can create real textures.
    CreateTestRenderer(*krEngine::Global().GetVideo(), window, 64, 64);
    krLanguageFunc function;
    // Sends one krMenuImage request, with a Name property only when a name is given, and returns
    // the texture the function answered with.
    const auto image = [&](const char16_t* name)
    {
        krMenuImageData record;
        if (name != nullptr) record.properties.Set(krString(u"Name"), krString(name));
        krSendMessage<krMenuImage>(function, record);
        return record.texture;
    };
    // The Language variable is read on each request, so the images depend on it as well as on the
    // name.
    krVariables.Set(krString(u"Language"), krString(u"English"));
    krTexture* logo = image(u"Logo");
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(image(u"LOGO"), logo) << "names differing in case share one image";
    EXPECT_NE(image(nullptr), logo) << "no name: the language and an underscore";

    krVariables.Set(krString(u"Language"), krString(u"Russian"));
    krTexture* russian = image(u"Logo");
    ASSERT_NE(russian, nullptr);
    // The same name under another language gives a different texture.
    EXPECT_NE(russian, logo);
    // A click forgets nothing an element may still be drawing.
    krMenuClickedData click;
    krSendMessage<krMenuClicked>(function, click);
    EXPECT_EQ(image(u"Logo"), russian);
    krVariables.Set(krString(u"Language"), krString(u"English"));
    // Switching back after the click returns the very texture loaded first, so it was neither
    // freed nor replaced.
    EXPECT_EQ(image(u"Logo"), logo);
    EXPECT_GT(logo->GetWidth(), 0.0f) << "still alive";
}

// English_Logo gives an image, Russian_Logo a file no loader takes (null). The
// element keeps drawing the English image through the flush and the failed
// request, and a flush makes the device be asked again.
TEST(krLanguageFunc, AFlushNeverLeavesAnElementDrawingAFreedImage)
{
    SavedVariables saved;
    MountedTestFolder folder;
    // A file whose contents no image loader can decode.
    folder.Write("Russian_Logo", "no image");
    MenuTestVideo video;
    TestVideoWindow window;
    CreateTestRenderer(*krEngine::Global().GetVideo(), window, 64, 64);
    krLanguageFunc function;
    krTexture* shown = nullptr; // what the element draws: an answer of null leaves it
    const auto ask = [&]
    {
        krMenuImageData record;
        record.properties.Set(krString(u"Name"), krString(u"Logo"));
        krSendMessage<krMenuImage>(function, record);
        // Only a non-null answer replaces what the element draws, as an element would keep its
        // last image.
        if (record.texture != nullptr) shown = record.texture;
        return shown;
    };
    const auto flush = [&]
    {
        krMenuClickedData click;
        krSendMessage<krMenuClicked>(function, click);
    };
    // Counts the decode failures printed to the console; each failed load attempt prints one such
    // line.
    const auto failedLoads = [&]
    {
        return std::count_if(folder.console.lines.begin(), folder.console.lines.end(),
                             [](const std::u16string& line)
                             { return line.find(u"cannot be decoded") != line.npos; });
    };
    flush(); // what earlier tests asked for
    krVariables.Set(krString(u"Language"), krString(u"English"));
    krTexture* const english = ask();
    ASSERT_NE(english, nullptr);
    krVariables.Set(krString(u"Language"), krString(u"Russian"));
    // The failed Russian request answers null, so the element keeps drawing the English texture.
    EXPECT_EQ(ask(), english) << "Russian_Logo loads nothing: the element keeps what it had";
    EXPECT_EQ(ask(), english);
    EXPECT_EQ(failedLoads(), 1) << "a failed name is not tried again before a flush";
    // After a flush the failed name is tried again, which adds the second console line.
    flush();
    EXPECT_EQ(ask(), english);
    EXPECT_EQ(failedLoads(), 2) << "asked again after the flush";
    flush();
    EXPECT_GT(english->GetWidth(), 0.0f) << "drawn after two flushes: still alive";

    krVariables.Set(krString(u"Language"), krString(u"English"));
    // Clearing shown makes the next answer alone decide the result.
    shown = nullptr;
    EXPECT_EQ(ask(), english) << "loaded again: the same texture under the handle it had";
}

TEST(krLanguageFunc, EntriesNeedATextToShowAndAListToClickTo)
{
    MountedTestFolder folder;
    // A template with no text button anywhere, so no entry can show a language name.
    folder.Write("Menu/Bare.krMenu", "<krPanel><Pos x=\"1\" y=\"2\"/></krPanel>");
    folder.Write("Menu/Button.krMenu", kButtonEntry);
    folder.Write("Misc/English.KRL", "");
    // A quote, a newline and an escape character in file names: only the quote passes.
    folder.Write("Misc/it's.KRL", "");
    folder.Write("Misc/a\nb.KRL", "");
    folder.Write("Misc/Esc\x1b.KRL", "");
    krLanguageFunc function;

    OptionList bare;
    bare.attributes.Set(krString(u"Template"), krString(u"Bare.krMenu"));
    bare.Update(function);
    EXPECT_TRUE(bare.list.children.empty());
    EXPECT_TRUE(folder.Printed(u"has no text button"));

    // Names with control characters are left out; a quote is an ordinary letter.
    krMenuItemUpdateItemsData record;
    record.properties.Set(krString(u"Template"), krString(u"Button.krMenu"));
    // The entries go to a separate list, and record.item stays unset, so the entries get no click
    // target.
    krMenuItemList entries;
    record.list = &entries;
    krSendMessage<krMenuItemUpdateItems>(function, record);
    ASSERT_EQ(entries.size(), 2u);
    // The two entries are English and it's; the newline and escape names are dropped.
    EXPECT_EQ(entries[1]->GetIntName().View(), u"it's");
    // Entry 1 is placed at y = 2 + 24 = 26, counted from the template's y of 2.
    EXPECT_EQ(entries[1]->y, 26.0f) << "steps of 24 from the template's place";
    EXPECT_TRUE(static_cast<const krButton&>(*entries[0]).clickedFuncs.empty())
        << "no list item: no click function";
    EXPECT_TRUE(folder.Printed(u"control characters"));
}

TEST(krLanguageFunc, OutsideDebugModeThePlatformsLanguageIsLoaded)
{
    SavedVariables saved;
    MountedTestFolder folder;
    for (const char* file : {"Misc/English.KRL", "Misc/Russian.KRL"})
        folder.Write(file, "");
    krSteamLayer layer;
    // Starts the layer on the null lobby platform so that a platform is present for the cases that
    // want one.
    ASSERT_TRUE(layer.Start(lobby::MakeLobbyPlatform("null"), nullptr));
    // Both globals are saved here and restored after the loop.
    krSteamLayer* const previousLayer = activeSteamLayer;
    const bool previousDebug = krAppSettings::Global().debugMode;
    struct Case
    {
        bool debug;
        bool platform;
        const char16_t* chosen;
        const char16_t* loaded;
    };
    // Debug mode loads the chosen name, even Zulu, which has no file; outside debug mode with a
    // platform the platform's language wins, here "english"; with no platform, or with an empty
    // choice, German stays loaded.
    const Case cases[] = {
        {true, true, u"Russian", u"Russian"},
        {true, true, u"Zulu", u"Zulu"}, // no such file: English is read under the name chosen
        {false, true, u"Russian", u"english"},
        {false, false, u"Russian", u"German"}, // no platform: the loaded language stays
        {true, true, u"", u"German"},
    };
    krLanguageFunc function;
    for (const Case& c : cases)
    {
        // Every case starts from German, so "German" in a case's expected result means nothing was
        // loaded.
        krEngine::Global().LoadLanguage(krString(u"German"));
        krAppSettings::Global().debugMode = c.debug;
        activeSteamLayer = c.platform ? &layer : nullptr;
        // OnPropertyChanged returns true in every case, including those where nothing is loaded.
        EXPECT_TRUE(function.OnPropertyChanged(krString(u"Language"), krString(c.chosen)));
        // The language table's name and the Language variable must both end up holding the same
        // loaded name.
        EXPECT_EQ(krEngine::Global().GetLanguageTable().GetLanguageName().View(), c.loaded) << &c - cases;
        EXPECT_EQ(krVariables.Get(u"Language").GetValue().View(), c.loaded) << &c - cases;
    }
    activeSteamLayer = previousLayer;
    krAppSettings::Global().debugMode = previousDebug;
}

} // namespace
