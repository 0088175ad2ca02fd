#pragma once
// Every key binding of the program, made on first use and kept to the end:
// 24 actions for each of the four local players, the gear, character and fire
// keys by index for each player, and 40 menu keys that all players share. Each
// per-player binding carries its player's index, so a player's input-device
// option ties that player's bindings alone; the menu keys follow player 0's
// device. RegisterKeyBindings names them: a binding is registered as a menu
// function under "ForwardKey[2]" (action, player), "GearKeys[3][0]" (index,
// player) or "MenuKeys[17]", and its slots are named "ForwardKey_0" to
// "ForwardKey_3" or "GearKeys[3]_0" to "GearKeys[3]_3", the same for every
// player: the device name put in front tells the variables apart.
#include "game/menus/krKeyControl.h"

#include <cstdint>

enum class krKeyAction : int32_t
{
    ForwardKey,
    ReverseKey,
    LeftKey,
    RightKey,
    HandBrakeKey,
    ShiftUpKey,
    ShiftDownKey,
    RamKeyRight,
    RamKeyLeft,
    CarJumpKey,
    CarUniqueKey,
    CarWeaponKey,
    BoostKey,
    HornKey,
    ToggleLightsKey,
    ChangeCameraKey,
    LookBackKey,
    PrevTrackKey,
    NextTrackKey,
    RespawnKey,
    Clutch,
    SwitchEntityKey,
    JumpKey,
    WalkKey,
};
inline constexpr int32_t kKeyActionCount = 24;

// The actions bound by index.
enum class krKeyGroup : int32_t
{
    GearKeys,
    CharacterKeys,
    FireKeys,
};
inline constexpr int32_t kKeyPlayerCount = 4;
inline constexpr int32_t kGearKeyCount = 6;
inline constexpr int32_t kCharacterKeyCount = 4;
inline constexpr int32_t kFireKeyCount = 3;
inline constexpr int32_t kMenuKeyCount = 40;
inline constexpr int32_t kKeyBindingCount =
    kKeyPlayerCount * (kKeyActionCount + kGearKeyCount + kCharacterKeyCount + kFireKeyCount) + kMenuKeyCount;

// Indices outside the table are a caller's fault (checked in debug builds).
krKeyControl& ActionKey(krKeyAction action, int32_t player);
krKeyControl& GroupKey(krKeyGroup group, int32_t index, int32_t player);
krKeyControl& MenuKey(int32_t index);

const char16_t* KeyActionName(krKeyAction action);
const char16_t* KeyGroupName(krKeyGroup group);
int32_t KeyGroupSize(krKeyGroup group);

// Registers every binding under its menu name and names its slots, player by
// player; again changes nothing (the registry keeps the first object of a name).
// Returns the registrations made, 77 a player.
int32_t RegisterKeyBindings();
