/*
 * Resolves the game type: a present ForcedGameType variable overrides the type held in the
 * options.
 */
#include "game/base/krGameOptions.h"

#include "engine/core/config/krVariables.h"

int32_t CurrentGameType(krGameOptions* options)
{
    const krProperty& forced = krVariables.Get(u"ForcedGameType");
    if (forced.IsPresent())
    {
        const int32_t gameType = forced.GetInt(0);
        // Writes the forced type back into the options, so later reads of them agree; PeekGameType
        // leaves the options untouched.
        if (options) options->gameType = gameType;
        return gameType;
    }
    return options ? options->gameType : krGameTypeNone;
}

int32_t PeekGameType(const krGameOptions* options)
{
    // The text itself: the property's number cache is written on first use.
    const krProperty& forced = krVariables.Get(u"ForcedGameType");
    if (forced.IsPresent()) return forced.GetValue().ToInt();
    return options ? options->gameType : krGameTypeNone;
}
