/*
 * Checks the fade menu function by driving krFadeFunc and reading back the reference it keeps
 * under the link's name in the FadeReferences() table. Update runs UpdateLink with the fixture's
 * item, Draw passes an item colour through GetColor, and Colour looks the reference up directly,
 * so each test pairs a call on the function with a look at that table. References persist by name
 * between calls, so the fixture and the loops over cases clear the table before reusing the name
 * "F".
 */
#include "engine/menu/krFadeFunc.h"
#include "engine/menu/krFadeReferences.h"
#include "engine/menu/krGameMenuItem.h"
#include "engine/menu/krSlidingReferences.h"
#include "tests/engine/menu/krMenuLinkProperties.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace fadefunctest
{

using Channels = std::array<float, 4>;

class FadeFuncTest : public ::testing::Test
{
protected:
    // Clearing on both construction and destruction keeps references made by one test from being
    // found by the next, since the tests write under "F" or "G".
    FadeFuncTest() { FadeReferences().Clear(krString()); }
    ~FadeFuncTest() override { FadeReferences().Clear(krString()); }

    // Defaults the Name to "F" only when the pairs give none, so Colour() with no argument finds
    // the reference the fade made; the test of item activity overrides it with "G".
    static krPropertyTable Link(std::initializer_list<std::pair<const char*, const char*>> attributes)
    {
        krPropertyTable link = LinkProperties(attributes);
        if (!link.Get(u"Name").IsPresent()) link.Set(krString(u"Name"), krString(u"F"));
        return link;
    }
    // Passes the fixture's item, so tests can set item.active and see which key colour the fade
    // picks.
    void Update(const krPropertyTable& link, float dt) { UpdateLink(fade, link, dt, &item); }
    // The colour the item draws with when its own is given.
    Channels Draw(const krPropertyTable& link, Channels own = {0.2f, 0.4f, 0.6f, 0.8f})
    {
        // The query starts with the item's own colour; the first check of the Color0 test expects
        // it back unchanged when no reference exists yet.
        krMenuColorData query;
        query.properties = link;
        std::copy(own.begin(), own.end(), query.colour);
        fade.GetColor(query);
        return {query.colour[0], query.colour[1], query.colour[2], query.colour[3]};
    }
    static Channels Colour(const char16_t* name = u"F")
    {
        // Find's result is dereferenced directly, so this is only called after an update or
        // command has made the reference for that name.
        const krColor& c = FadeReferences().Find(krString(name))->color;
        return {c.r, c.g, c.b, c.a};
    }

    krGameMenuItem item;
    krFadeFunc fade;
};

// Channel by channel in float, from the reference the first update makes at
// "Color0".
TEST_F(FadeFuncTest, InterpolatorsLandOnTheirFrames)
{
    // Each case lists the expected channel after each of successive updates of dt. In the first,
    // Time 2 and dt 0.5 take alpha down 0.25 a step: 0.75, 0.5, 0.25, 0 at two seconds and -0.25
    // after the fifth; the sixth starts past the span, so alpha is back at 1, and the seventh
    // falls to 0.75 again. GPPFrame 0.4 adds 0.4 to green each update although dt is 9, reaching
    // 1.2 before dropping to 0.
    const struct
    {
        krPropertyTable link;
        float dt;
        size_t channel;
        std::vector<float> values;
    } cases[] = {
        // A repeating fade-out: back to full alpha on the frame that starts past the span.
        {Link({{"Interpolator", "Linear"}, {"Color0", "1,1,1,1"}, {"Color1", "1,1,1,0"}, {"Time", "2"}}),
         0.5f,
         3,
         {0.75f, 0.5f, 0.25f, 0.0f, -0.25f, 1.0f, 0.75f}},
        {Link(
             {{"Interpolator", "Linear"}, {"Color0", "0,0,0,0"}, {"Color1", "0,1,0,0"}, {"GPPFrame", "0.4"}}),
         9.0f,
         1,
         {0.4f, 0.8f, 1.2f, 0.0f}},
        // Half the difference a frame in every channel; Min and Mult 0 hold still.
        {Link({{"Interpolator", "Lerp"}, {"Index", "1"}, {"Color0", "1,1,1,0"}, {"Mult", "2"}}),
         0.25f,
         3,
         {0.5f, 0.75f, 0.875f}},
        {Link({{"Interpolator", "Lerp"}, {"Index", "1"}, {"Color0", "1,1,1,0"}}), 0.25f, 3, {0.0f, 0.0f}},
        {Link({{"Interpolator", "Lerp"}, {"Index", "1"}, {"Color0", "1,1,1,0"}, {"Min", "1"}}),
         0.25f,
         3,
         {0.25f, 0.5f, 0.75f, 1.0f, 1.0f}},
        // Eased over half a second, then kept.
        {Link({{"Interpolator", "Smooth"}, {"Color0", "1,1,1,0"}, {"Color1", "1,1,1,1"}, {"Time", "0.5"}}),
         0.1f,
         3,
         {0.104f, 0.352f, 0.648f, 0.896f, 1.0f, 1.0f, 1.0f}},
    };
    // In the Lerp cases the target alpha is 1: Mult 2 at dt 0.25 closes half the gap each step, 0
    // to 0.5, 0.75, 0.875, and Min 1 moves at least 0.25 a step until it lands on 1 and stays. The
    // Smooth values fit 3t² − 2t³ of elapsed time over Time: after one step t = 0.1 / 0.5 = 0.2,
    // giving 0.12 − 0.016 = 0.104.
    for (const auto& c : cases)
    {
        // Every case writes under "F", so the previous case's reference is removed first.
        FadeReferences().Clear(krString());
        std::vector<float> values;
        for (size_t n = 0; n < c.values.size(); ++n)
        {
            Update(c.link, c.dt);
            values.push_back(Colour()[c.channel]);
        }
        // Values are compared only after all updates, and the message names the interpolator and
        // the frame counted from 1.
        for (size_t i = 0; i < values.size(); ++i)
            EXPECT_FLOAT_EQ(values[i], c.values[i])
                << c.link.Get(u"Interpolator").GetValue().ToUtf8() << " frame " << i + 1;
    }
}

// Colour text read onto white: missing channels stay 1; an absent or empty
// attribute sets red to 0.
TEST_F(FadeFuncTest, TheFirstUpdateStartsAtColor0)
{
    // Each case sets Color0 as given, or leaves it out when null, and expects the reference after
    // one update with Interpolator None; in the last case the non-finite parts leave red and green
    // at 1.
    const struct
    {
        const char* color0; // null: absent
        Channels colour;
    } cases[] = {{nullptr, {0, 1, 1, 1}},
                 {"", {0, 1, 1, 1}},
                 {"0.5", {0.5f, 1, 1, 1}},
                 {"0.5,0.25,0.75,0.125", {0.5f, 0.25f, 0.75f, 0.125f}},
                 {"nan,inf,0.5", {1, 1, 0.5f, 1}}};
    for (const auto& c : cases)
    {
        FadeReferences().Clear(krString());
        krPropertyTable link = Link({{"Interpolator", "None"}});
        if (c.color0) link.Set(krString(u"Color0"), krString::FromUtf8(c.color0));
        // Before any update there is no reference, so GetColor leaves the item's colour as it was.
        EXPECT_EQ(Draw(link), (Channels{0.2f, 0.4f, 0.6f, 0.8f})) << "no reference: the item's own colour";
        Update(link, 0.1f);
        EXPECT_EQ(Colour(), c.colour) << (c.color0 ? c.color0 : "absent");
        // After the update the drawn colour is the reference's, whatever the item's own.
        EXPECT_EQ(Draw(link), c.colour);
        // An update under None leaves the reference's index at -1, unlike the SetIndex command
        // below.
        EXPECT_EQ(FadeReferences().Find(krString(u"F"))->index, -1);
    }
}

// A command's reference is white and takes the item's colour on its next
// drawing; the keys of "Lerp" follow the item's activity and the index.
TEST_F(FadeFuncTest, CommandsPickTheKeyColourAndTheItemSeedsTheReference)
{
    krMenuCallData call;
    // SetIndex makes the reference with index 2 taken from Index; the Lerp link below reads that
    // index back because its own Index is -1.
    call.properties = Link({{"SetIndex", "1"}, {"Index", "2"}});
    fade.OnClicked(call);
    EXPECT_EQ(Colour(), (Channels{1, 1, 1, 1}));
    EXPECT_EQ(Draw(Link({})), (Channels{0.2f, 0.4f, 0.6f, 0.8f}));
    EXPECT_EQ(Colour(), (Channels{0.2f, 0.4f, 0.6f, 0.8f}));

    const krPropertyTable lerp = Link({{"Interpolator", "Lerp"},
                                       {"Index", "-1"},
                                       {"Color0", "0,0,0,0"},
                                       {"Color1", "1,0,0,1"},
                                       {"Color2", "0,0,1,1"},
                                       {"Min", "100"}});
    // Min 100 over a one-second step is enough to land exactly on the key, so the draw shows
    // Color2.
    Update(lerp, 1.0f);
    EXPECT_EQ(Draw(lerp), (Channels{0, 0, 1, 1})) << "the reference's index";
    // DecIndex with Wrap 3 takes index 2 to 1, so the next update lands on Color1.
    call.properties = Link({{"DecIndex", "1"}, {"Wrap", "3"}});
    fade.OnDeactivate(call);
    Update(lerp, 1.0f);
    EXPECT_EQ(Draw(lerp), (Channels{1, 0, 0, 1}));

    // Mult 1000 over a one-second update reaches the key in one step, so each update below shows
    // the key colour itself.
    const krPropertyTable active =
        Link({{"Name", "G"}, {"Interpolator", "Lerp"}, {"Color1", "1,0.5,1,1"}, {"Mult", "1000"}});
    item.active = true;
    Update(active, 1.0f);
    EXPECT_EQ(Colour(u"G"), (Channels{1, 0.5f, 1, 1})) << "key 1 while active";
    item.active = false;
    Update(active, 1.0f);
    EXPECT_EQ(Colour(u"G"), (Channels{0, 1, 1, 1})) << "key 0 once not: absent, red 0 on white";
}

// The fade table is its own: clearing every fade reference leaves the
// sliding ones, and two items of one name change it twice a frame.
TEST_F(FadeFuncTest, ClearingAndSharingStayWithinTheFadeTable)
{
    // A sliding reference under the same name "F" shows that clearing fades does not reach the
    // sliding table.
    SlidingReferences().SetIndex(krString(u"F"), 1);
    const krPropertyTable link =
        Link({{"Interpolator", "Linear"}, {"Color0", "1,1,1,0"}, {"APPFrame", "0.1"}});
    // APPFrame 0.1 adds 0.1 to alpha per update from Color0's 0, so two updates give 0.2.
    Update(link, 0.1f);
    Update(link, 0.1f);
    EXPECT_FLOAT_EQ(Colour()[3], 0.2f);
    krMenuCallData call;
    // Built without the default Name; the expectation is that the whole fade table is emptied.
    call.properties = LinkProperties({{"ClearReference", "1"}});
    fade.OnActivate(call);
    EXPECT_TRUE(FadeReferences().Records().empty());
    EXPECT_NE(SlidingReferences().Find(krString(u"F")), nullptr);
    // The fixture only clears fade references, so the sliding one is removed here.
    SlidingReferences().Clear(krString());
}

TEST_F(FadeFuncTest, HostileAttributesKeepColoursFinite)
{
    // Zero and non-finite Time, per-frame rates, Mult and bounds, overflowing colour values and an
    // out-of-range Index; none may leave a non-finite channel.
    const std::vector<krPropertyTable> cases = {
        Link({{"Interpolator", "Linear"}, {"Time", "0"}, {"Color0", "1,1,1,1"}, {"Color1", "1,1,1,1"}}),
        Link({{"Interpolator", "Linear"}, {"Time", "nan"}}),
        Link({{"Interpolator", "Linear"}, {"RPPFrame", "inf"}, {"APPFrame", "nan"}}),
        Link({{"Interpolator", "Smooth"}, {"Time", "0"}, {"Color1", "inf,nan"}}),
        Link({{"Interpolator", "Lerp"}, {"Mult", "inf"}, {"Index", "7"}}),
        Link({{"Interpolator", "Lerp"}, {"Max", "-inf"}, {"Min", "nan"}, {"Color1", "1e38,-1e38"}}),
    };
    for (const krPropertyTable& link : cases)
    {
        FadeReferences().Clear(krString());
        // Zero steps are mixed with real ones so a dt of 0 is tried both before and after the
        // reference exists.
        for (float dt : {0.0f, 0.1f, 0.0f, 1.0f})
        {
            Update(link, dt);
            for (float channel : Colour())
                EXPECT_TRUE(std::isfinite(channel))
                    << link.Get(u"Interpolator").GetValue().ToUtf8() << " dt " << dt;
        }
    }
}

} // namespace fadefunctest
