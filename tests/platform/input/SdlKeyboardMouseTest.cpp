// Keyboard, mouse and cursor of the SDL input system, fed by events pushed into
// SDL's queue under the dummy video driver.
#include "tests/platform/input/SdlInputFixture.h"

namespace
{

using input::Result;
using Values = std::vector<std::pair<uint32_t, int32_t>>;
constexpr uint32_t kKeyboardLevel =
    input::Cooperation::NonExclusive | input::Cooperation::Foreground | input::Cooperation::NoWindowsKey;
constexpr uint32_t kMouseLevel = input::Cooperation::NonExclusive | input::Cooperation::Foreground;

// Builds a zero-initialized key event, so every field not set here stays zero; passing windowId 0
// below shows that events not tied to the test window are still taken.
void PushKey(uint32_t windowId, SDL_Scancode code, bool down, bool repeat = false)
{
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = windowId;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.scancode = code;
    SDL_PushEvent(&event);
}

// x and y are window coordinates, which only move the desktop cursor in the cursor test, while
// xrel and yrel are what become the relative axis records.
void PushMotion(uint32_t windowId, int32_t x, int32_t y, int32_t xrel, int32_t yrel)
{
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = windowId;
    event.motion.x = x;
    event.motion.y = y;
    event.motion.xrel = xrel;
    event.motion.yrel = yrel;
    SDL_PushEvent(&event);
}

// Button events set no window id, so it stays 0 from the zero initialization.
void PushButton(uint8_t button, bool down)
{
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = button;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&event);
}

// The flipped direction lets the tests check that the delta is negated: 2 flipped notches come out
// as -240 below.
void PushWheel(int32_t y, bool flipped)
{
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.y = y;
    event.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
    SDL_PushEvent(&event);
}

TEST_F(SdlInputTest, KeysBecomeScanCodeRecordsOncePerPress)
{
    auto keyboard = input.CreateKeyboard();
    ASSERT_NE(keyboard, nullptr);
    // A ring of 32 records, more than the 9 this test expects, so nothing is dropped here.
    Prepare(*keyboard, kKeyboardLevel, 32);

    PushKey(windowId, SDL_SCANCODE_KP_ENTER, true);
    PushKey(windowId, SDL_SCANCODE_RCTRL, true);
    PushKey(windowId, SDL_SCANCODE_UP, true);
    // From here UP gives exactly one down and one up record: the auto-repeat and the second down
    // without an up add nothing, and neither does the second up.
    PushKey(windowId, SDL_SCANCODE_UP, true, true); // auto-repeat
    PushKey(windowId, SDL_SCANCODE_UP, true);       // down again without an up
    PushKey(windowId, SDL_SCANCODE_UP, false);
    PushKey(windowId, SDL_SCANCODE_UP, false);
    PushKey(windowId, SDL_SCANCODE_LEFT, true);
    PushKey(windowId, SDL_SCANCODE_RIGHT, true);
    PushKey(windowId, SDL_SCANCODE_DOWN, true);
    PushKey(windowId, SDL_SCANCODE_F24, true); // no scan code of ours
    // Events with window id 0 are still recorded, as the last two expected records show.
    PushKey(0, SDL_SCANCODE_A, true);
    PushKey(0, SDL_SCANCODE_A, false);
    Pump();

    const auto read = ReadAll(*keyboard);
    ASSERT_EQ(read.result, Result::Ok);
    // Records come in push order with 0x80 for down and 0 for up; by that order KP_ENTER is 156,
    // RCTRL 157, UP 200, LEFT 203, RIGHT 205, DOWN 208 and A 30, and F24 left no record.
    EXPECT_EQ(OffsetsAndData(read.records), (Values{{156, 0x80},
                                                    {157, 0x80},
                                                    {200, 0x80},
                                                    {200, 0},
                                                    {203, 0x80},
                                                    {205, 0x80},
                                                    {208, 0x80},
                                                    {30, 0x80},
                                                    {30, 0}}));
    for (size_t i = 1; i < read.records.size(); ++i)
        EXPECT_GT(read.records[i].sequence, read.records[i - 1].sequence);
    // A read takes off what it returns, so a second read right away finds nothing.
    EXPECT_TRUE(ReadAll(*keyboard).records.empty());
}

TEST_F(SdlInputTest, AFullRingKeepsTheOldestRecords)
{
    auto keyboard = input.CreateKeyboard();
    Prepare(*keyboard, kKeyboardLevel, 32);
    // 40 records for a ring of 32.
    for (int key = SDL_SCANCODE_A; key < SDL_SCANCODE_A + 20; ++key)
    {
        PushKey(windowId, SDL_Scancode(key), true);
        PushKey(windowId, SDL_Scancode(key), false);
    }
    Pump();

    // Reading in two parts checks that a partial read leaves the rest in the ring in order.
    const auto first = ReadAll(*keyboard, 10);
    const auto rest = ReadAll(*keyboard);
    ASSERT_EQ(first.records.size(), 10u);
    // 10 + 22 = 32, the ring size: records 0 to 31 of the 40 are kept, and the 8 newest, the downs
    // and ups of the last four keys, are gone.
    ASSERT_EQ(rest.records.size(), 22u);
    EXPECT_EQ(first.records.front().offset, 30u); // A
    EXPECT_EQ(first.records.front().data, 0x80u);
    // Record 31 counted from 0 is the up of key index 15, since each key adds a down then an up.
    EXPECT_EQ(rest.records.back().offset, 25u); // P, the 16th key, coming up
    EXPECT_EQ(rest.records.back().data, 0u);
}

TEST_F(SdlInputTest, AFocusLossIsReportedOnceThenReadsAreNotAcquiredUntilTheFocusReturns)
{
    auto keyboard = input.CreateKeyboard();
    auto mouse = input.CreateMouse();
    Prepare(*keyboard, kKeyboardLevel, 32);
    Prepare(*mouse, kMouseLevel, 512);
    PushKey(windowId, SDL_SCANCODE_A, true);
    PushButton(SDL_BUTTON_LEFT, true);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    Pump();

    // For each device, the first read after the loss reports InputLost with no records, so the A
    // press and the left button pushed before the loss are gone; after that, Acquire and reads
    // give NotAcquired while the window lacks focus.
    for (input::Device* device : {static_cast<input::Device*>(keyboard.get()), mouse.get()})
    {
        const auto lost = ReadAll(*device);
        EXPECT_EQ(lost.result, Result::InputLost);
        EXPECT_TRUE(lost.records.empty());
        EXPECT_EQ(device->Acquire(), Result::NotAcquired);
        EXPECT_EQ(ReadAll(*device).result, Result::NotAcquired);
    }
    // B is pressed while the window has no focus; the keyboard read after reacquiring shows it was
    // not recorded.
    PushKey(windowId, SDL_SCANCODE_B, true);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    Pump();
    // The focus coming back does not reacquire a device by itself; Acquire must be called again.
    EXPECT_EQ(ReadAll(*keyboard).result, Result::NotAcquired);
    ASSERT_EQ(keyboard->Acquire(), Result::Ok);
    ASSERT_EQ(mouse->Acquire(), Result::Ok);

    // The states went with the focus: A and the left button count as new presses.
    PushKey(windowId, SDL_SCANCODE_A, true);
    PushButton(SDL_BUTTON_LEFT, true);
    Pump();
    EXPECT_EQ(OffsetsAndData(ReadAll(*keyboard).records), (Values{{30, 0x80}}));
    EXPECT_EQ(OffsetsAndData(ReadAll(*mouse).records), (Values{{12, 0x80}}));
}

TEST_F(SdlInputTest, MouseButtonsWheelAndMotionBecomeRecords)
{
    // Exclusive, as in full screen: relative mode where the driver has it.
    auto mouse = input.CreateMouse();
    // Exclusive foreground level, unlike kMouseLevel used by the other mouse tests.
    Prepare(*mouse, input::Cooperation::Exclusive | input::Cooperation::Foreground, 512);
    PushButton(SDL_BUTTON_LEFT, true);
    PushButton(SDL_BUTTON_RIGHT, true);
    PushButton(SDL_BUTTON_MIDDLE, true);
    PushButton(SDL_BUTTON_X1, true);
    PushButton(SDL_BUTTON_X2, true);
    // The second X2 up adds no record, and the wheel event with y 0 adds none either.
    PushButton(SDL_BUTTON_X2, false);
    PushButton(SDL_BUTTON_X2, false);
    PushWheel(1, false);
    PushWheel(2, true);
    PushWheel(0, false);
    PushMotion(windowId, 50, 60, 5, -3);
    PushMotion(windowId, 50, 64, 0, 4);
    Pump();
    // Wheel records are 120 per notch with the flipped sign applied (1 gives 120, 2 flipped gives
    // -240); the second motion has xrel 0, so it gives only the y record 4.
    EXPECT_EQ(OffsetsAndData(ReadAll(*mouse).records), (Values{{12, 0x80},
                                                               {13, 0x80},
                                                               {14, 0x80},
                                                               {15, 0x80},
                                                               {16, 0x80},
                                                               {16, 0},
                                                               {8, 120},
                                                               {8, -240},
                                                               {0, 5},
                                                               {4, -3},
                                                               {4, 4}}));
}

TEST_F(SdlInputTest, TheCursorFollowsTheMouseOnTheDesktopAndWarpsWithoutMoving)
{
    auto mouse = input.CreateMouse();
    Prepare(*mouse, kMouseLevel, 512);
    PushMotion(windowId, 10, 20, 1, 1);
    Pump();
    // From (10, 20) to (110, 100) is an offset of (100, 80) between the window and the desktop;
    // the same offset gives (739, 559) from (639, 479) below.
    EXPECT_EQ(input.GetCursorPosition(), (input::CursorPoint{110, 100}));

    // Out through the left edge, the nearest.
    PushWindowEvent(SDL_WINDOWEVENT_LEAVE);
    Pump();
    // Leaving through the left edge puts x at 99, one pixel left of the window's left edge at 100,
    // and keeps y at 100.
    EXPECT_EQ(input.GetCursorPosition(), (input::CursorPoint{99, 100}));

    // Drains the motion record first, so the empty read below shows that the warp added none.
    ReadAll(*mouse);
    // The new position holds at once and survives the Pump, without adding motion records.
    input.SetCursorPosition({300, 200});
    EXPECT_EQ(input.GetCursorPosition(), (input::CursorPoint{300, 200}));
    Pump();
    EXPECT_EQ(input.GetCursorPosition(), (input::CursorPoint{300, 200}));
    EXPECT_TRUE(ReadAll(*mouse).records.empty());

    PushMotion(windowId, 639, 479, 3, 2);
    Pump();
    EXPECT_EQ(input.GetCursorPosition(), (input::CursorPoint{739, 559}));
    // Only the relative deltas become records; the absolute position only moves the cursor.
    EXPECT_EQ(OffsetsAndData(ReadAll(*mouse).records), (Values{{0, 3}, {4, 2}}));
}

TEST_F(SdlInputTest, KeyNamesComeFromTheKeyboardLayout)
{
    auto keyboard = input.CreateKeyboard();
    std::string name;
    EXPECT_TRUE(keyboard->GetKeyName(30, name));
    EXPECT_EQ(name, "A");
    EXPECT_TRUE(keyboard->GetKeyName(200, name));
    EXPECT_EQ(name, "Up");
    EXPECT_TRUE(keyboard->GetKeyName(156, name));
    EXPECT_EQ(name, "Keypad Enter");
    name = "kept";
    // Codes without a name return false and leave the string as it was.
    for (const uint32_t code : {0u, 84u, 145u, 256u})
        EXPECT_FALSE(keyboard->GetKeyName(code, name)) << code;
    EXPECT_EQ(name, "kept");
}

TEST_F(SdlInputTest, DevicesNeedARunningSystemAndAValidSetUp)
{
    auto keyboard = input.CreateKeyboard();
    // Foreground alone is rejected, and so is Exclusive together with NonExclusive.
    EXPECT_FALSE(keyboard->SetCooperativeLevel(window.get(), input::Cooperation::Foreground));
    EXPECT_FALSE(keyboard->SetCooperativeLevel(window.get(), input::Cooperation::Exclusive |
                                                                 input::Cooperation::NonExclusive |
                                                                 input::Cooperation::Foreground));
    // Sizes 0 and kMaxBufferSize + 1 are both rejected.
    EXPECT_FALSE(keyboard->SetBufferSize(0));
    EXPECT_FALSE(keyboard->SetBufferSize(input::kMaxBufferSize + 1));
    // Acquired without a buffer: nothing to read.
    EXPECT_EQ(keyboard->Acquire(), Result::Ok);
    // Acquired but without a buffer, a read reports Failed rather than NotAcquired.
    EXPECT_EQ(ReadAll(*keyboard).result, Result::Failed);
    // The buffer size cannot be set while the device is acquired, even though it has none yet.
    EXPECT_FALSE(keyboard->SetBufferSize(32));
    keyboard->Unacquire();
    EXPECT_EQ(ReadAll(*keyboard).result, Result::NotAcquired);
    keyboard.reset();

    // Once stopped, the system makes no devices and lists no joysticks.
    input.Stop();
    EXPECT_EQ(input.CreateKeyboard(), nullptr);
    EXPECT_EQ(input.CreateMouse(), nullptr);
    EXPECT_TRUE(input.ListJoysticks().empty());
}

} // namespace
