// Joysticks and pads of the SDL input system, over SDL's virtual joysticks and
// game controllers.
#include "tests/platform/input/SdlInputFixture.h"
#include "tests/support/SdlVirtualJoystick.h"

#include <algorithm>
#include <cctype>

namespace
{

using input::Result;
using Values = std::vector<std::pair<uint32_t, int32_t>>;

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in upper-case hexadecimal.
bool IsRegistryForm(const std::string& text)
{
    // Positions marked '.' must hold upper-case hex digits; every other position must match the
    // form exactly.
    const std::string form = "{........-....-....-....-............}";
    if (text.size() != form.size()) return false;
    for (size_t i = 0; i < text.size(); ++i)
    {
        // The cast to uint8_t keeps negative chars out of the <cctype> calls.
        const bool hex = std::isxdigit(uint8_t(text[i])) && !std::islower(uint8_t(text[i]));
        if (form[i] == '.' ? !hex : text[i] != form[i]) return false;
    }
    return true;
}

// SDL reports the changes of one update control kind by kind.
std::vector<std::pair<uint32_t, int32_t>> Sorted(std::vector<std::pair<uint32_t, int32_t>> values)
{
    // Sorting by offset, then data, makes the comparison independent of the order SDL reports the
    // changes in.
    std::sort(values.begin(), values.end());
    return values;
}

// Returns the first instance with that name. The pointer is into list and is valid only while list
// lives.
const input::JoystickInstance* Find(const std::vector<input::JoystickInstance>& list, const std::string& name)
{
    for (const auto& instance : list)
        if (instance.info.name == name) return &instance;
    return nullptr;
}

class SdlJoystickTest : public SdlInputTest
{
protected:
    // Made and acquired as the engine does it.
    std::unique_ptr<input::Joystick> Open(const std::string& name)
    {
        const auto list = input.ListJoysticks();
        const input::JoystickInstance* instance = Find(list, name);
        if (!instance) return nullptr;
        auto joystick = input.CreateJoystick(*instance);
        if (!joystick) return nullptr;
        EXPECT_TRUE(joystick->SetAxisRange(-1000, 1000));
        Prepare(*joystick, input::Cooperation::Exclusive | input::Cooperation::Foreground, 32);
        Pump(); // the values a new device reports at once
        ReadAll(*joystick);
        return joystick;
    }
};

TEST_F(SdlJoystickTest, EveryJoystickIsListedWithItsNameAndIdentifiers)
{
    VirtualDevice wheel(SDL_JOYSTICK_TYPE_WHEEL, "Test wheel", 9, 130, 2);
    VirtualDevice pad(SDL_JOYSTICK_TYPE_GAMECONTROLLER, "Test pad", 6, 15, 0);
    ASSERT_TRUE(wheel.IsAttached() && pad.IsAttached()) << SDL_GetError();

    const auto list = input.ListJoysticks();
    const auto* listedWheel = Find(list, "Test wheel");
    const auto* listedPad = Find(list, "Test pad");
    ASSERT_TRUE(listedWheel && listedPad);
    for (const auto* instance : {listedWheel, listedPad})
    {
        EXPECT_TRUE(IsRegistryForm(instance->info.productId)) << instance->info.productId;
        EXPECT_TRUE(IsRegistryForm(instance->info.instanceId)) << instance->info.instanceId;
        // SDL's identifier holds the vendor where the registry form's second group reads it.
        EXPECT_EQ(instance->info.productId.substr(10, 4), "1234");
    }
    // Two devices get different instance ids, and a fresh listing gives the same id for the same
    // device.
    EXPECT_NE(listedWheel->info.instanceId, listedPad->info.instanceId);
    EXPECT_EQ(Find(input.ListJoysticks(), "Test wheel")->info.instanceId, listedWheel->info.instanceId);

    auto joystick = input.CreateJoystick(*listedWheel);
    ASSERT_NE(joystick, nullptr);
    input::JoystickInfo info;
    ASSERT_TRUE(joystick->GetInfo(info));
    EXPECT_EQ(info.name, "Test wheel");
    EXPECT_EQ(info.productId, listedWheel->info.productId);
}

TEST_F(SdlJoystickTest, AxesHatsAndButtonsReadAsStateAndRecords)
{
    VirtualDevice wheel(SDL_JOYSTICK_TYPE_WHEEL, "Test wheel", 9, 130, 3);
    auto joystick = Open("Test wheel");
    ASSERT_NE(joystick, nullptr);

    wheel.Axis(0, -32768);
    wheel.Axis(1, 16384);
    wheel.Axis(7, 32767);
    wheel.Axis(8, 32767); // a ninth axis has no place
    wheel.Hat(0, SDL_HAT_RIGHTUP);
    wheel.Hat(1, SDL_HAT_LEFT);
    wheel.Button(3, true);
    wheel.Button(129, true); // beyond the 128 buttons
    Pump();

    ASSERT_EQ(joystick->Poll(), Result::Ok);
    input::JoystickState state;
    ASSERT_EQ(joystick->GetState(state), Result::Ok);
    // Axes scale to the range set in Open: -32768 gives -1000, 16384 gives 500 and 32767 gives
    // 1000. The ninth axis and button 129 are dropped, and a pressed button reads 0x80.
    EXPECT_EQ(state.axes, (std::array<int32_t, 8>{-1000, 500, 0, 0, 0, 0, 0, 1000}));
    EXPECT_EQ(state.povs, (std::array<uint32_t, 4>{4500, 27000, input::kPovCentred, input::kPovCentred}));
    EXPECT_EQ(state.buttons[3], 0x80);
    EXPECT_EQ(state.buttons[2], 0);
    EXPECT_EQ(state.velocities, (std::array<int32_t, 3>{}));
    // The offsets follow from the state layout: 4 bytes per axis (axis 7 at 28), POVs from 32 (32
    // and 36), and one byte per button from 48 (button 3 at 51).
    EXPECT_EQ(Sorted(OffsetsAndData(ReadAll(*joystick).records)),
              (Values{{0, -1000}, {4, 500}, {28, 1000}, {32, 4500}, {36, 27000}, {51, 0x80}}));

    wheel.Hat(0, SDL_HAT_CENTERED);
    wheel.Button(3, false);
    Pump();
    // Only the changed controls are reported. A centred hat's data, read as int32, is -1.
    EXPECT_EQ(Sorted(OffsetsAndData(ReadAll(*joystick).records)), (Values{{32, -1}, {51, 0}}));
}

TEST_F(SdlJoystickTest, AnUnpluggedJoystickIsLostAndCannotBeAcquired)
{
    VirtualDevice wheel(SDL_JOYSTICK_TYPE_WHEEL, "Test wheel", 2, 4, 0);
    auto joystick = Open("Test wheel");
    ASSERT_NE(joystick, nullptr);
    // Without force feedback there is no spring.
    EXPECT_EQ(joystick->CreateSpringEffect(input::EffectParameters{}), nullptr);

    wheel.Detach();
    Pump();
    // After unplugging, a read reports InputLost; re-acquiring, state reads and GetInfo all fail
    // from then on.
    EXPECT_EQ(ReadAll(*joystick).result, Result::InputLost);
    EXPECT_EQ(joystick->Acquire(), Result::NotAcquired);
    input::JoystickState state;
    EXPECT_EQ(joystick->GetState(state), Result::NotAcquired);
    input::JoystickInfo info;
    EXPECT_FALSE(joystick->GetInfo(info));
}

TEST_F(SdlJoystickTest, GameControllersArePadsInDeviceOrder)
{
    VirtualDevice wheel(SDL_JOYSTICK_TYPE_WHEEL, "Test wheel", 2, 4, 0);
    VirtualDevice pad(SDL_JOYSTICK_TYPE_GAMECONTROLLER, "Test pad", 6, 15, 0);
    input::PadState state;
    // Only game controllers count as pads, so with the wheel present the pad still takes index 0.
    // Before any input its state equals a default PadState.
    ASSERT_TRUE(input.GetPadState(0, state)) << "the wheel is no pad";
    EXPECT_EQ(state, input::PadState{});
    // Index 1 has no controller and kPadCount is out of range, so both report false.
    EXPECT_FALSE(input.GetPadState(1, state));
    EXPECT_FALSE(input.GetPadState(input::kPadCount, state));

    pad.Button(SDL_CONTROLLER_BUTTON_A, true);
    pad.Button(SDL_CONTROLLER_BUTTON_GUIDE, true);
    pad.Button(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
    pad.Button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true);
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 1234);
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, -32768);
    pad.Axis(SDL_CONTROLLER_AXIS_RIGHTY, 100);
    pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    Pump();
    ASSERT_TRUE(input.GetPadState(0, state));
    // The guide button has no pad bit and is left out. LY -32768 reads as 32767 and RY 100 as
    // -100, because Y is flipped; a full trigger gives 255.
    EXPECT_EQ(state.buttons, input::PadButton::A | input::PadButton::DPadUp | input::PadButton::LeftShoulder);
    EXPECT_EQ(state.leftTrigger, 255);
    EXPECT_EQ(state.rightTrigger, 0);
    EXPECT_EQ(state.thumbLX, 1234);
    EXPECT_EQ(state.thumbLY, 32767);
    EXPECT_EQ(state.thumbRX, 0);
    EXPECT_EQ(state.thumbRY, -100);

    // The packet number counts changes.
    const uint32_t packet = state.packetNumber;
    ASSERT_TRUE(input.GetPadState(0, state));
    // Reading again without any change keeps the packet number; one button change raises it by
    // exactly 1.
    EXPECT_EQ(state.packetNumber, packet);
    pad.Button(SDL_CONTROLLER_BUTTON_A, false);
    Pump();
    ASSERT_TRUE(input.GetPadState(0, state));
    EXPECT_EQ(state.packetNumber, packet + 1);

    pad.Detach();
    Pump();
    // Once the controller is detached, its pad slot reports no state.
    EXPECT_FALSE(input.GetPadState(0, state));
}

} // namespace
