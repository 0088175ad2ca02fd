#pragma once
// The racing HUD functions: one prototype of each of the twelve classes,
// registered under its class id for the HUD menus to name. A later call makes
// nothing.
#include <array>
#include <cstdint>

void RegisterRacingHudFunctions();

// The classes in the order they are made and registered.
extern const std::array<int32_t, 12> kRacingHudFunctionIds;
