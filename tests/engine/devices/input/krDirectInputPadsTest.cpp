// The pads of the input device over the scripted input system.
#include "tests/support/krScriptedInput.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

constexpr int32_t kDPadUp = 100000;
constexpr int32_t kA = 100011;
constexpr int32_t kLeftThumbLeft = 100100;
constexpr int32_t kLeftThumbRight = 100101;
constexpr int32_t kLeftThumbUp = 100102;
constexpr int32_t kRightThumbRight = 100105;
constexpr int32_t kRightThumbDown = 100107;
constexpr int32_t kPadLeftTrigger = 100108;
constexpr int32_t kPadRightTrigger = 100109;

// What a value of a stick direction was stored as.
long Stored(float value)
{
    // Scales a stick value by 32767 and rounds it to the nearest integer, so a fraction read back
    // from the device can be compared with the table's stored integers without float error moving
    // it by one: 198/32767 comes back as 198.
    return std::lround(value * 32767.0f);
}

TEST(DirectInputPads, TheThumbSticksGoThroughTheirDeadZones)
{
    // Each case runs a raw 16-bit axis value through the left or the right dead zone. The table
    // pins the edges: on the left, 7849 stays 0 and 7850 gives 1; on the right, 8000 is still 0
    // and 8690 gives 1. Full deflection maps to 32767 either way, so -32768 is held to -32767.
    const struct
    {
        int16_t raw;
        bool left;
        int16_t stored;
    } cases[] = {
        {7849, true, 0},      {7850, true, 1},        {8000, true, 198},     {20000, true, 15978},
        {32767, true, 32767}, {-32768, true, -32767}, {-7850, true, -1},     {-7849, true, 0},
        {8000, false, 0},     {8690, false, 1},       {20000, false, 15392},
    };
    for (const auto& c : cases)
        EXPECT_EQ(krPads::ApplyDeadZone(c.raw, c.left ? krPads::kLeftDeadZone : krPads::kRightDeadZone),
                  c.stored)
            << c.raw << (c.left ? " left" : " right");

    ScriptedInput rig;
    input::PadState state;
    // Both X axes hold 8000, which clears the left dead zone but not the right one, so the same
    // raw value reads 198 on the left and 0 on the right.
    state.thumbLX = 8000;
    state.thumbRX = 8000;
    // A fully negative left Y reads as full deflection on the direction coded just after up, and
    // as nothing on up itself.
    state.thumbLY = -32768;
    state.thumbRY = -20000;
    rig.system.SetPad(0, state);
    rig.Update();
    EXPECT_EQ(Stored(rig.device.GetValue(kLeftThumbRight)), 198);
    EXPECT_EQ(rig.device.GetValue(kLeftThumbLeft), 0.0f);
    EXPECT_EQ(rig.device.GetValue(kRightThumbRight), 0.0f) << "inside the right stick's dead zone";
    EXPECT_EQ(rig.device.GetValue(kLeftThumbUp), 0.0f);
    EXPECT_EQ(rig.device.GetValue(kLeftThumbUp + 1), 1.0f);
    // -20000 on the right Y gives the right dead zone's 15392 from the table.
    EXPECT_EQ(Stored(rig.device.GetValue(kRightThumbDown)), 15392);
    // Sticks count as pressed every frame past half way, and are never released.
    EXPECT_TRUE(rig.device.WasPressed(kLeftThumbUp + 1));
    EXPECT_TRUE(rig.device.IsDown(kLeftThumbUp + 1));
    // A second frame with the sticks unchanged reports the same stick as pressed again and never
    // released.
    rig.Update();
    EXPECT_TRUE(rig.device.WasPressed(kLeftThumbUp + 1));
    EXPECT_FALSE(rig.device.WasReleased(kLeftThumbUp + 1));
}

TEST(DirectInputPads, TriggersAreFractionsOf255)
{
    ScriptedInput rig;
    input::PadState state;
    state.leftTrigger = 128;
    state.rightTrigger = 255;
    rig.system.SetPad(0, state);
    rig.Update();
    // 128 of 255 is about 0.502, which is enough for a press but not for the trigger to count as
    // down; 255 gives exactly 1 and is down.
    EXPECT_EQ(rig.device.GetValue(kPadLeftTrigger), 128.0f / 255.0f);
    EXPECT_TRUE(rig.device.WasPressed(kPadLeftTrigger));
    EXPECT_FALSE(rig.device.IsDown(kPadLeftTrigger));
    EXPECT_EQ(rig.device.GetValue(kPadRightTrigger), 1.0f);
    EXPECT_TRUE(rig.device.IsDown(kPadRightTrigger));
}

TEST(DirectInputPads, ButtonsArePressedHeldAndReleasedByState)
{
    ScriptedInput rig;
    input::PadState state;
    state.buttons = input::PadButton::A | input::PadButton::DPadUp;
    rig.system.SetPad(0, state);
    rig.Update();
    EXPECT_TRUE(rig.device.WasPressed(kA));
    EXPECT_TRUE(rig.device.IsDown(kDPadUp));
    // On a second frame with the same buttons, A is no longer newly pressed but stays down.
    rig.Update();
    EXPECT_FALSE(rig.device.WasPressed(kA));
    EXPECT_TRUE(rig.device.IsDown(kA));

    // Letting go of A while D-pad up stays held gives a release and a zero value for A only.
    state.buttons = input::PadButton::DPadUp;
    rig.system.SetPad(0, state);
    rig.Update();
    EXPECT_TRUE(rig.device.WasReleased(kA));
    EXPECT_EQ(rig.device.GetValue(kA), 0.0f);
    EXPECT_TRUE(rig.host.scripts.empty()) << "pads run no script";

    // Unplugged while held: neither pressed nor released, and no longer down.
    rig.system.SetPad(0, std::nullopt);
    rig.Update();
    EXPECT_EQ(rig.device.GetValue(kDPadUp), 0.0f);
    EXPECT_FALSE(rig.device.WasReleased(kDPadUp));
    EXPECT_FALSE(rig.device.WasPressed(kDPadUp));
}

TEST(DirectInputPads, APadThatFailsIsReadAgainAfter600Frames)
{
    ScriptedInput rig;
    for (int32_t pad = 0; pad < 4; ++pad)
        EXPECT_TRUE(rig.device.IsPadConnected(pad)) << "until the first read";
    EXPECT_FALSE(rig.device.IsPadConnected(-1));
    EXPECT_FALSE(rig.device.IsPadConnected(4));

    // Only pad 2 has a state, so pads 0, 1 and 3 fail their first read on frame 1.
    rig.system.SetPad(2, input::PadState{});
    rig.Update();
    EXPECT_TRUE(rig.device.IsPadConnected(2));
    EXPECT_FALSE(rig.device.IsPadConnected(0));
    // Frames 2 to 600 are the wait: pad 0 reads as disconnected, and its read count, checked
    // below, shows it is not read during that time.
    for (int frame = 2; frame <= 600; ++frame)
    {
        rig.Update();
        ASSERT_FALSE(rig.device.IsPadConnected(0)) << frame;
    }
    // On frame 601 the wait has run out and pad 0 reports connected again, though it has still
    // been read only once. Frame 602 reads it, the read fails, and the pad is disconnected again.
    // Pad 2 is read every frame, so it has 602 reads.
    rig.Update();
    EXPECT_TRUE(rig.device.IsPadConnected(0)) << "the frame after the wait runs out";
    EXPECT_EQ(rig.system.GetPadReadCount(0), 1);
    rig.Update();
    EXPECT_FALSE(rig.device.IsPadConnected(0));
    EXPECT_EQ(rig.system.GetPadReadCount(0), 2);
    EXPECT_EQ(rig.system.GetPadReadCount(2), 602);
}

TEST(DirectInputPads, OnlyPadZeroIsReachedThroughKeyCodes)
{
    ScriptedInput rig;
    input::PadState state;
    state.buttons = input::PadButton::A;
    state.leftTrigger = 255;
    // Pads 1 to 3 hold A and a full left trigger while pad 0 is empty. Every code tried reads 0:
    // the other pads' button and trigger codes, pad 0's own codes, and codes just outside pad 0's
    // button and analogue ranges.
    for (uint32_t pad = 0; pad < 4; ++pad)
        rig.system.SetPad(pad, pad == 0 ? input::PadState{} : state);
    rig.Update();
    for (int32_t code : {101011, 102011, 103011, 100208, 100308, kA, kPadLeftTrigger, 100015, 100110, 100099})
        EXPECT_EQ(rig.device.GetValue(code), 0.0f) << code;
}

} // namespace
