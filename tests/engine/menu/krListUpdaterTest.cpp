/*
 * Tests the list updater, which moves a list's selection on "Next" and "Prev" clicks and on script
 * requests, stores each named list's selection and item count in the shared ListUpdaterSelections
 * table, greys its arrow buttons at the ends and places the content by its offsets. Most tests run
 * ListUpdate once so the table gets an entry, then queue clicks or requests, then run ListUpdate
 * again to apply them. selector.changes holds the item names the fixture's selector was moved to.
 * The table outlives any one test, so SetUp and TearDown both clear it.
 */
#include "engine/menu/krListUpdater.h"

#include "engine/menu/krListUpdaterSelections.h"
#include "engine/runtime/krEngine.h"
#include "tests/engine/menu/krMultiListFixture.h"

#include <gtest/gtest.h>

#include <climits>

namespace listupdatertest
{

using multilisttest::MultiListFixture;

class ListUpdaterTest : public MultiListFixture
{
protected:
    // Four items, C0 to C3, under the list name "Cars", which is the key every click, request and
    // query below uses.
    void SetUp() override
    {
        ListUpdaterSelections().clear();
        Fill(4);
        list.panel.width = list.panel.height = 100.0f;
        listProperties.Set(krString(u"Name"), krString(u"Cars"));
    }
    void TearDown() override { ListUpdaterSelections().clear(); }

    // The record points at the fixture's stack, list and properties; dt defaults to zero, so no
    // time passes for an update that only records or applies queued steps.
    void ListUpdate(float dt = 0.0f)
    {
        krGameMenuUpdateData record;
        record.stack = &stack;
        record.item = &list;
        record.dt = dt;
        record.properties = &listProperties;
        updater.Update(record);
    }
    // A click only queues a step for the list; the step is applied by the next ListUpdate, not
    // here.
    void Click(const char16_t* action)
    {
        krMenuCallData record;
        record.properties.Set(krString(u"Name"), krString(u"Cars"));
        record.properties.Set(krString(u"Action"), krString(action));
        updater.OnClicked(record);
    }
    // Enabled and colour answers of the button with the action.
    std::pair<bool, float> Button(const char16_t* action)
    {
        krMenuEnabledData enabled;
        // The lower-case name, like the "CARS" request and the "next" action below, still reaches
        // the "Cars" entry, as the expected answers show.
        enabled.properties.Set(krString(u"Name"), krString(u"cars"));
        enabled.properties.Set(krString(u"Action"), krString(action));
        updater.OnEnabled(enabled);
        krMenuColorData colour;
        colour.properties = enabled.properties;
        colour.properties.Set(krString(u"DisabledColor"), krString(u"0 0 0 1"));
        updater.OnColor(colour);
        // An enabled arrow keeps red at 1, while a disabled one takes the 0 of "DisabledColor", so
        // the pair tells both answers apart.
        return {enabled.enabled, colour.colour[0]};
    }
    const krListUpdaterSelection& Entry() { return ListUpdaterSelections()[krString(u"Cars")]; }

    krListUpdater updater;
    krPropertyTable listProperties;
    krMenuElementStack stack;
};

TEST_F(ListUpdaterTest, FirstUpdateRecordsWithoutMoving)
{
    selector.answer = u"C2";
    ListUpdate();
    EXPECT_EQ(Current(), u"C2");
    EXPECT_EQ(Entry().selection, 2);
    EXPECT_EQ(Entry().count, 4);
    // The first update only records: selection 2 of 4, taken from the selector's answer.
    EXPECT_EQ(selector.changes.size(), 1u); // the refresh picking the answer
}

TEST_F(ListUpdaterTest, ClicksInTheFrameStepOnceAndWrapOrStop)
{
    struct Case
    {
        const char16_t* start;
        const char16_t* wrap;
        std::vector<const char16_t*> clicks;
        const char16_t* end;
        size_t messages;
    };
    // Several clicks in one frame give one step, decided by the last click: Next then Prev from C1
    // ends at C0. C3 with Next wraps to C0 only when Wrap is "1", and an empty action steps back
    // like Prev, C0 to C3. Each case expects one change message, including the one that does not
    // move.
    const Case cases[] = {
        {u"C1", u"1", {u"Next"}, u"C2", 1},          {u"C1", u"1", {u"Next", u"Next"}, u"C2", 1},
        {u"C1", u"1", {u"Next", u"Prev"}, u"C0", 1}, {u"C3", u"1", {u"next"}, u"C0", 1},
        {u"C3", u"0", {u"Next"}, u"C3", 1},          {u"C0", u"1", {u""}, u"C3", 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(&c - cases);
        // A fresh table makes the first ListUpdate record the start instead of stepping from the
        // last case's entry.
        ListUpdaterSelections().clear();
        selector.answer = c.start;
        listProperties.Set(krString(u"Wrap"), krString(c.wrap));
        ListUpdate();
        selector.changes.clear();
        for (const char16_t* action : c.clicks)
            Click(action);
        ListUpdate();
        EXPECT_EQ(Current(), c.end);
        EXPECT_EQ(selector.changes.size(), c.messages);
    }
}

TEST_F(ListUpdaterTest, RequestsOfAnEarlierFrameAreDropped)
{
    selector.answer = u"C1";
    ListUpdate();
    Click(u"Next");
    // Stamping the entry one frame before the engine's counter makes the queued Next look stale,
    // so the update drops it and sends nothing.
    ListUpdaterSelections()[krString(u"Cars")].frameStamp = krEngine::Global().GetFrameCounter() - 1;
    selector.changes.clear();
    ListUpdate();
    EXPECT_EQ(Current(), u"C1");
    EXPECT_TRUE(selector.changes.empty());
}

TEST_F(ListUpdaterTest, ScriptSelectionStepsAndHostileIndicesStayBounded)
{
    struct Case
    {
        int32_t index;
        size_t maxMessages;
    };
    // maxMessages bounds the steps: index 3 from C2 is one step, INT_MAX and INT_MIN stay within
    // four messages for the four items, and index 0 needs at most three.
    const Case cases[] = {{3, 1}, {INT_MAX, 4}, {INT_MIN, 4}, {0, 3}};
    selector.answer = u"C2";
    ListUpdate();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.index);
        selector.changes.clear();
        RequestListSelection(krString(u"CARS"), c.index);
        ListUpdate();
        EXPECT_LE(selector.changes.size(), c.maxMessages);
    }
    // From C0 to index 3: three single steps.
    selector.answer = u"C0";
    ListUpdate();
    selector.changes.clear();
    RequestListSelection(krString(u"Cars"), 3);
    ListUpdate();
    EXPECT_EQ(selector.changes, (std::vector<std::u16string>{u"C1", u"C2", u"C3"}));
    // An unknown name gathers a request nobody applies.
    RequestListSelection(krString(u"Nobody"), 2);
    // The request for an unknown name changes nothing on "Cars".
    EXPECT_EQ(Current(), u"C3");
}

TEST_F(ListUpdaterTest, ArrowsGreyOutAtTheirEnds)
{
    // Before any update there is no entry, so the arrow answers enabled with its colour untouched.
    EXPECT_EQ(Button(u"Next"), std::make_pair(true, 1.0f)) << "no entry yet";
    selector.answer = u"C0";
    ListUpdate();
    EXPECT_EQ(Button(u"Prev"), std::make_pair(false, 0.0f));
    EXPECT_EQ(Button(u"Next"), std::make_pair(true, 1.0f));
    selector.answer = u"C3";
    ListUpdate();
    EXPECT_EQ(Button(u"Prev"), std::make_pair(true, 1.0f));
    EXPECT_EQ(Button(u"next"), std::make_pair(false, 0.0f));
}

// Without an interpolator the scroll lands at InitialOffset plus the per-item offset times the
// selection, even with dt above zero: X is 5 + 2 * 3 = 11, and Y is -10 + (20 + 1.5) * 3 = 54.5,
// since "Offset" adds to the Y step only.
TEST_F(ListUpdaterTest, WithoutInterpolatorTheContentSitsAtTheOffset)
{
    listProperties.Set(krString(u"InitialOffsetX"), krString(u"5"));
    listProperties.Set(krString(u"InitialOffsetY"), krString(u"-10"));
    listProperties.Set(krString(u"OffsetX"), krString(u"2"));
    listProperties.Set(krString(u"OffsetY"), krString(u"20"));
    listProperties.Set(krString(u"Offset"), krString(u"1.5"));
    selector.answer = u"C3";
    ListUpdate(0.016f);
    EXPECT_EQ(list.panel.scrollBar.scroll[0], 5.0f + 2.0f * 3.0f);
    EXPECT_EQ(list.panel.scrollBar.scroll[1], -10.0f + 21.5f * 3.0f);
}

} // namespace listupdatertest
