/*
 * Tests the sliding menu function, which moves a named reference point across frames and places
 * menu items from it. Each test drives a SizedItem and a krSlidingFunc through the fixture's
 * helpers: Draw sends a position query, Update runs a frame, and Command or RunCommand send index
 * and clearing commands. All of these read and write the records held by SlidingReferences().
 * Those records persist from test to test, so the fixture clears them on entry and exit, and each
 * table-driven test clears them before every case. An item's first drawing seeds a reference, and
 * the updates after it move that reference with the Linear, Lerp or Smooth interpolator.
 */
#include "engine/menu/krSlidingFunc.h"
#include "engine/core/config/krVariables.h"
#include "engine/menu/krFadeFunc.h"
#include "engine/menu/krGameMenuItem.h"
#include "engine/menu/krMenuInterpolation.h"
#include "engine/menu/krScalingFunc.h"
#include "engine/menu/krSlidingReferences.h"
#include "tests/engine/menu/krMenuLinkProperties.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <span>
#include <vector>

namespace slidingfunctest
{

// An item of a fixed height whose activity the test sets.
class SizedItem : public krGameMenuItem
{
public:
    // The rectangle's height follows the height field, so a test that changes height changes what
    // AutoSizeY subtracts.
    krMenuRect GetRect(int32_t) const override { return {0.0f, 10.0f, 64.0f, 10.0f + height}; }
    float height = 40.0f;
};

class SlidingFuncTest : public ::testing::Test
{
protected:
    // SlidingReferences() keeps its records across fixtures, so every test starts from an empty
    // set.
    SlidingFuncTest() { SlidingReferences().Clear(krString()); }
    ~SlidingFuncTest() override
    {
        SlidingReferences().Clear(krString());
        // WidescreenKeysAndAutoSize turns Widescreen on, and putting it back here keeps later
        // tests reading the plain x/y keys.
        krVariables.Set(krString(u"Widescreen"), krString(u"0"));
    }

    // The item asks where to draw from (x, y); the answer.
    std::pair<float, float> Draw(const krPropertyTable& link, float x = 0.0f, float y = 0.0f)
    {
        krMenuPosData place;
        place.item = &item;
        place.properties = link;
        place.x = x;
        place.y = y;
        // OnPos may overwrite x and y with the reference's place, so the pair returned is whatever
        // the query holds afterwards.
        sliding.OnPos(place);
        return {place.x, place.y};
    }
    void Update(const krPropertyTable& link, float dt) { UpdateLink(sliding, link, dt, &item); }
    // The x of the reference after each of frames updates.
    std::vector<float> Run(const krPropertyTable& link, float dt, int frames, const char16_t* name = u"S")
    {
        std::vector<float> xs;
        for (int n = 0; n < frames; ++n)
        {
            Update(link, dt);
            // Reading the reference after each update records the path; this dereference assumes
            // an earlier Draw has already made the record.
            xs.push_back(Reference(name)->x);
        }
        return xs;
    }
    static krSlidingReference* Reference(const char16_t* name = u"S")
    {
        // Lookup goes by the name's case-insensitive key, so Reference(u"t") finds a record that a
        // command made under "T".
        return SlidingReferences().Find(krString(name));
    }
    void Command(std::initializer_list<std::pair<const char*, const char*>> attributes)
    {
        krMenuCallData call;
        call.properties = LinkProperties(attributes);
        // Commands go through activation here; OnClicked and OnDeactivate run the same commands in
        // OnlyTheFirstCommandRunsAndClearingTakesOneNameOrAll.
        sliding.OnActivate(call);
    }

    SizedItem item;
    krSlidingFunc sliding;
};

// The three interpolators frame by frame, in float, as the item's updates run
// them from where its first drawing put the reference.
TEST_F(SlidingFuncTest, InterpolatorsLandOnTheirFrames)
{
    const struct
    {
        std::vector<std::pair<const char*, const char*>> link;
        float seedX;
        float dt;
        std::vector<float> xs;
    } cases[] = {
        // Restarts at x0 on the first frame that starts farther than the span.
        {{{"Interpolator", "Linear"}, {"x1", "100"}, {"Time", "1"}},
         0.0f,
         0.25f,
         {25, 50, 75, 100, 125, 0, 25}},
        {{{"Interpolator", "LINEAR"}, {"x0", "10"}, {"x1", "100"}, {"Time", "1"}},
         40.0f,
         0.5f,
         {85, 130, 10, 55}},
        // Time -1 or none: a step per frame, whatever the frame time.
        {{{"Interpolator", "Linear"}, {"x1", "10"}, {"Time", "-1"}, {"XPPFrame", "4"}},
         0.0f,
         3.0f,
         {4, 8, 12, 0}},
        {{{"Interpolator", "Linear"}, {"x1", "10"}, {"XPPFrame", "4"}}, 0.0f, 0.01f, {4, 8, 12, 0}},
        // Half the distance a second, but at least Min a second.
        {{{"Interpolator", "Lerp"}, {"Index", "1"}, {"x1", "100"}, {"Mult", "1"}},
         0.0f,
         0.5f,
         {50, 75, 87.5f, 93.75f, 98.75f, 100, 100}},
        {{{"Interpolator", "lerp"}, {"Index", "1"}, {"x1", "3.5"}}, 0.0f, 0.1f, {1, 2, 3, 3.5f, 3.5f}},
        {{{"Interpolator", "Lerp"}, {"Index", "1"}, {"x1", "100"}, {"Mult", "1"}, {"Max", "20"}},
         0.0f,
         0.5f,
         {10, 20, 30}},
        // Eased over 0.5 s; the fifth frame lands on the end and the run stops.
        {{{"Interpolator", "Smooth"}, {"x1", "100"}, {"Time", "0.5"}},
         0.0f,
         0.1f,
         {10.4f, 35.2f, 64.8f, 89.6f, 100, 100}},
        {{{"Interpolator", "Smooth"}, {"x0", "50"}, {"x1", "-50"}},
         0.0f,
         0.25f,
         {34.375f, 0, -34.375f, -50, -50}},
        {{{"Interpolator", "Bounce"}, {"x1", "100"}, {"Time", "1"}}, 7.0f, 0.25f, {7, 7}},
    };
    for (const auto& c : cases)
    {
        // Every case needs a missing reference so that the Update below can show that an update
        // alone never creates one.
        SlidingReferences().Clear(krString());
        krPropertyTable link = LinkProperties({{"Name", "S"}});
        for (const auto& [name, value] : c.link)
            link.Set(krString::FromUtf8(name), krString::FromUtf8(value));
        Update(link, c.dt);
        EXPECT_EQ(Reference(), nullptr) << "the first drawing makes the reference";
        // Seeding at seedX sets the starting point. In the second Linear case the speed is 90 per
        // second, so 45 per half-second frame: 40, 85, 130, then back to x0 = 10 because 130
        // starts past x1 = 100, then 55.
        Draw(link, c.seedX, 0.0f);
        const std::vector<float> xs = Run(link, c.dt, int(c.xs.size()));
        for (size_t i = 0; i < xs.size(); ++i)
            EXPECT_FLOAT_EQ(xs[i], c.xs[i]) << c.link[0].second << " frame " << i + 1;
    }
}

// Smooth eases by 3t²−2t³. At t = 0.2 of the 0.5 s run this gives 0.104, so x = 10.4 as expected
// above. Here the fifth frame reaches t = 1 exactly, and the update after it marks the run
// finished with smoothTime −1.
TEST_F(SlidingFuncTest, SmoothStopsExactlyOnItsEnd)
{
    const krPropertyTable link = LinkProperties(
        {{"Name", "S"}, {"Interpolator", "Smooth"}, {"x1", "100"}, {"y1", "-30"}, {"Time", "0.5"}});
    Draw(link);
    Run(link, 0.1f, 5);
    EXPECT_EQ(Reference()->smoothTime, 1.0f) << "1 is not past the end";
    EXPECT_EQ(Reference()->x, 100.0f);
    EXPECT_EQ(Reference()->y, -30.0f);
    Update(link, 0.1f);
    EXPECT_EQ(Reference()->smoothTime, -1.0f);
    // Once the run has finished, drawing still takes the reference's place and ignores the (5, 5)
    // the item offered.
    EXPECT_EQ(Draw(link, 5.0f, 5.0f), std::pair(100.0f, -30.0f));
}

// The item draws at its own place until its reference holds one, and a
// reference made by a command takes the item's place on its next drawing.
TEST_F(SlidingFuncTest, DrawingMakesSeedsAndAppliesTheReference)
{
    const krPropertyTable link =
        LinkProperties({{"Name", "S"}, {"Interpolator", "Linear"}, {"x1", "1000"}, {"XPPFrame", "5"}});
    // A first drawing finds no valid reference, so the item keeps its own place and a reference
    // with index −1 is seeded there.
    EXPECT_EQ(Draw(link, 30.0f, 40.0f), std::pair(30.0f, 40.0f));
    EXPECT_EQ(Reference()->index, -1);
    Update(link, 0.1f);
    // One update at XPPFrame 5 moves the reference from the seeded 30 to 35 and leaves y alone.
    // From then on the drawing uses the reference.
    EXPECT_EQ(Draw(link, 30.0f, 40.0f), std::pair(35.0f, 40.0f));

    // SetIndex makes the record T without a position, so it is invalid and at x 0 until a drawing
    // seeds it.
    Command({{"Name", "T"}, {"SetIndex", "1"}, {"Index", "2"}});
    const krSlidingReference* made = Reference(u"t");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->index, 2);
    EXPECT_FALSE(made->valid);
    EXPECT_EQ(made->x, 0.0f);
    const krPropertyTable other =
        LinkProperties({{"Name", "T"}, {"Interpolator", "Linear"}, {"x1", "1000"}, {"XPPFrame", "5"}});
    Update(other, 0.1f);
    // Because T is still invalid, the drawing takes the item's own place as the seed, and the
    // update's earlier move of x 0 to 5 is lost.
    EXPECT_EQ(Draw(other, 60.0f, 70.0f), std::pair(60.0f, 70.0f)) << "the seed replaces the update's move";
    EXPECT_TRUE(Reference(u"T")->valid);
    EXPECT_EQ(Reference(u"T")->index, 2) << "commands and seeds keep each other's fields";
}

// Unnamed links share the empty name's key: two items move it twice a frame.
TEST_F(SlidingFuncTest, UnnamedLinksShareOneReference)
{
    const krPropertyTable first =
        LinkProperties({{"Interpolator", "Linear"}, {"x1", "100"}, {"XPPFrame", "1"}});
    const krPropertyTable second =
        LinkProperties({{"Name", ""}, {"Interpolator", "Linear"}, {"x1", "100"}, {"XPPFrame", "1"}});
    Draw(first, 0.0f, 0.0f);
    Update(first, 0.1f);
    Update(second, 0.1f);
    // Both links resolve to one record, so it moved by 1 twice, from 0 to 2; the drawing then
    // returns that and not (99, 99).
    EXPECT_EQ(Draw(second, 99.0f, 99.0f), std::pair(2.0f, 0.0f));
    ASSERT_EQ(SlidingReferences().Records().size(), 1u);
    // The expected key is compared exactly as a number, and any name that hashes to it shares the
    // record.
    EXPECT_EQ(SlidingReferences().Records().begin()->first, 234235u);

    // Names are keys of their case-insensitive hash.
    for (const char* name : {"Hint", "hint", "HINT"})
        Command({{"Name", name}, {"IncIndex", "1"}});
    // Three spellings incremented the one record from its made-by-command index 0 up to 3, so the
    // hash ignores case.
    ASSERT_EQ(SlidingReferences().Records().count(0xEF4DE4F5u), 1u);
    EXPECT_EQ(SlidingReferences().Records().at(0xEF4DE4F5u).index, 3);
}

TEST_F(SlidingFuncTest, IndexCommandsStepAndWrap)
{
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    const struct
    {
        const char* command;
        const char* index; // null: absent
        const char* wrap;  // null: absent
        // A from of −3 skips SetIndex, so the first command has to make the reference itself.
        int32_t from;      // -3: no reference yet
        std::vector<int32_t> indices;
    } cases[] = {
        {"IncIndex", nullptr, "3", 0, {1, 2, 0, 1}},
        {"DecIndex", nullptr, "3", 0, {2, 1, 0, 2}},
        {"DecIndex", nullptr, nullptr, 0, {9999999, 9999998}},
        {"IncIndex", nullptr, nullptr, 9999998, {9999999, 0}},
        // Steps above 1 wrap too, and no step reaches -1 (none chosen).
        {"IncIndex", "2", "3", 1, {0, 2, 1}},
        {"DecIndex", "2", "3", 1, {2, 0, 1}},
        {"IncIndex", "-1", "3", 0, {2, 1}},
        {"IncIndex", nullptr, "3", -1, {0, 1}},
        // Made by the command: the index a step from 0 gives.
        {"IncIndex", "2", "5", -3, {2, 4}},
        {"DecIndex", "1", "5", -3, {4, 3}},
        {"SetIndex", "7", nullptr, -3, {7, 7}},
        {"SetIndex", nullptr, nullptr, 4, {0}},
        // Hostile numbers: no wrap below 1, 64-bit sums.
        {"IncIndex", nullptr, "0", 5, {6, 7}},
        {"DecIndex", "4", "-5", 5, {1, 0, 0}},
        {"IncIndex", "2147483647", nullptr, 0, {7483647, 4967294}},
        {"IncIndex", "2147483647", "0", 5, {kMax, kMax}},
        {"IncIndex", nullptr, "2147483647", kMax - 2, {kMax - 1, 0}},
        {"DecIndex", "-2147483648", "2147483647", 0, {1, 2}},
    };
    for (const auto& c : cases)
    {
        SlidingReferences().Clear(krString());
        // Presetting the index through SetIndex creates the record with that index before the
        // commands run.
        if (c.from != -3) SlidingReferences().SetIndex(krString(u"S"), c.from);
        krPropertyTable link = LinkProperties({{"Name", "S"}, {c.command, "1"}});
        if (c.index) link.Set(krString(u"Index"), krString::FromUtf8(c.index));
        if (c.wrap) link.Set(krString(u"Wrap"), krString::FromUtf8(c.wrap));
        std::vector<int32_t> indices;
        for (size_t n = 0; n < c.indices.size(); ++n)
        {
            // RunCommand is static and reads only the link's attributes, so it needs no item or
            // fixture instance.
            krSlidingFunc::RunCommand(link);
            indices.push_back(Reference()->index);
        }
        EXPECT_EQ(indices, c.indices) << c.command << " " << (c.index ? c.index : "-") << " wrap "
                                      << (c.wrap ? c.wrap : "-") << " from " << c.from;
    }
}

// Only the first present, nonzero command runs; clicks and deactivation send
// them as activation does.
TEST_F(SlidingFuncTest, OnlyTheFirstCommandRunsAndClearingTakesOneNameOrAll)
{
    SlidingReferences().SetIndex(krString(u"S"), 1);
    SlidingReferences().SetIndex(krString(u"Other"), 1);
    krMenuCallData call;
    // ClearReference "0" counts as absent, so SetIndex runs with Index 5. Because only the first
    // command runs, the IncIndex that follows is never applied.
    call.properties = LinkProperties(
        {{"Name", "s"}, {"ClearReference", "0"}, {"SetIndex", "1"}, {"Index", "5"}, {"IncIndex", "1"}});
    sliding.OnClicked(call);
    EXPECT_EQ(Reference()->index, 5);
    call.properties = LinkProperties({{"Name", "S"}, {"ClearReference", "1"}, {"SetIndex", "1"}});
    sliding.OnDeactivate(call);
    // The clear removed only S; the Other record below shows it survived.
    EXPECT_EQ(Reference(), nullptr);
    EXPECT_NE(Reference(u"Other"), nullptr);
    // A clear with no Name empties every record, including named ones.
    call.properties = LinkProperties({{"ClearReference", "1"}});
    sliding.OnActivate(call);
    EXPECT_TRUE(SlidingReferences().Records().empty());
}

// Index -2 (the default) is the item's activity; -1 the reference's index,
// then "Default", then the activity again.
TEST_F(SlidingFuncTest, LerpFindsItsKey)
{
    const struct
    {
        const char* index;
        const char* defaultKey;
        int32_t referenceIndex;
        bool active;
        // Min 1000 at dt 0.5 allows a step of 500, so every key in the table is reached in one
        // frame.
        float x; // the key's x, reached in one frame
    } cases[] = {
        {nullptr, nullptr, 2, false, 0}, {nullptr, nullptr, 2, true, 10}, {"-1", nullptr, 2, true, 20},
        {"-1", "2", -1, false, 20},      {"-1", nullptr, -1, true, 10},   {"1", nullptr, 2, false, 10},
        {"7", nullptr, 2, false, 0},
    };
    for (const auto& c : cases)
    {
        SlidingReferences().Clear(krString());
        krPropertyTable link = LinkProperties({{"Name", "S"},
                                               {"Interpolator", "Lerp"},
                                               {"x0", "0"},
                                               {"x1", "10"},
                                               {"x2", "20"},
                                               {"Min", "1000"}});
        if (c.index) link.Set(krString(u"Index"), krString::FromUtf8(c.index));
        if (c.defaultKey) link.Set(krString(u"Default"), krString::FromUtf8(c.defaultKey));
        Draw(link, 5.0f, 0.0f);
        // The index is set after the seeding Draw, because the seeding is what creates the record
        // this writes to.
        Reference()->index = c.referenceIndex;
        item.active = c.active;
        Update(link, 0.5f);
        EXPECT_EQ(Reference()->x, c.x)
            << (c.index ? c.index : "-") << " " << c.referenceIndex << " " << c.active;
    }
}

TEST_F(SlidingFuncTest, WidescreenKeysAndAutoSize)
{
    krPropertyTable shared = LinkProperties({{"wx0", "-300"}});
    krPropertyTable link = LinkProperties({{"Name", "S"},
                                           {"Interpolator", "Linear"},
                                           {"x0", "-100"},
                                           {"x1", "0"},
                                           {"wx1", "50"},
                                           {"y1", "200"},
                                           {"AutoSizeY", "1"},
                                           {"Time", "0"}});
    // The parent supplies wx0, which is read only when the link itself lacks the key.
    link.AddParent(&shared);
    Draw(link, -100.0f, 0.0f);
    Update(link, 0.1f);
    // Time 0 reaches the end in one step. AutoSizeY subtracts the item's height, so y1 200 − 40 =
    // 160.
    EXPECT_EQ(Draw(link), std::pair(0.0f, 160.0f)) << "no length: the end at once, less the item's height";
    krVariables.Set(krString(u"Widescreen"), krString(u"1"));
    Update(link, 0.1f);
    EXPECT_EQ(Draw(link), std::pair(50.0f, 160.0f)) << "wx1 on a wide screen";
    item.height = 100.0f;
    Update(link, 0.1f);
    // After height becomes 100, the end y is 100, and the reference at 160 already lies past it.
    // It therefore restarts at the start, with x from the parent's wx0 and y0 read as 0.
    EXPECT_EQ(Draw(link), std::pair(-300.0f, 0.0f)) << "past the shorter span: back to wx0 from the parent";
    Update(link, 0.1f);
    EXPECT_EQ(Draw(link), std::pair(50.0f, 100.0f));

    const krPropertyTable lerp = LinkProperties({{"Name", "L"},
                                                 {"Interpolator", "Lerp"},
                                                 {"Index", "3"},
                                                 {"x3", "40"},
                                                 {"wx3", "80"},
                                                 {"Min", "1000"}});
    Draw(lerp);
    // Widescreen is still on, so Lerp aims at wx3 and not x3.
    Update(lerp, 1.0f);
    EXPECT_EQ(Reference(u"L")->x, 80.0f);
    krVariables.Set(krString(u"Widescreen"), krString(u"0"));
    Update(lerp, 1.0f);
    EXPECT_EQ(Reference(u"L")->x, 40.0f);
}

// Attribute text that is not a usable number never leaves a position that is
// not finite, whatever the frame time.
TEST_F(SlidingFuncTest, HostileAttributesKeepPositionsFinite)
{
    const std::vector<std::vector<std::pair<const char*, const char*>>> cases = {
        {{"Interpolator", "Linear"}, {"Time", "0"}},
        {{"Interpolator", "Linear"}, {"Time", "-5"}, {"x1", "30"}},
        {{"Interpolator", "Linear"}, {"Time", "nan"}, {"x1", "30"}},
        {{"Interpolator", "Linear"}, {"Time", "1"}, {"x0", "inf"}, {"x1", "30"}},
        {{"Interpolator", "Linear"}, {"XPPFrame", "nan"}, {"YPPFrame", "inf"}},
        {{"Interpolator", "Smooth"}, {"Time", "0"}},
        {{"Interpolator", "Smooth"}, {"Time", "nan"}, {"x1", "1e38"}, {"x0", "-1e38"}},
        {{"Interpolator", "Lerp"}, {"Mult", "inf"}, {"Index", "1"}, {"x1", "30"}},
        {{"Interpolator", "Lerp"},
         {"Mult", "nan"},
         {"Min", "nan"},
         {"Max", "-inf"},
         {"Index", "1"},
         {"x1", "30"}},
        {{"Interpolator", "Lerp"}, {"Min", "inf"}, {"Index", "2147483647"}},
        {{"Interpolator", "Lerp"}, {"Index", "9"}, {"x9", "nan"}, {"y9", "-inf"}},
    };
    for (const auto& attributes : cases)
    {
        SlidingReferences().Clear(krString());
        krPropertyTable link = LinkProperties({{"Name", "S"}});
        for (const auto& [name, value] : attributes)
            link.Set(krString::FromUtf8(name), krString::FromUtf8(value));
        Draw(link, 10.0f, 20.0f);
        // Zero frame times sit among nonzero ones because dividing by a zero or unusable Time or
        // dt is where non-finite values could appear.
        for (float dt : {0.0f, 0.1f, 0.0f, 1.0f, 0.5f})
        {
            Update(link, dt);
            EXPECT_TRUE(std::isfinite(Reference()->x) && std::isfinite(Reference()->y))
                << attributes[1].first << " " << attributes[1].second << " dt " << dt;
            // smoothTime must also stay finite, since the Smooth interpolator carries it from
            // frame to frame.
            EXPECT_TRUE(std::isfinite(Reference()->smoothTime));
        }
    }
}

// The animating functions' messages in the order they register them.
TEST(AnimatingFunctions, MessageMapsKeepTheirOrder)
{
    const struct
    {
        const krMessageMap& map;
        std::vector<int32_t> order;
    } classes[] = {
        {krSlidingFunc::MessageMap(),
         {krMenuActivate::ClassId, krMenuDeactivate::ClassId, krMenuClicked::ClassId, krMenuPos::ClassId,
          krGameMenuUpdate::ClassId}},
        {krFadeFunc::MessageMap(),
         {krMenuActivate::ClassId, krMenuDeactivate::ClassId, krMenuClicked::ClassId, krMenuColor::ClassId,
          krGameMenuUpdate::ClassId}},
        {krScalingFunc::MessageMap(),
         {krMenuPos::ClassId, krGameMenuUpdate::ClassId, krMenuBeginRender::ClassId,
          krMenuEndRender::ClassId}},
    };
    for (const auto& c : classes)
    {
        // OwnIds lists only the class's own handlers in registration order, and EntryCount must
        // match that count.
        const std::span<const int32_t> own = c.map.OwnIds();
        EXPECT_EQ(std::vector<int32_t>(own.begin(), own.end()), c.order);
        EXPECT_EQ(c.map.EntryCount(), int32_t(c.order.size()));
    }
}

} // namespace slidingfunctest
