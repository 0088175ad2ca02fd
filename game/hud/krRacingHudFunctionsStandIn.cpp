/*
 * Counts calls to RegisterRacingHudFunctions, and RacingHudFunctionRegistrations reports that
 * count.
 */
#include "game/hud/krRacingHudFunctionsStandIn.h"

namespace
{
int32_t registrations = 0;
} // namespace

void RegisterRacingHudFunctions()
{
    ++registrations;
}

int32_t RacingHudFunctionRegistrations()
{
    return registrations;
}
