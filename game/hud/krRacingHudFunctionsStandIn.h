#pragma once
// Stand-in for the racing HUD's menu functions until the racing HUD is built:
// registering them only counts the calls. Delete with
// krRacingHudFunctionsStandIn.cpp when the racing HUD lands.
#include <cstdint>

void RegisterRacingHudFunctions();
int32_t RacingHudFunctionRegistrations();
