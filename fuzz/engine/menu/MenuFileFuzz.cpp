// A menu file read into a menu that then runs ten frames, with the engine's menu
// functions running their lines on a script host: whatever the input, the
// reader ends, the frame runs and everything read goes with the menu. Bytes
// after a NUL (UTF-8) are typed, a few each frame, into a text field on top of the
// menu's stack ("krFuzzTextField", which the file's items may show); carriage
// return and escape press their keys instead.
#include "engine/devices/input/krDirectInputDevice.h"
#include "engine/menu/krMenu.h"
#include "engine/menu/krMenuFile.h"
#include "engine/menu/krMenuFunc.h"
#include "engine/menu/krTextField.h"
#include "fuzz/engine/menu/MenuFuzzEngine.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzFiles.h"
#include "tests/support/doubles/ScriptedInputSystem.h"
#include "tests/support/krScriptedInput.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace
{

// The keyboard the typed bytes come from.
struct FuzzKeyboard
{
    FuzzKeyboard() { device.Init(&window, false); }

    input::ScriptedInputSystem system;
    TestInputWindow window;
    krDirectInputDevice device{system, nullptr};
};

class krFuzzTextField : public krTextField
{
    KR_CLASS(krFuzzTextField, krTextField)
public:
    krInput* GetInputDevice() const override { return &keyboard.device; }
    static FuzzKeyboard keyboard;
};

FuzzKeyboard krFuzzTextField::keyboard;

krFuzzTextField& FuzzField()
{
    static krFuzzTextField field;
    static const bool registered = []
    {
        RegisterMenuFunc(&field);
        return true;
    }();
    (void)registered;
    return field;
}

// Up to 64 typed units of this frame; the keys go down before the frame's input.
void TypeSome(std::u16string_view& typed)
{
    FuzzKeyboard& keyboard = krFuzzTextField::keyboard;
    const size_t count = std::min<size_t>(typed.size(), 64);
    std::vector<uint32_t> pressed;
    for (size_t i = 0; i < count; ++i)
    {
        const char16_t unit = typed[i];
        if (unit == u'\r' || unit == u'\x1B')
            pressed.push_back(unit == u'\r' ? uint32_t(KRK_RETURN) : uint32_t(KRK_ESCAPE));
        else
            keyboard.device.ProcessChar(unit);
    }
    typed.remove_prefix(count);
    for (uint32_t key : pressed)
        keyboard.system.GetKeyboard().Push(key, input::kRecordDown);
    keyboard.device.Update(1.0f / 60.0f);
    // Up again by the next frame.
    for (uint32_t key : pressed)
        keyboard.system.GetKeyboard().Push(key, 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::ScriptFuzzHost& scripts = MenuFuzzEngine();
    scripts.RenewBudget();
    krFuzzTextField& field = FuzzField();
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t split = std::min(input.find('\0'), input.size());
    // As the window layer hands typed text over: UTF-8 into UTF-16 units, so a
    // character beyond the first plane comes as two surrogate halves.
    const std::string_view typedBytes = input.substr(std::min(split + 1, input.size()));
    const krString typedText = krString::FromUtf8Bytes(typedBytes.data(), typedBytes.size());
    std::u16string_view typed = typedText.View();
    fuzz::FuzzFiles files;
    files.Put(u"Menu\\Fuzz.krMenu", input.substr(0, split));
    {
        krMenu menu(krString(u"Fuzz.krMenu"), true, false);
        FUZZ_CHECK(menu.stack.size() <= 1);
        menu.enabled = true;
        if (!typed.empty())
        {
            krMenuCallData activate;
            activate.stack = &menu.stack;
            krSendMessage<krMenuActivate>(field, activate);
        }
        // Ten frames, so that what the functions animate runs its course and lists
        // filled by their items function are stepped and drawn again.
        for (uint32_t frame = 0; frame < 10; ++frame)
        {
            TypeSome(typed);
            menu.ProcessInput();
            menu.Update(1.0f / 60.0f, frame);
            const float origin[2] = {0.0f, 0.0f};
            menu.Render(origin);
            FUZZ_CHECK(field.GetCaret() >= 0);
        }
    }
    // The next input starts with an idle, empty field.
    field.OnDeactivate();
    field.SetText(krString());
    field.SetCaret(0);
    ClearMenuCache();
    return 0;
}
