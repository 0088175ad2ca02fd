// The SDL backend under SDL's dummy video driver: no display is needed, and
// events pushed into SDL's queue come back as window messages.
#include "platform/window/SdlWindowSystem.h"
#include "platform/window/SdlKeys.h"
#include "platform/window/WindowConstants.h"
#include "tests/platform/window/WindowTestProcedure.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace
{

using Messages = std::vector<ReceivedMessage>;

// data1 and data2 carry the new position for SDL_WINDOWEVENT_MOVED and the new size for
// SDL_WINDOWEVENT_SIZE_CHANGED, as the first test uses them.
void PushWindowEvent(uint32_t windowId, uint8_t kind, int32_t data1 = 0, int32_t data2 = 0)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = windowId;
    event.window.event = kind;
    event.window.data1 = data1;
    event.window.data2 = data2;
    SDL_PushEvent(&event);
}

// An SDL drop event carries a heap string that its receiver releases with SDL_free, so the name is
// copied with SDL_strdup; begin and complete events carry null.
void PushDrop(uint32_t type, uint32_t windowId, const char* file = nullptr)
{
    SDL_Event event{};
    event.type = type;
    event.drop.windowID = windowId;
    event.drop.file = file ? SDL_strdup(file) : nullptr;
    SDL_PushEvent(&event);
}

// Only the keycode is set; the scancode and modifiers stay zero from the value-initialised event.
void PushKeyDown(uint32_t windowId, SDL_Keycode key)
{
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.windowID = windowId;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = key;
    SDL_PushEvent(&event);
}

// SDL_strlcpy cuts the text to the event's fixed buffer and always ends it with a terminator.
void PushText(uint32_t windowId, const char* utf8)
{
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.windowID = windowId;
    SDL_strlcpy(event.text.text, utf8, sizeof(event.text.text));
    SDL_PushEvent(&event);
}

// A "Test" window of 320 x 200 under the dummy driver; null if the class or the
// window could not be made.
std::unique_ptr<os::Window> CreateTestWindow(os::SdlWindowSystem& system)
{
    if (!system.RegisterWindowClass({"Test", 0, RecordingProcedure})) return nullptr;
    os::WindowCreateInfo info;
    info.className = "Test";
    info.rect = {0, 0, 320, 200};
    return system.CreateWindow(info);
}

TEST(SdlWindowSystemTest, CreatesPumpsAndDestroysAWindowUnderTheDummyDriver)
{
    // The dummy driver is picked through the environment before the system starts video; the last
    // argument 1 replaces any value already set.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    os::SdlWindowSystem system;
    ASSERT_TRUE(system.StartVideo()) << system.GetError();
    EXPECT_GT(system.GetDesktopRect().Width(), 0);
    ASSERT_TRUE(system.RegisterWindowClass({"Test", 0, RecordingProcedure}));

    os::WindowCreateInfo info;
    info.className = "Test";
    info.title = "Window test";
    info.style = os::kStyleOverlappedWindow;
    // The window is created from the client rectangle grown by the overlapped frame, so the size
    // checks compare with the grown outer size.
    info.rect = os::AdjustWindowRect({100, 80, 740, 560}, info.style, 0);
    auto created = system.CreateWindow(info);
    ASSERT_NE(created, nullptr) << system.GetError();
    auto* window = static_cast<os::SdlWindow*>(created.get());
    ASSERT_NE(window->GetNativeHandle(), nullptr);
    EXPECT_EQ(window->GetRect().Width(), info.rect.Width());
    EXPECT_EQ(window->GetRect().Height(), info.rect.Height());
    window->Show();
    window->AcceptFiles(true);
    system.ShowCursor(false);
    // Drains what showing the window produced, so the next PumpAll returns only the messages made
    // from the pushed events.
    PumpAll(system);

    const uint32_t id = window->GetSdlId();
    PushWindowEvent(id, SDL_WINDOWEVENT_MOVED, -5, 40);
    PushWindowEvent(id, SDL_WINDOWEVENT_SIZE_CHANGED, 800, 600);
    PushWindowEvent(id, SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindowEvent(id, SDL_WINDOWEVENT_CLOSE);
    // An id with no window behind it (id + 100) makes no message: the expected list has a single
    // close.
    PushWindowEvent(id + 100, SDL_WINDOWEVENT_CLOSE);
    // Backspace gives both a key-down with kVkBack and a character message 8, its control
    // character.
    PushKeyDown(id, SDLK_BACKSPACE);
    // These three bytes give two character messages, 'a' and 0xE9, as the expected list states.
    PushText(id, "a\xC3\xA9");
    // Messages come out in push order: moved becomes kMsgMove with the packed point, size changed
    // becomes kMsgSize with kSizeRestored, and focus lost becomes an inactive kMsgActivate.
    EXPECT_EQ(PumpAll(system), (Messages{
                                   {window, os::kMsgMove, 0, os::PackPoint(-5, 40)},
                                   {window, os::kMsgSize, os::kSizeRestored, os::PackPoint(800, 600)},
                                   {window, os::kMsgActivate, os::kActivateInactive, 0},
                                   {window, os::kMsgClose, 0, 0},
                                   {window, os::kMsgKeyDown, os::kVkBack, 1},
                                   {window, os::kMsgChar, 8, 1},
                                   {window, os::kMsgChar, u'a', 1},
                                   {window, os::kMsgChar, 0xE9, 1},
                               }));

    // Two files dropped together make one drop.
    PushDrop(SDL_DROPBEGIN, id);
    // A path with a space stays one path.
    PushDrop(SDL_DROPFILE, id, "/tmp/a b.krMenu");
    PushDrop(SDL_DROPFILE, id, "/tmp/c.KRL");
    PushDrop(SDL_DROPCOMPLETE, id);
    // Begin, two files and complete make a single kMsgDropFiles whose wParam is the handle to read
    // the set from GetDroppedFiles.
    const Messages dropped = PumpAll(system);
    ASSERT_EQ(dropped.size(), 1u);
    EXPECT_EQ(dropped[0].message, os::kMsgDropFiles);
    EXPECT_EQ(system.GetDroppedFiles().Count(dropped[0].wParam), 2u);
    EXPECT_EQ(system.GetDroppedFiles().Path(dropped[0].wParam, 0), "/tmp/a b.krMenu");

    // Once the window is destroyed, a close event for its old id makes no message and the drop set
    // nobody finished goes with the window, so OpenCount is zero.
    created.reset();
    PushWindowEvent(id, SDL_WINDOWEVENT_CLOSE);
    EXPECT_TRUE(PumpAll(system).empty());
    EXPECT_EQ(system.GetDroppedFiles().OpenCount(), 0u);
}

// Records the type of each SDL event the system hands to it, in order.
struct EventTypes : os::SdlEventObserver
{
    void OnSdlEvent(const SDL_Event& event) override { seen.push_back(event.type); }
    std::vector<uint32_t> seen;
};

TEST(SdlWindowSystemTest, ObserversSeeEveryEventAndTheDummyWindowIsInFrontUntilItLosesTheFocus)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    os::SdlWindowSystem system;
    auto window = CreateTestWindow(system);
    ASSERT_NE(window, nullptr) << system.GetError();
    const uint32_t id = static_cast<os::SdlWindow*>(window.get())->GetSdlId();
    // Under the dummy driver a new window is the foreground window at once, before any pumping.
    EXPECT_EQ(system.GetForegroundWindow(), window.get());
    PumpAll(system);

    EventTypes first;
    EventTypes second;
    system.AddEventObserver(&first);
    system.AddEventObserver(&second);
    // Adding the same observer twice still gives it each event once: two events leave two types in
    // first.seen.
    system.AddEventObserver(&first);
    PushWindowEvent(id, SDL_WINDOWEVENT_FOCUS_LOST);
    PushKeyDown(id, SDLK_a);
    PumpAll(system);
    EXPECT_EQ(first.seen, (std::vector<uint32_t>{SDL_WINDOWEVENT, SDL_KEYDOWN}));
    EXPECT_EQ(second.seen, first.seen);
    // After focus is lost no window is in the foreground.
    EXPECT_EQ(system.GetForegroundWindow(), nullptr);

    // Once removed, first sees nothing more, while second gets the third event and focus gained
    // brings the window back to the front.
    system.RemoveEventObserver(&first);
    PushWindowEvent(id, SDL_WINDOWEVENT_FOCUS_GAINED);
    PumpAll(system);
    EXPECT_EQ(first.seen.size(), 2u);
    EXPECT_EQ(second.seen.size(), 3u);
    EXPECT_TRUE(window->IsForeground());
    system.RemoveEventObserver(&second);
}

// The window surface's pixel at (x, y) as 0xRRGGBB.
uint32_t SurfacePixel(SDL_Surface* surface, int x, int y)
{
    uint32_t word = 0;
    // Reads the four bytes at row y * pitch and column x * 4, so the surface must have 32-bit
    // pixels; SDL_GetRGB then splits them by the surface's own format, whatever its byte order.
    std::memcpy(&word, static_cast<uint8_t*>(surface->pixels) + y * surface->pitch + x * 4, 4);
    uint8_t r = 0, g = 0, b = 0;
    SDL_GetRGB(word, surface->format, &r, &g, &b);
    return uint32_t(r) << 16 | uint32_t(g) << 8 | b;
}

TEST(SdlWindowSystemTest, ShowImageFillsTheClientAreaScaledWhenSizesDiffer)
{
    os::SdlWindowSystem system;
    ASSERT_TRUE(system.StartVideo()) << system.GetError();
    ASSERT_TRUE(system.RegisterWindowClass({"Test", 0, RecordingProcedure}));
    os::WindowCreateInfo info;
    info.className = "Test";
    info.rect = {0, 0, 8, 4}; // no frame: the client area is the whole window
    auto window = system.CreateWindow(info);
    ASSERT_NE(window, nullptr) << system.GetError();
    SDL_Window* native = static_cast<SDL_Window*>(window->GetNativeHandle());

    // Two columns of four-byte pixels with a padded row: red | green over blue | white.
    const uint32_t words[2][3] = {{0x00FF0000, 0x8000FF00, 0xDEADBEEF}, {0xFF0000FF, 0x00FFFFFF, 0}};
    // Width 2, height 2, stride 12: each row is three 32-bit words, and the third lies past the
    // image width as padding that must not reach the window.
    const os::WindowImage small{reinterpret_cast<const uint8_t*>(words), 2, 2, 12};
    ASSERT_TRUE(window->ShowImage(small));
    // The 8 x 4 window shows the 2 x 2 image scaled by four across and two down, so each source
    // pixel fills a 4 x 2 block: (3,1) is still red, (4,0) green, (0,2) blue and (7,3) white.
    SDL_Surface* surface = SDL_GetWindowSurface(native);
    ASSERT_NE(surface, nullptr);
    ASSERT_EQ(surface->w, 8);
    EXPECT_EQ(SurfacePixel(surface, 0, 0), 0xFF0000u) << "alpha is not shown";
    EXPECT_EQ(SurfacePixel(surface, 3, 1), 0xFF0000u);
    // 0x8000FF00 shows as pure green, so the high byte of each word plays no part in the colour.
    EXPECT_EQ(SurfacePixel(surface, 4, 0), 0x00FF00u);
    EXPECT_EQ(SurfacePixel(surface, 0, 2), 0x0000FFu);
    EXPECT_EQ(SurfacePixel(surface, 7, 3), 0xFFFFFFu);

    // An image without pixels is refused.
    const os::WindowImage empty{nullptr, 2, 2, 8};
    EXPECT_FALSE(window->ShowImage(empty));
    // A stride of 4 bytes is shorter than a row of two 4-byte pixels (8 bytes), so this image is
    // refused too.
    const os::WindowImage shortRows{reinterpret_cast<const uint8_t*>(words), 2, 2, 4};
    EXPECT_FALSE(window->ShowImage(shortRows));
}

// The mapping functions need no window or video.
TEST(SdlWindowSystemTest, KeysMapToVirtualKeysAndControlCharacters)
{
    EXPECT_EQ(os::VirtualKeyFromSdl(SDLK_q), uintptr_t('Q'));
    EXPECT_EQ(os::VirtualKeyFromSdl(SDLK_7), uintptr_t('7'));
    // Function and arrow keys map to the fixed codes given here, while Caps Lock has no mapping
    // and gives 0.
    EXPECT_EQ(os::VirtualKeyFromSdl(SDLK_F12), uintptr_t(0x7B));
    // Keypad Enter shares kVkReturn, and right Control and left Shift map to the keys without a
    // side.
    EXPECT_EQ(os::VirtualKeyFromSdl(SDLK_KP_ENTER), os::kVkReturn);
    EXPECT_EQ(os::VirtualKeyFromSdl(SDLK_DOWN), uintptr_t(0x28));
    EXPECT_EQ(os::VirtualKeyFromSdl(SDLK_CAPSLOCK), 0u);
    EXPECT_EQ(os::VirtualKeyFromSdl(SDLK_DELETE), os::kVkDelete);
    EXPECT_EQ(os::VirtualKeyFromSdl(SDLK_RCTRL), os::kVkControl);
    EXPECT_EQ(os::VirtualKeyFromSdl(SDLK_LSHIFT), os::kVkShift);
    EXPECT_EQ(os::VirtualKeyFromSdl(SDLK_HOME), uintptr_t(0x24));
    // Only some keys have a control character: Escape gives 0x1B, while a letter and Delete give
    // 0.
    EXPECT_EQ(os::ControlCharacterOfKey(os::kVkEscape), u'\x1B');
    EXPECT_EQ(os::ControlCharacterOfKey('A'), 0);
    EXPECT_EQ(os::ControlCharacterOfKey(os::kVkDelete), 0);
}

TEST(SdlWindowSystemTest, MouseEventsBecomeMouseMessagesInClientPoints)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    os::SdlWindowSystem system;
    auto created = CreateTestWindow(system);
    ASSERT_NE(created, nullptr) << system.GetError();
    os::Window* window = created.get();
    const uint32_t id = static_cast<os::SdlWindow*>(window)->GetSdlId();
    PumpAll(system);

    // Motion events always report the left button held in their state; button events carry the
    // button and its click count.
    const auto push = [id](uint32_t type, uint8_t button, uint8_t clicks, int32_t x, int32_t y)
    {
        SDL_Event event{};
        event.type = type;
        if (type == SDL_MOUSEMOTION)
        {
            event.motion.windowID = id;
            event.motion.state = SDL_BUTTON_LMASK;
            event.motion.x = x;
            event.motion.y = y;
        }
        else
        {
            event.button.windowID = id;
            event.button.button = button;
            event.button.clicks = clicks;
            event.button.x = x;
            event.button.y = y;
        }
        SDL_PushEvent(&event);
    };
    push(SDL_MOUSEMOTION, 0, 0, 10, 20);
    // A left press with a click count of 2 becomes kMsgLButtonDblClk instead of a button-down.
    push(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 2, 11, 21);
    push(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 1, 12, 22);
    // The X1 press makes no message: five events come back as four messages.
    push(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 1, 0, 0);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.windowID = id;
    // A wheel step of -2 becomes kMsgMouseWheel with -2 * kWheelDelta in the high word of wParam,
    // read through uint16_t and then int16_t to keep its sign.
    wheel.wheel.y = -2;
    SDL_PushEvent(&wheel);
    const Messages messages = PumpAll(system);
    ASSERT_EQ(messages.size(), 4u);
    EXPECT_EQ(messages[0].message, os::kMsgMouseMove);
    EXPECT_EQ(messages[0].wParam & os::kMkLButton, os::kMkLButton);
    EXPECT_EQ(messages[0].lParam, os::PackPoint(10, 20));
    EXPECT_EQ(messages[1].message, os::kMsgLButtonDblClk);
    EXPECT_EQ(messages[1].lParam, os::PackPoint(11, 21));
    EXPECT_EQ(messages[2].message, os::kMsgRButtonUp);
    EXPECT_EQ(messages[3].message, os::kMsgMouseWheel);
    EXPECT_EQ(int16_t(uint16_t(messages[3].wParam >> 16)), -2 * os::kWheelDelta);
}

} // namespace
