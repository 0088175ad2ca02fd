// The pure pieces of the input layer: SDL's keys, buttons, hats, axes and pad
// states in the layer's terms, GUID texts, the record ring, spring parameters.
#include "platform/input/Guid.h"
#include "platform/input/RecordRing.h"
#include "platform/input/SdlForceEffect.h"
#include "platform/input/SdlKeyTable.h"
#include "platform/input/SdlMapping.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <set>

namespace
{

// The table has 144 entries with strictly increasing layer scan codes. Entries without an SDL code
// are skipped; every other entry must map both ways and use its SDL code only once.
TEST(InputMappingTest, TheKeyTableNamesEachKeyOnceWithExtendedKeysAbove128)
{
    const auto table = input::SdlKeyTable();
    ASSERT_EQ(table.size(), 144u);
    std::set<int32_t> sdlCodes;
    for (size_t i = 0; i < table.size(); ++i)
    {
        if (i > 0)
        {
            EXPECT_GT(table[i].scanCode, table[i - 1].scanCode);
        }
        if (table[i].sdlScanCode == SDL_SCANCODE_UNKNOWN) continue;
        EXPECT_TRUE(sdlCodes.insert(table[i].sdlScanCode).second) << int(table[i].scanCode);
        EXPECT_EQ(input::ScanCodeFromSdl(table[i].sdlScanCode), table[i].scanCode);
        EXPECT_EQ(input::SdlScanCodeFrom(table[i].scanCode), table[i].sdlScanCode);
    }
    // These keys must get the layer codes listed here, all of them above 128.
    const std::pair<SDL_Scancode, uint8_t> extended[] = {
        {SDL_SCANCODE_KP_ENTER, 156}, {SDL_SCANCODE_RCTRL, 157}, {SDL_SCANCODE_KP_DIVIDE, 181},
        {SDL_SCANCODE_RALT, 184},     {SDL_SCANCODE_UP, 200},    {SDL_SCANCODE_LEFT, 203},
        {SDL_SCANCODE_RIGHT, 205},    {SDL_SCANCODE_DOWN, 208},  {SDL_SCANCODE_DELETE, 211},
    };
    for (const auto& [sdl, code] : extended)
        EXPECT_EQ(input::ScanCodeFromSdl(sdl), code) << SDL_GetScancodeName(sdl);
    // Negative, unmapped (F24), end-of-range and far-out SDL codes all map to 0.
    for (const int32_t outside : {-1, 0, int32_t(SDL_SCANCODE_F24), int32_t(SDL_NUM_SCANCODES), 100000})
        EXPECT_EQ(input::ScanCodeFromSdl(outside), 0) << outside;
    // Layer codes with no entry, or beyond the table, give SDL_SCANCODE_UNKNOWN.
    for (const uint32_t outside : {0u, 84u, 255u, 256u, 100000u})
        EXPECT_EQ(input::SdlScanCodeFrom(outside), SDL_SCANCODE_UNKNOWN) << outside;
}

TEST(InputMappingTest, ButtonsWheelHatsAndAxesTakeTheLayersValues)
{
    EXPECT_EQ(input::MouseButtonFromSdl(SDL_BUTTON_LEFT), 0);
    EXPECT_EQ(input::MouseButtonFromSdl(SDL_BUTTON_RIGHT), 1);
    EXPECT_EQ(input::MouseButtonFromSdl(SDL_BUTTON_MIDDLE), 2);
    EXPECT_EQ(input::MouseButtonFromSdl(SDL_BUTTON_X1), 3);
    EXPECT_EQ(input::MouseButtonFromSdl(SDL_BUTTON_X2), 4);
    // Any SDL button past X2 has no layer button and gives -1.
    EXPECT_EQ(input::MouseButtonFromSdl(6), -1);

    // Each SDL wheel step is 120 units, negated when the second argument is true. INT32_MAX steps
    // give INT32_MAX instead of overflowing on the multiply.
    EXPECT_EQ(input::WheelDataFromSdl(1, false), 120);
    EXPECT_EQ(input::WheelDataFromSdl(1, true), -120);
    EXPECT_EQ(input::WheelDataFromSdl(-2, false), -240);
    EXPECT_EQ(input::WheelDataFromSdl(INT32_MAX, false), INT32_MAX);

    // POV values are hundredths of a degree clockwise from up, 4500 per eighth of a turn. The
    // impossible up+down combination reads as centred.
    const std::pair<uint8_t, uint32_t> hats[] = {
        {SDL_HAT_CENTERED, input::kPovCentred},
        {SDL_HAT_UP, 0},
        {SDL_HAT_RIGHTUP, 4500},
        {SDL_HAT_RIGHT, 9000},
        {SDL_HAT_RIGHTDOWN, 13500},
        {SDL_HAT_DOWN, 18000},
        {SDL_HAT_LEFTDOWN, 22500},
        {SDL_HAT_LEFT, 27000},
        {SDL_HAT_LEFTUP, 31500},
        {SDL_HAT_UP | SDL_HAT_DOWN, input::kPovCentred},
    };
    for (const auto& [hat, pov] : hats)
        EXPECT_EQ(input::PovFromSdlHat(hat), pov) << int(hat);

    // Rows are value, min, max and expected. -32768 and 32767 land on the ends of the range, 0 and
    // -1 both land on the midpoint, and 16384 in -1000..1000 gives 500.
    const std::tuple<int16_t, int32_t, int32_t, int32_t> axes[] = {
        {-32768, -1000, 1000, -1000}, {32767, -1000, 1000, 1000}, {0, -1000, 1000, 0},
        {-1, -1000, 1000, 0},         {16384, -1000, 1000, 500},  {-16384, -1000, 1000, -500},
        {-32768, 0, 65535, 0},        {32767, 0, 65535, 65535},
    };
    for (const auto& [value, min, max, scaled] : axes)
        EXPECT_EQ(input::ScaleAxis(value, min, max), scaled) << value << " in " << min << ".." << max;
}

TEST(InputMappingTest, PadStatesUseThePadButtonBitsTriggerBytesAndYUp)
{
    input::ControllerReading reading;
    reading.buttons.fill(true);
    // Both thumb Y axes come out negated: -32768 for left Y becomes 32767 (the nearest int16
    // value), and 32767 for right Y becomes -32767. Triggers scale to a byte: 32767 gives 255 and
    // a negative value gives 0.
    reading.axes = {-32768, -32768, 32767, 32767, 32767, -5};
    const input::PadState all = input::PadStateFromSdl(reading);
    // Every bit but 0x400 and 0x800: the guide button and the newer buttons have none.
    EXPECT_EQ(all.buttons, 0xF3FF);
    EXPECT_EQ(all.thumbLX, -32768);
    EXPECT_EQ(all.thumbLY, 32767);
    EXPECT_EQ(all.thumbRX, 32767);
    EXPECT_EQ(all.thumbRY, -32767);
    EXPECT_EQ(all.leftTrigger, 255);
    EXPECT_EQ(all.rightTrigger, 0);
    EXPECT_EQ(all.packetNumber, 0u);

    input::ControllerReading one;
    one.buttons[SDL_CONTROLLER_BUTTON_Y] = true;
    one.axes[SDL_CONTROLLER_AXIS_TRIGGERLEFT] = 16384;
    // Trigger scaling rounds to nearest: 16384 gives 128, 65 gives 1 and 64 gives 0.
    one.axes[SDL_CONTROLLER_AXIS_TRIGGERRIGHT] = 65; // rounds to 1, 64 to 0
    const input::PadState state = input::PadStateFromSdl(one);
    EXPECT_EQ(state.buttons, input::PadButton::Y);
    EXPECT_EQ(state.leftTrigger, 128);
    EXPECT_EQ(state.rightTrigger, 1);
}

// The first three groups are printed with their bytes reversed (bytes 0..3 read "03020100"), the
// last eight bytes in order, in upper-case hex. The hash must be deterministic and must differ
// when the input differs.
TEST(InputMappingTest, GuidsReadInRegistryFormAndHashesAreStable)
{
    input::GuidBytes bytes;
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = uint8_t(i);
    EXPECT_EQ(input::FormatGuid(bytes), "{03020100-0504-0706-0809-0A0B0C0D0E0F}");
    bytes.fill(0xAB);
    EXPECT_EQ(input::FormatGuid(bytes), "{ABABABAB-ABAB-ABAB-ABAB-ABABABABABAB}");

    EXPECT_EQ(input::HashToGuid("/dev/input/event3\n0"), input::HashToGuid("/dev/input/event3\n0"));
    EXPECT_NE(input::HashToGuid("/dev/input/event3\n0"), input::HashToGuid("/dev/input/event3\n1"));
    EXPECT_NE(input::HashToGuid(""), input::GuidBytes{});
}

// With no capacity set, every push is refused. With capacity 3 the fourth push is dropped, so the
// oldest records are kept. After two records are taken, two new ones fit and the wrapped contents
// come out in order 3, 5, 6; a further Take returns 0.
TEST(InputMappingTest, TheRingKeepsTheOldestAndWrapsAround)
{
    input::RecordRing ring;
    std::vector<input::Record> out(8);
    EXPECT_FALSE(ring.Push({1}));
    ring.SetCapacity(3);
    for (uint32_t offset = 1; offset <= 4; ++offset)
        EXPECT_EQ(ring.Push({offset}), offset <= 3);
    ASSERT_EQ(ring.Take(std::span(out).first(2)), 2u);
    EXPECT_EQ(out[0].offset, 1u);
    EXPECT_EQ(out[1].offset, 2u);
    EXPECT_TRUE(ring.Push({5}));
    EXPECT_TRUE(ring.Push({6}));
    EXPECT_FALSE(ring.Push({7}));
    ASSERT_EQ(ring.Take(out), 3u);
    EXPECT_EQ(out[0].offset, 3u);
    EXPECT_EQ(out[1].offset, 5u);
    EXPECT_EQ(out[2].offset, 6u);
    EXPECT_EQ(ring.Take(out), 0u);
}

// A coefficient of 10000 maps to SDL's full 32767 and a saturation of 10000 to 65535. The
// direction is cartesian along the first axis, and with no duration set the effect runs forever.
TEST(InputMappingTest, SpringsMapOntoSdlConditions)
{
    input::EffectParameters spring;
    spring.conditions[0] = {0, 10000, 10000, 10000, 10000, 0};
    SDL_HapticCondition condition = input::SdlSpringFrom(spring, false);
    EXPECT_EQ(condition.type, SDL_HAPTIC_SPRING);
    EXPECT_EQ(condition.direction.type, SDL_HAPTIC_CARTESIAN);
    EXPECT_EQ(condition.direction.dir[0], 1);
    EXPECT_EQ(condition.length, SDL_HAPTIC_INFINITY);
    EXPECT_EQ(condition.right_coeff[0], 32767);
    EXPECT_EQ(condition.left_coeff[0], 32767);
    EXPECT_EQ(condition.right_sat[0], 65535);
    EXPECT_EQ(condition.left_sat[0], 65535);
    EXPECT_EQ(condition.deadband[0], 0);
    EXPECT_EQ(condition.center[0], 0);
    EXPECT_EQ(condition.right_coeff[1], 0);

    // The offset moves the centre; a gain scales the coefficients where the device has none.
    spring.conditions[0].offset = -10000;
    spring.gain = 5000;
    condition = input::SdlSpringFrom(spring, true);
    EXPECT_EQ(condition.center[0], -32767);
    // 32767 scaled by a gain of 5000 out of 10000 gives 16383.5, which is truncated to 16383.
    EXPECT_EQ(condition.right_coeff[0], 16383);
    spring.conditions[0].offset = 5000;
    spring.conditions[0].positiveCoefficient = 20000;
    spring.duration = 2000000;
    condition = input::SdlSpringFrom(spring, false);
    EXPECT_EQ(condition.center[0], 16383);
    // A coefficient of 20000 still yields 32767, and a duration of 2000000 becomes 2000 after
    // division by 1000.
    EXPECT_EQ(condition.right_coeff[0], 32767);
    EXPECT_EQ(condition.length, 2000u);
}

// Only the fields named by the flags are copied: a Gain change leaves the offset alone until
// TypeSpecific is given, and NoDownload copies nothing by itself.
TEST(InputMappingTest, EffectChangesTouchOnlyWhatTheyName)
{
    input::EffectParameters stored;
    input::EffectParameters given;
    given.gain = 1234;
    given.conditions[0].offset = -77;
    input::MergeEffectParameters(stored, given, input::EffectChange::Gain | input::EffectChange::NoDownload);
    EXPECT_EQ(stored.gain, 1234u);
    EXPECT_EQ(stored.conditions[0].offset, 0);
    input::MergeEffectParameters(stored, given, input::EffectChange::TypeSpecific);
    EXPECT_EQ(stored.conditions[0].offset, -77);
}

} // namespace
