/*
 * Owns every key binding in one table, made on first use, and hands them out by action, group
 * index, player or menu index. The constructor stamps each per-player binding with its player
 * index and leaves the menu keys at player 0. RegisterKeyBindings walks the players and registers
 * each binding as a menu function and names its four slots. It does this in a fixed order that
 * places the shared menu keys among each player's own keys.
 */
#include "game/menus/krKeyBindingTable.h"

#include "engine/core/base/krAssert.h"
#include "engine/menu/krMenuFunc.h"

#include <array>

namespace
{

// Indexed by the value of krKeyAction, so its order must match the enum's.
constexpr std::array<const char16_t*, kKeyActionCount> kActionNames = {
    u"ForwardKey",   u"ReverseKey",  u"LeftKey",         u"RightKey",        u"HandBrakeKey", u"ShiftUpKey",
    u"ShiftDownKey", u"RamKeyRight", u"RamKeyLeft",      u"CarJumpKey",      u"CarUniqueKey", u"CarWeaponKey",
    u"BoostKey",     u"HornKey",     u"ToggleLightsKey", u"ChangeCameraKey", u"LookBackKey",  u"PrevTrackKey",
    u"NextTrackKey", u"RespawnKey",  u"Clutch",          u"SwitchEntityKey", u"JumpKey",      u"WalkKey",
};

// The outer index is the action or group index; the inner index is the player.
template <int32_t N> using krPlayerKeys = std::array<std::array<krKeyControl, kKeyPlayerCount>, N>;

struct krKeyBindingTable
{
    krPlayerKeys<kKeyActionCount> actions;
    krPlayerKeys<kGearKeyCount> gears;
    krPlayerKeys<kCharacterKeyCount> characters;
    krPlayerKeys<kFireKeyCount> fire;
    // Shared by all players. AssignPlayers skips them, so their playerIndex keeps its default of
    // 0.
    std::array<krKeyControl, kMenuKeyCount> menu;

    krKeyBindingTable()
    {
        AssignPlayers(actions);
        AssignPlayers(gears);
        AssignPlayers(characters);
        AssignPlayers(fire);
    }

    template <class Keys> static void AssignPlayers(Keys& keys)
    {
        for (auto& players : keys)
            for (int32_t p = 0; p < kKeyPlayerCount; ++p)
                players[size_t(p)].playerIndex = p;
    }
};

// Never destroyed: the menu-function registry and the variables may still be
// asked about them while the program ends.
krKeyBindingTable& Table()
{
    // The table is allocated on the first call and never freed; the static reference ensures only
    // that first call builds it.
    static auto& table = *new krKeyBindingTable;
    return table;
}

int32_t Register(krKeyControl& binding, const krString& menuName, const krString& slotFormatStem)
{
    RegisterMenuFuncAs(&binding, menuName);
    for (int32_t k = 0; k < krKeyControl::kSlotCount; ++k)
        binding.slotNames[size_t(k)] = krString::Format(u"%ls_%d", slotFormatStem, k);
    // Each call counts as 1.
    return 1;
}

int32_t RegisterAction(krKeyAction action, int32_t player)
{
    const char16_t* name = KeyActionName(action);
    // The menu name carries the player, as in ForwardKey[2]; the slot stem does not, as in
    // ForwardKey.
    return Register(ActionKey(action, player), krString::Format(u"%ls[%d]", name, player), krString(name));
}

int32_t RegisterGroup(krKeyGroup group, int32_t player)
{
    const char16_t* name = KeyGroupName(group);
    int32_t made = 0;
    // The menu name is name[index][player], as in GearKeys[3][0]; the slot stem is name[index].
    for (int32_t i = 0; i < KeyGroupSize(group); ++i)
        made += Register(GroupKey(group, i, player), krString::Format(u"%ls[%d][%d]", name, i, player),
                         krString::Format(u"%ls[%d]", name, i));
    return made;
}

int32_t RegisterMenuKeys()
{
    int32_t made = 0;
    for (int32_t i = 0; i < kMenuKeyCount; ++i)
    {
        // The menu name and the slot stem are the same text, as in MenuKeys[17].
        const krString name = krString::Format(u"%ls[%d]", u"MenuKeys", i);
        made += Register(MenuKey(i), name, name);
    }
    return made;
}

} // namespace

const char16_t* KeyActionName(krKeyAction action)
{
    return kActionNames[size_t(action)];
}

const char16_t* KeyGroupName(krKeyGroup group)
{
    switch (group)
    {
    case krKeyGroup::GearKeys:
        return u"GearKeys";
    case krKeyGroup::CharacterKeys:
        return u"CharacterKeys";
    case krKeyGroup::FireKeys:
        return u"FireKeys";
    }
    // Reached only for values outside the enum.
    return u"";
}

int32_t KeyGroupSize(krKeyGroup group)
{
    switch (group)
    {
    case krKeyGroup::GearKeys:
        return kGearKeyCount;
    case krKeyGroup::CharacterKeys:
        return kCharacterKeyCount;
    case krKeyGroup::FireKeys:
        return kFireKeyCount;
    }
    return 0;
}

krKeyControl& ActionKey(krKeyAction action, int32_t player)
{
    KR_ASSERT(int32_t(action) >= 0 && int32_t(action) < kKeyActionCount && player >= 0 &&
              player < kKeyPlayerCount);
    return Table().actions[size_t(action)][size_t(player)];
}

krKeyControl& GroupKey(krKeyGroup group, int32_t index, int32_t player)
{
    KR_ASSERT(index >= 0 && index < KeyGroupSize(group) && player >= 0 && player < kKeyPlayerCount);
    krKeyBindingTable& table = Table();
    switch (group)
    {
    case krKeyGroup::GearKeys:
        return table.gears[size_t(index)][size_t(player)];
    case krKeyGroup::CharacterKeys:
        return table.characters[size_t(index)][size_t(player)];
    case krKeyGroup::FireKeys:
        break;
    }
    // FireKeys breaks out to this line. A value outside the enum has already failed the assert in
    // debug builds, because its size is 0.
    return table.fire[size_t(index)][size_t(player)];
}

krKeyControl& MenuKey(int32_t index)
{
    KR_ASSERT(index >= 0 && index < kMenuKeyCount);
    return Table().menu[size_t(index)];
}

int32_t RegisterKeyBindings()
{
    // The class is set before any binding is registered.
    SetMenuKeyControlClass(krKeyControl::ClassId);
    int32_t made = 0;
    for (int32_t p = 0; p < kKeyPlayerCount; ++p)
    {
        // Actions 0 to RespawnKey are the first 20. Clutch and the later actions are registered
        // one at a time so they fall between the groups in this order.
        for (int32_t a = 0; a <= int32_t(krKeyAction::RespawnKey); ++a)
            made += RegisterAction(krKeyAction(a), p);
        made += RegisterGroup(krKeyGroup::GearKeys, p);
        made += RegisterAction(krKeyAction::Clutch, p);
        // The menu keys are registered again on each player's pass. That gives 20 + 6 + 1 + 40 + 4
        // + 3 + 3 = 77 per player, or 308 for the four players.
        made += RegisterMenuKeys();
        made += RegisterGroup(krKeyGroup::CharacterKeys, p);
        made += RegisterAction(krKeyAction::SwitchEntityKey, p);
        made += RegisterAction(krKeyAction::JumpKey, p);
        made += RegisterAction(krKeyAction::WalkKey, p);
        made += RegisterGroup(krKeyGroup::FireKeys, p);
    }
    return made;
}
