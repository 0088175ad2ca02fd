#pragma once
// What the menu-function tests share: an input device whose values, presses,
// releases and key names the test sets, made the engine's while it lives,
// items known by their internal names, and the configuration variables put
// back afterwards.
#include "engine/core/config/krVariables.h"
#include "engine/menu/krGameMenuItem.h"
#include "engine/menu/krMenuFuncMessages.h"
#include "engine/runtime/krEngine.h"
#include "tests/support/krHeldKeysInput.h"

#include <set>
#include <vector>

class MenuTestInput final : public HeldKeysInput
{
public:
    MenuTestInput() : previous_(krEngine::Global().ReplaceInput(this)) {}
    ~MenuTestInput() override { krEngine::Global().ReplaceInput(previous_); }
    MenuTestInput(const MenuTestInput&) = delete;
    MenuTestInput& operator=(const MenuTestInput&) = delete;

    bool WasPressed(int32_t code) override { return pressed.count(code) != 0; }
    bool WasReleased(int32_t code) override { return released.count(code) != 0; }
    krString GetKeyName(int32_t code) override
    {
        return code == -1 ? krString(u"Empty") : krString::Format(u"Key%d", code);
    }
    int32_t GetJoystickCount() override { return int32_t(joysticks.size()); }
    bool GetJoystickInfo(int32_t joystick, krJoystickInfo& info) override
    {
        if (joystick < 0 || size_t(joystick) >= joysticks.size()) return false;
        info.name = joysticks[size_t(joystick)];
        return true;
    }

    std::set<int32_t> pressed;
    std::set<int32_t> released;
    // Their names.
    std::vector<krString> joysticks;

private:
    krInput* previous_;
};

// A menu item known only by its internal name: a list, an entry or a slider.
struct NamedItem
{
    explicit NamedItem(const char16_t* name) { item.RegisterIntName(krString(name)); }
    krGameMenuItem item;
};

// Whether the function enables the entry of that name (the sender's default: yes).
inline bool EntryEnabled(krMessageReceiver& function, const char16_t* entry)
{
    NamedItem named(entry);
    krMenuEnabledData record;
    record.item = &named.item;
    krSendMessage<krMenuEnabled>(function, record);
    return record.enabled;
}

class SavedVariables
{
public:
    SavedVariables() : saved_(krVariables) {}
    ~SavedVariables() { krVariables = saved_; }
    SavedVariables(const SavedVariables&) = delete;
    SavedVariables& operator=(const SavedVariables&) = delete;

private:
    krPropertyTable saved_;
};
