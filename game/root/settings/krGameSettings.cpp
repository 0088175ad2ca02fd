/*
 * Restores every settings field to its member default and turns a game type number into its name.
 */
#include "game/root/settings/krGameSettings.h"

#include "game/base/records/krGameOptions.h"

#include <array>

void krGameSettings::Reset()
{
    *this = krGameSettings();
}

const char16_t* GameTypeName(int32_t gameType)
{
    static constexpr std::array<const char16_t*, 8> kNames{
        u"Race", u"Stuntman", u"Bigbattle", u"Battle", u"MonsterTrucks", u"Speed", u"Nightshift", u"Offroad"};
    if (gameType < krGameTypeRace || gameType > int32_t(kNames.size())) return u"None";
    // Type 3 reads index 2, Bigbattle.
    return kNames[size_t(gameType - 1)];
}
