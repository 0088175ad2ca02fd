/*
 * Holds the driving key bindings in one table that is never destroyed: per player the fifteen
 * named car actions, per fire key and player the fire bindings, and per character action and
 * player the thrown driver's bindings, plus one spare binding that is handed out for any name or
 * index out of range. The lookups return references into that table. ReleaseCarKeys resets the
 * three tables to default bindings, and RegisterCarKeys wraps each slot in a key-control menu
 * function under its indexed name.
 */
#include "game/menus/krCarKeysStandIn.h"

#include "engine/core/base/krString.h"
#include "engine/menu/krMenuFunc.h"

#include <array>
#include <iterator>

namespace
{
constexpr const char16_t* kCarActions[] = {
    u"ForwardKey", u"ReverseKey",      u"LeftKey",     u"RightKey",        u"HandBrakeKey",
    u"BoostKey",   u"RamKeyLeft",      u"RamKeyRight", u"CarJumpKey",      u"CarUniqueKey",
    u"HornKey",    u"ToggleLightsKey", u"RespawnKey",  u"ChangeCameraKey", u"LookBackKey"};
constexpr size_t kActionCount = std::size(kCarActions);

struct CarKeys
{
    std::array<std::array<krCarKeyStandIn, kActionCount>, kCarKeyPlayers> actions;
    std::array<std::array<krCarKeyStandIn, kCarKeyPlayers>, kCarFireKeys> fire;
    std::array<std::array<krCarKeyStandIn, kCarKeyPlayers>, kCharacterKeyActions> character;
    krCarKeyStandIn unread;
};

CarKeys& Keys()
{
    // Never destroyed: the registry may be asked during static destruction.
    static auto& keys = *new CarKeys;
    return keys;
}

bool InRange(int32_t value, int32_t count)
{
    return value >= 0 && value < count;
}
} // namespace

// Compares the action name against each known name in turn; an unknown name, or a player outside 0
// to kCarKeyPlayers minus one, falls through to the spare binding, which every bad request shares.
krCarKeyStandIn& CarKey(const char16_t* action, int32_t player)
{
    for (size_t a = 0; a < kActionCount; ++a)
        if (krString(action).EqualsW(kCarActions[a]) && InRange(player, kCarKeyPlayers))
            return Keys().actions[size_t(player)][a];
    return Keys().unread;
}

krCarKeyStandIn& CarFireKey(int32_t index, int32_t player)
{
    if (!InRange(index, kCarFireKeys) || !InRange(player, kCarKeyPlayers)) return Keys().unread;
    return Keys().fire[size_t(index)][size_t(player)];
}

krCarKeyStandIn& CharacterKey(int32_t action, int32_t player)
{
    if (!InRange(action, kCharacterKeyActions) || !InRange(player, kCarKeyPlayers)) return Keys().unread;
    return Keys().character[size_t(action)][size_t(player)];
}

void ReleaseCarKeys()
{
    CarKeys& keys = Keys();
    for (auto& player : keys.actions)
        player.fill({});
    for (auto& index : keys.fire)
        index.fill({});
    for (auto& action : keys.character)
        action.fill({});
}

void RegisterCarKeys()
{
    // The function-local static runs the lambda on the first call only, so later calls register
    // nothing twice; for player 2 the forward key is registered as ForwardKey[2] and fire key 1 as
    // FireKeys[1][2].
    static const bool registered = []
    {
        for (int32_t p = 0; p < kCarKeyPlayers; ++p)
        {
            for (size_t a = 0; a < kActionCount; ++a)
                RegisterMenuFuncAs(new krKeyControl(Keys().actions[size_t(p)][a]),
                                   krString::Format(u"%ls[%d]", kCarActions[a], p));
            for (int32_t i = 0; i < kCarFireKeys; ++i)
                RegisterMenuFuncAs(new krKeyControl(Keys().fire[size_t(i)][size_t(p)]),
                                   krString::Format(u"%ls[%d][%d]", u"FireKeys", i, p));
            for (int32_t a = 0; a < kCharacterKeyActions; ++a)
                RegisterMenuFuncAs(new krKeyControl(Keys().character[size_t(a)][size_t(p)]),
                                   krString::Format(u"%ls[%d][%d]", u"CharacterKeys", a, p));
        }
        return true;
    }();
    (void)registered;
}
