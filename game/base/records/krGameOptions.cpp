#include "game/base/records/krGameOptions.h"

#include "engine/core/config/krPropertyTable.h"

namespace
{
// Asked by every car several times a step: the name is hashed once.
const krProperty& ForcedGameType(const krPropertyTable& settings)
{
    static const uint32_t hash = HashStringW(u"ForcedGameType");
    return settings.GetByHash(hash);
}
} // namespace

int32_t CurrentGameType(const krPropertyTable& settings, krGameOptions* options)
{
    const krProperty& forced = ForcedGameType(settings);
    if (forced.IsPresent())
    {
        const int32_t gameType = forced.GetInt(0);
        if (options) options->gameType = gameType;
        return gameType;
    }
    return options ? options->gameType : krGameTypeNone;
}

int32_t PeekGameType(const krPropertyTable& settings, const krGameOptions* options)
{
    // The text itself: the property's number cache is written on first use.
    const krProperty& forced = ForcedGameType(settings);
    if (forced.IsPresent()) return forced.GetValue().ToInt();
    return options ? options->gameType : krGameTypeNone;
}
