// The multi-list selection: one current entry for every list and item that
// names the function, chosen by lists, activation and a variable, compared by
// name, passed clicks, and let go when its menu goes.
#include "engine/core/config/krPropertyTable.h"
#include "engine/menu/krButton.h"
#include "game/menus/krMenuFlowFunctions.h"
#include "tests/game/menus/krMenuTestInput.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <utility>
#include <vector>

namespace
{

using Attributes = std::vector<std::pair<const char16_t*, const char16_t*>>;

// Hears the clicks an entry passes to its functions.
class EntryClickSpy : public krMessageReceiver
{
    KR_CLASS(EntryClickSpy, krMessageReceiver)
public:
    // DeclareMessages routes krMenuClicked to OnClicked, which is how the spy hears clicks that
    // entries pass on.
    static void DeclareMessages(krMessageDeclarer<EntryClickSpy>& messages)
    {
        messages.Handle<krMenuClicked, &EntryClickSpy::OnClicked>();
    }
    // The spy records the item and the number of attributes the click carried. A count of 0 shows
    // the entry got a fresh click rather than the list's record.
    void OnClicked(krMenuClickedData* record)
    {
        clicked.push_back(record->item);
        attributeCounts.push_back(record->properties.GetRecords().size());
    }
    std::vector<krGameMenuItem*> clicked;
    std::vector<size_t> attributeCounts;
};

// Buttons named "Fast", "Slow" and "Off", each passing its clicks to the spy.
struct ButtonList
{
    // Each button passes its clicks to the spy. AppendMenuItem puts it under the list, so its
    // index is its order: 0 Fast, 1 Slow, 2 Off.
    ButtonList()
    {
        for (const char16_t* name : {u"Fast", u"Slow", u"Off"})
        {
            auto entry = std::make_unique<krButton>();
            entry->RegisterIntName(krString(name));
            entry->clickedFuncs.push_back({&spy, 0, {}});
            AppendMenuItem(list.children, &list, std::move(entry));
        }
    }
    krGameMenuItem& Entry(size_t index) { return *list.children[index]; }
    // The spy is declared before the list, so it is destroyed after the buttons that point at it.
    EntryClickSpy spy;
    krGameMenuItem list;
};

// Starts and ends every test with no current entry.
struct NoCurrentEntry
{
    // The current entry is set through static functions and is shared by every
    // krMultiListSelectFunc, so each test starts and ends with none.
    NoCurrentEntry() { krMultiListSelectFunc::SetCurrentEntry(nullptr); }
    ~NoCurrentEntry() { krMultiListSelectFunc::SetCurrentEntry(nullptr); }
};

// With builds a message record whose properties hold the given attributes.
template <class Data> Data With(const Attributes& attributes)
{
    Data record;
    for (const auto& [name, value] : attributes)
        record.properties.Set(krString(name), krString(value));
    return record;
}

// With no attributes, the changed entry becomes current and is not clicked. Select "0" keeps the
// old entry current, and ClickOnChange "1" clicks the new one. Text that is not a number ("abc",
// "nan") counts as neither. "1e40" counts as both.
TEST(krMultiListSelectFunc, AListChangeMakesTheEntryCurrentAndMayClickIt)
{
    struct Case
    {
        Attributes attributes;
        bool becomesCurrent;
        bool clicked;
    };
    const Case cases[] = {
        {{}, true, false},
        {{{u"Select", u"1"}, {u"ClickOnChange", u"0"}}, true, false},
        {{{u"Select", u"0"}, {u"ClickOnChange", u"1"}}, false, true},
        {{{u"Select", u"abc"}, {u"ClickOnChange", u"nan"}}, false, false},
        {{{u"Select", u"1e40"}, {u"ClickOnChange", u"1e40"}}, true, true},
    };
    krMultiListSelectFunc function;
    for (const Case& c : cases)
    {
        const NoCurrentEntry none;
        ButtonList buttons;
        krMultiListSelectFunc::SetCurrentEntry(&buttons.Entry(0));
        auto change = With<krMenuItemSelectionChangedData>(c.attributes);
        // The change carries an attribute of its own, so a forwarded record would show a count
        // above 0.
        change.properties.Set(krString(u"Marker"), krString(u"list's own"));
        change.item = &buttons.list;
        change.entry = &buttons.Entry(1);
        krSendMessage<krMenuItemSelectionChanged>(function, change);
        const auto which = &c - cases;
        EXPECT_EQ(krMultiListSelectFunc::CurrentEntry(),
                  c.becomesCurrent ? &buttons.Entry(1) : &buttons.Entry(0))
            << which;
        EXPECT_EQ(buttons.spy.clicked, c.clicked ? std::vector<krGameMenuItem*>{&buttons.Entry(1)}
                                                 : std::vector<krGameMenuItem*>{})
            << which;
        if (c.clicked)
        {
            EXPECT_EQ(buttons.spy.attributeCounts[0], 0u) << "a click of the entry's own";
        }
    }
}

// Flush "1" and "1.9" both drop the current entry and pass nothing on, so the value is cut to an
// integer. "2", "0", "nan" or no Flush pass the click to the current entry and keep it. With no
// current entry, nothing is passed on.
TEST(krMultiListSelectFunc, ClicksGoOnToTheCurrentEntryUnlessFlushIsExactlyOne)
{
    struct Case
    {
        const char16_t* flush;
        bool passedOn;
        bool keptCurrent;
    };
    const Case cases[] = {{nullptr, true, true}, {u"2", true, true},     {u"0", true, true},
                          {u"1", false, false},  {u"1.9", false, false}, {u"nan", true, true}};
    krMultiListSelectFunc function;
    for (const Case& c : cases)
    {
        const NoCurrentEntry none;
        ButtonList buttons;
        auto click =
            c.flush != nullptr ? With<krMenuClickedData>({{u"Flush", c.flush}}) : krMenuClickedData{};
        krSendMessage<krMenuClicked>(function, click);
        EXPECT_TRUE(buttons.spy.clicked.empty()) << "no current entry: nothing";

        krMultiListSelectFunc::SetCurrentEntry(&buttons.Entry(2));
        krSendMessage<krMenuClicked>(function, click);
        const auto which = &c - cases;
        EXPECT_EQ(buttons.spy.clicked.size(), c.passedOn ? 1u : 0u) << which;
        EXPECT_EQ(krMultiListSelectFunc::CurrentEntry() != nullptr, c.keptCurrent) << which;
    }
}

// Enabled compares Index with the current entry's internal name regardless of case. Spaces count,
// so "Fast " fails, and an empty name never matches.
TEST(krMultiListSelectFunc, ItemsCompareTheirNamesWithTheCurrentEntryIgnoringCase)
{
    const NoCurrentEntry none;
    ButtonList buttons;
    krMultiListSelectFunc function;
    const auto enabled = [&](const char16_t* index)
    {
        auto question = With<krMenuEnabledData>({{u"Index", index}});
        krSendMessage<krMenuEnabled>(function, question);
        return question.enabled;
    };
    EXPECT_FALSE(enabled(u"Fast")) << "no current entry";

    // Activation and deactivation both make the item current.
    krMenuCallData call;
    call.item = &buttons.Entry(0);
    krSendMessage<krMenuActivate>(function, call);
    krSendMessage<krMenuDeactivate>(function, call);
    EXPECT_EQ(krMultiListSelectFunc::CurrentEntry(), &buttons.Entry(0));
    EXPECT_TRUE(enabled(u"fAST"));
    EXPECT_FALSE(enabled(u"Slow"));
    EXPECT_FALSE(enabled(u"Fast "));
    EXPECT_FALSE(enabled(u"")) << "an item without a name matches nothing named";

    using Colour = std::array<float, 4>;
    const auto paint = [&](krGameMenuItem& item, const Attributes& attributes)
    {
        auto record = With<krMenuColorData>(attributes);
        record.item = &item;
        // Every component starts at 0.5, so any that the function leaves alone show as 0.5.
        record.colour[0] = record.colour[1] = record.colour[2] = record.colour[3] = 0.5f;
        krSendMessage<krMenuColor>(function, record);
        return Colour{record.colour[0], record.colour[1], record.colour[2], record.colour[3]};
    };
    // Only the current entry is painted. SelectedColor's numbers replace red, green and blue in
    // order, and components the text leaves out keep their value. No SelectedColor still sets red
    // to 0, and a non-current item is untouched.
    EXPECT_EQ(paint(buttons.Entry(0), {{u"SelectedColor", u"0,1,0"}}), (Colour{0.0f, 1.0f, 0.0f, 0.5f}));
    EXPECT_EQ(paint(buttons.Entry(0), {}), (Colour{0.0f, 0.5f, 0.5f, 0.5f})) << "no colour given: red 0";
    EXPECT_EQ(paint(buttons.Entry(1), {{u"SelectedColor", u"0,1,0"}}), (Colour{0.5f, 0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(paint(buttons.Entry(0), {{u"SelectedColor", u"2,-1"}}), (Colour{2.0f, -1.0f, 0.5f, 0.5f}))
        << "the numbers replace the components as they are; the item clamps when it draws";
}

// A change in the first list makes its Slow current. The second list opens on "Slow" by name,
// although its own Slow is a different object. A change there then moves the one current entry to
// the second list's Off.
TEST(krMultiListSelectFunc, TwoListsShareOneCurrentEntry)
{
    const NoCurrentEntry none;
    ButtonList first, second;
    krMultiListSelectFunc function;
    krMenuItemSelectionChangedData change;
    change.item = &first.list;
    change.entry = &first.Entry(1);
    krSendMessage<krMenuItemSelectionChanged>(function, change);
    krMenuItemInitSelectionData opened;
    opened.item = &second.list;
    krSendMessage<krMenuItemInitSelection>(function, opened);
    EXPECT_EQ(opened.selection.View(), u"Slow") << "the other list opens on the shared entry";
    change.item = &second.list;
    change.entry = &second.Entry(2);
    krSendMessage<krMenuItemSelectionChanged>(function, change);
    EXPECT_EQ(krMultiListSelectFunc::CurrentEntry(), &second.Entry(2));
}

// These cases are menus that delete their current entry, lists with no entries, and an entry that
// passes its clicks back to the function itself.
TEST(krMultiListSelectFunc, HostileMenusNeitherCrashNorLoop)
{
    const NoCurrentEntry none;
    krMultiListSelectFunc function;

    // The current entry's menu is deleted: the entry is gone, not dangling.
    {
        // The buttons live only inside the inner block, so the current entry's menu is destroyed
        // at its closing brace.
        auto buttons = std::make_unique<ButtonList>();
        krMultiListSelectFunc::SetCurrentEntry(&buttons->Entry(1));
    }
    EXPECT_EQ(krMultiListSelectFunc::CurrentEntry(), nullptr);
    krMenuClickedData click;
    krSendMessage<krMenuClicked>(function, click);
    krMenuEnabledData question = With<krMenuEnabledData>({{u"Index", u"Slow"}});
    krSendMessage<krMenuEnabled>(function, question);
    EXPECT_FALSE(question.enabled);

    // A variable that does not exist picks the first entry; an empty list nothing.
    ButtonList buttons;
    // A missing variable with Select "0" gives the first entry's name and does not make it
    // current.
    auto opened = With<krMenuItemInitSelectionData>({{u"Var", u"NoSuchVariable"}, {u"Select", u"0"}});
    opened.item = &buttons.list;
    krSendMessage<krMenuItemInitSelection>(function, opened);
    EXPECT_EQ(opened.selection.View(), u"Fast");
    krGameMenuItem emptyList;
    auto emptyOpened = With<krMenuItemInitSelectionData>({{u"Var", u"NoSuchVariable"}});
    emptyOpened.item = &emptyList;
    emptyOpened.selection = krString(u"kept");
    // An empty list leaves the selection as it was and sets no current entry.
    krSendMessage<krMenuItemInitSelection>(function, emptyOpened);
    EXPECT_EQ(emptyOpened.selection.View(), u"kept");
    EXPECT_EQ(krMultiListSelectFunc::CurrentEntry(), nullptr);

    // An entry that passes its clicks to this function and is itself current:
    // the click reaches the entry once and comes back no further.
    krButton& loop = static_cast<krButton&>(buttons.Entry(0));
    // This adds the function to the entry's own click targets, which closes a loop from the
    // function to the entry and back.
    loop.clickedFuncs.push_back({&function, 0, {}});
    krMultiListSelectFunc::SetCurrentEntry(&loop);
    krSendMessage<krMenuClicked>(function, click);
    EXPECT_EQ(buttons.spy.clicked.size(), 1u);
    krSendMessage<krMenuClicked>(function, click);
    EXPECT_EQ(buttons.spy.clicked.size(), 2u) << "the next click is passed on again";
}

} // namespace
