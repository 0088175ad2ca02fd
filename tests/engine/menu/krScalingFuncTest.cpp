/*
 * Exercises krScalingFunc, which keeps named scaling states that OnPos creates, each update
 * advances and the render bracket turns into a sprite transform. Draw sends a position record and
 * checks that OnPos leaves the position alone. Update runs one link update with a time step, and
 * State looks a state up by name. A state lives from a drawing until the update after its time
 * left falls below zero. When Offset is true, a grow or shrink run sets the scales and also
 * offsets taken from the image size.
 */
#include "engine/menu/krScalingFunc.h"
#include "engine/runtime/krEngine.h"
#include "tests/engine/menu/krMenuLinkProperties.h"
#include "tests/support/krVideoTestRig.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace scalingfunctest
{

class ScalingFuncTest : public ::testing::Test
{
protected:
    void Draw(const krPropertyTable& properties)
    {
        krMenuPosData place;
        place.properties = properties;
        place.x = 12.0f;
        place.y = 34.0f;
        scaling.OnPos(place);
        EXPECT_EQ(place.x, 12.0f);
        EXPECT_EQ(place.y, 34.0f);
    }
    void Update(const krPropertyTable& properties, float dt) { UpdateLink(scaling, properties, dt); }
    const krScalingState* State(const char16_t* name = u"Z") const
    {
        // The lookup ignores letter case: the first test names its state "z" and finds it under
        // "Z".
        return scaling.FindState(krString(name));
    }

    krScalingFunc scaling;
};

// Float steps as the item's frames run them: the tenth update leaves a time
// just below 0 (in double it would stay above), the eleventh removes the
// state, and the next drawing starts the run again at full size.
TEST_F(ScalingFuncTest, GrowRunsOutOnTheEleventhUpdateAndTheNextDrawingStartsAgain)
{
    const krPropertyTable grow =
        LinkProperties({{"Name", "z"}, {"Type", "grow"}, {"Offset", "false"}, {"Time", "1"}});
    // An update before any drawing finds no state and creates none.
    Update(grow, 0.1f);
    EXPECT_EQ(State(), nullptr) << "an update makes no state";
    Draw(grow);
    ASSERT_NE(State(), nullptr);
    // A new state waits at kUntouched until its first update.
    EXPECT_EQ(State()->timeLeft, krScalingState::kUntouched);
    for (int update = 1; update <= 10; ++update)
    {
        Update(grow, 0.1f);
        ASSERT_NE(State(), nullptr) << update;
        if (update <= 5)
        {
            // Grow scales by the time run over Time, so five steps of 0.1 with Time 1 give 0.5.
            EXPECT_FLOAT_EQ(State()->scaleX, 0.1f * float(update)) << update;
        }
    }
    EXPECT_LT(State()->timeLeft, 0.0f);
    EXPECT_GT(State()->scaleY, 1.0f);
    EXPECT_EQ(State()->offsetX, 0.0f) << "\"false\" scales only";
    Update(grow, 0.1f);
    EXPECT_EQ(State(), nullptr);
    Draw(grow);
    ASSERT_NE(State(), nullptr);
    EXPECT_EQ(State()->scaleX, 1.0f);
    EXPECT_EQ(State()->timeLeft, krScalingState::kUntouched);
}

TEST_F(ScalingFuncTest, OffsetsFollowTheScaleAndTheShrinkValuesWin)
{
    const krPropertyTable shrink = LinkProperties({{"Name", "Z"},
                                                   {"Type", "Shrink"},
                                                   {"Offset", "true"},
                                                   {"ImageSizeX", "64"},
                                                   {"ImageSizeY", "32"},
                                                   {"Time", "1"}});
    Draw(shrink);
    Update(shrink, 0.5f);
    // Shrink scales by the time left over Time, 0.5 of 1. The offsets are minus the image size
    // times the scale: −64 × 0.5 and −32 × 0.5.
    EXPECT_EQ(State()->scaleX, 0.5f);
    EXPECT_EQ(State()->scaleY, 0.5f);
    EXPECT_EQ(State()->offsetX, -32.0f);
    EXPECT_EQ(State()->offsetY, -16.0f);

    // A second item growing under the same name: both flags set, the time
    // falls once per link and the shrink's values stay.
    const krPropertyTable grow = LinkProperties({{"Name", "Z"},
                                                 {"Type", "Grow"},
                                                 {"Offset", "true"},
                                                 {"ImageSizeX", "64"},
                                                 {"ImageSizeY", "32"},
                                                 {"Time", "1"}});
    Update(grow, 0.25f);
    EXPECT_TRUE(State()->grow && State()->shrink);
    EXPECT_EQ(State()->timeLeft, 0.25f);
    EXPECT_EQ(State()->scaleX, 0.25f);
    // The shared time goes from 0.5 to 0.25, and the scale 0.25 and offset −64 × 0.25 = −16 follow
    // the shrink rule.
    EXPECT_EQ(State()->offsetX, -16.0f);
}

// Unknown words leave the scale; the time still runs and the state renews.
TEST_F(ScalingFuncTest, WithoutAKnownOffsetTheTimeRunsAtFullSize)
{
    for (const char* offset : {"", "TRUE!", "yes"})
    {
        const krPropertyTable link =
            LinkProperties({{"Name", "Z"}, {"Type", "Grow"}, {"Offset", offset}, {"Time", "0.2"}});
        Draw(link);
        // Steps of 0.1 and 0.15 take a Time of 0.2 to −0.05 with the scale left at 1; the next
        // update removes the state.
        Update(link, 0.1f);
        Update(link, 0.15f);
        ASSERT_NE(State(), nullptr);
        EXPECT_EQ(State()->scaleX, 1.0f) << offset;
        EXPECT_LT(State()->timeLeft, 0.0f);
        Update(link, 0.1f);
        EXPECT_EQ(State(), nullptr) << offset;
    }
}

// A run of no length (also the default) ends at full size, and attribute
// text that is not a finite number never reaches the transform.
TEST_F(ScalingFuncTest, HostileTimesAndSizesLeaveFiniteScales)
{
    const struct
    {
        const char* time;
        const char* sizeX;
        float dt;
        float scale; // after the first update
    } cases[] = {{"0", "64", 0.1f, 1.0f},   {"-1", "64", 0.1f, 1.0f},     {"nan", "64", 0.1f, 1.0f},
                 {"inf", "64", 0.1f, 1.0f}, {"0", "64", 0.0f, 1.0f},      {"1", "inf", 0.5f, 0.5f},
                 {"1", "nan", 0.5f, 0.5f},  {"1e-45", "1e38", 0.1f, 1.0f}};
    // Zero, negative, NaN, infinite and denormal times give full size at once, while infinite or
    // NaN image sizes leave Time 1 at half size. Every value must then stay finite, and the state
    // must be gone within four updates of 0.5.
    for (const auto& c : cases)
    {
        const krPropertyTable link = LinkProperties(
            {{"Name", "Z"}, {"Type", "Grow"}, {"Offset", "true"}, {"ImageSizeX", c.sizeX}, {"Time", c.time}});
        Draw(link);
        Update(link, c.dt);
        ASSERT_NE(State(), nullptr);
        EXPECT_EQ(State()->scaleX, c.scale) << c.time << " " << c.sizeX;
        for (int frame = 0; frame < 4 && State() != nullptr; ++frame)
        {
            for (float value : {State()->timeLeft, State()->scaleX, State()->scaleY, State()->offsetX})
                EXPECT_TRUE(std::isfinite(value)) << c.time << " " << c.sizeX;
            Update(link, 0.5f);
        }
        EXPECT_EQ(State(), nullptr) << "the run ends: " << c.time;
    }
}

TEST_F(ScalingFuncTest, TheRenderBracketScalesTheSpritesAndEndsWithTheIdentity)
{
    auto device = MakeTestVideo();
    TestVideoWindow window;
    CreateTestRenderer(*device, window, 64, 64);
    // A 64 by 64 test renderer is started so a sprite renderer exists to hold the transform.
    krEngine::Global().Init(std::move(device), nullptr, nullptr);
    krEngine::Global().Start();
    krSpriteRenderer* sprites = krEngine::Global().GetSpriteRenderer();
    ASSERT_NE(sprites, nullptr);
    const std::array<float, 12> identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};

    const krPropertyTable link = LinkProperties({{"Name", "Z"},
                                                 {"Type", "Shrink"},
                                                 {"Offset", "true"},
                                                 {"ImageSizeX", "64"},
                                                 {"ImageSizeY", "32"},
                                                 {"Time", "2"}});
    krMenuRenderBracketData bracket;
    bracket.properties = link;
    scaling.BeginRender(bracket);
    EXPECT_EQ(sprites->GetTransform(), identity) << "no state: the transform stays";
    Draw(link);
    Update(link, 0.5f);
    // Time 2 less 0.5 leaves 1.5, a shrink scale of 0.75, so the translation is −64 × 0.75 = −48
    // and −32 × 0.75 = −24.
    scaling.BeginRender(bracket);
    EXPECT_EQ(sprites->GetTransform(),
              (std::array<float, 12>{0.75f, 0, 0, -48, 0, 0.75f, 0, -24, 0, 0, 0, 0}));

    // The end restores the identity whatever name it is given, or none.
    krMenuRenderBracketData other;
    other.properties = LinkProperties({{"Name", "Unknown"}});
    scaling.OnEndRender(other);
    EXPECT_EQ(sprites->GetTransform(), identity);
    scaling.BeginRender(bracket);
    krScalingFunc::EndRender(krMenuRenderBracketData{});
    EXPECT_EQ(sprites->GetTransform(), identity);
    // The devices started here are released so later tests begin without them.
    krEngine::Global().ReleaseDevices();
}

} // namespace scalingfunctest
