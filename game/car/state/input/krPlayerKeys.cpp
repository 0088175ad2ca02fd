/*
 * Builds a player's krPlayerKeys by looking up each binding under a formatted name, and hands out
 * the four local players' sets, each looked up once on its first request.
 */
#include "game/car/state/input/krPlayerKeys.h"

namespace
{
constexpr const char16_t* kActionNames[] = {
    u"ForwardKey", u"ReverseKey", u"LeftKey",         u"RightKey",        u"HandBrakeKey",
    u"BoostKey",   u"RamKeyLeft", u"RamKeyRight",     u"HornKey",         u"CarUniqueKey",
    u"CarJumpKey", u"RespawnKey", u"ToggleLightsKey", u"ChangeCameraKey", u"LookBackKey",
};
constexpr int32_t kActions = int32_t(std::size(kActionNames));
// The asserts keep the name table, the three fire keys and the four character keys in step with
// the enum's order and kPlayerKeyCount. A name added without its enum entry fails to compile.
static_assert(kActions == int32_t(krPlayerKey::Fire0));
constexpr int32_t kFireKeys = 3;
constexpr int32_t kCharacterKeys = 4;
static_assert(kActions + kFireKeys == int32_t(krPlayerKey::Character0));
static_assert(kActions + kFireKeys + kCharacterKeys == kPlayerKeyCount);
} // namespace

krPlayerKeys::krPlayerKeys(int32_t player)
{
    for (int32_t action = 0; action < kActions; ++action)
        bindings_[size_t(action)] =
            krKeyBinding::Find(krString::Format(u"%ls[%d]", kActionNames[action], player));
    // Fire and character names put the key index before the player, so player 2's first fire key
    // is "FireKeys[0][2]".
    for (int32_t fire = 0; fire < kFireKeys; ++fire)
        bindings_[size_t(kActions + fire)] =
            krKeyBinding::Find(krString::Format(u"%ls[%d][%d]", u"FireKeys", fire, player));
    for (int32_t key = 0; key < kCharacterKeys; ++key)
        bindings_[size_t(int32_t(krPlayerKey::Character0) + key)] =
            krKeyBinding::Find(krString::Format(u"%ls[%d][%d]", u"CharacterKeys", key, player));
}

const krPlayerKeys& krLocalPlayerKeys::Of(int32_t player)
{
    static const krPlayerKeys none;
    if (player < 0 || player >= kPlayers) return none;
    if (!found_[size_t(player)])
    {
        keys_[size_t(player)] = krPlayerKeys(player);
        found_[size_t(player)] = true;
    }
    return keys_[size_t(player)];
}
