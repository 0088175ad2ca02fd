#pragma once
// The input options of the four local players: which device a player uses
// ("InputDevice<p>", the device's name), whether its steering is analog and how
// strong its force feedback is (variables named after the device), and the
// reset of the default keys.
#include "engine/core/config/krProperty.h"
#include "game/menus/krConfigFunc.h"

#include <cstdint>

class krInputDevice : public krConfigFunc, public krPropertyListener
{
    KR_CLASS(krInputDevice, krConfigFunc)
public:
    static void DeclareMessages(krMessageDeclarer<krInputDevice>& messages)
    {
        messages.Handle<krMenuItemUpdateItems, &krInputDevice::OnMenuItemUpdateItems>();
    }
    explicit krInputDevice(int32_t player) : playerIndex(player) {}

    // "Keyboard" and the controllers connected.
    virtual void OnMenuItemUpdateItems(const krMenuItemUpdateItemsData& record);
    // The player's device is now the one named: the player's key bindings are
    // tied to that device's variables (in a run that draws; otherwise they keep
    // their codes), and the player's input-type and force-feedback functions
    // to "<device>_InputType" and "<device>_FFLevel" of the device in
    // "InputDevice0", for every player.
    bool OnPropertyChanged(const krString& name, const krString& value) override;

    int32_t playerIndex;
};

// Toggles analog steering of the player's device.
class krInputType : public krMessageReceiver
{
    KR_CLASS(krInputType, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<krInputType>& messages)
    {
        messages.Handle<krMenuClicked, &krInputType::OnMenuClicked>();
        messages.Handle<krMenuText, &krInputType::OnMenuText>();
    }
    explicit krInputType(int32_t player) : playerIndex(player) {}
    krInputType(const krInputType&) = delete;
    krInputType& operator=(const krInputType&) = delete;

    virtual void OnMenuClicked(krMenuCallData& record);
    virtual void OnMenuText(krMenuTextData& record);

    krString variableName;
    int32_t playerIndex;
};

// The force-feedback strength of the player's device, as a slider.
class krFFLevel : public krMessageReceiver
{
    KR_CLASS(krFFLevel, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<krFFLevel>& messages)
    {
        messages.Handle<krMenuValue, &krFFLevel::OnMenuValue>();
        messages.Handle<krMenuItemValueChanged, &krFFLevel::OnMenuItemValueChanged>();
    }
    explicit krFFLevel(int32_t player) : playerIndex(player) {}
    krFFLevel(const krFFLevel&) = delete;
    krFFLevel& operator=(const krFFLevel&) = delete;

    virtual void OnMenuValue(krMenuValueData& record);
    virtual void OnMenuItemValueChanged(const krMenuItemValueChangedData& record);

    krString variableName;
    int32_t playerIndex;
};

// Restores a player's default key bindings.
class krDefaultInput : public krMessageReceiver
{
    KR_CLASS(krDefaultInput, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<krDefaultInput>& messages)
    {
        messages.Handle<krMenuClicked, &krDefaultInput::OnMenuClicked>();
    }
    krDefaultInput() = default;
    krDefaultInput(const krDefaultInput&) = delete;
    krDefaultInput& operator=(const krDefaultInput&) = delete;

    virtual void OnMenuClicked(krMenuCallData& record);
};

inline constexpr int32_t kInputPlayerCount = 4;

// The per-player functions the device listeners rename; null until the
// options make them, and for a player outside 0 to 3.
krInputType* PlayerInputType(int32_t player);
krFFLevel* PlayerFFLevel(int32_t player);
void SetPlayerInputFunctions(int32_t player, krInputType* inputType, krFFLevel* ffLevel);
