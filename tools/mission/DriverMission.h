#pragma once
// Missions with the driver and damage nodes as the game saves them, and the
// computer-driver node's record as older data versions hold it.
#include "tools/mission/DumpBuilder.h"

#include <cstdint>
#include <vector>

namespace mission
{

// Two roots. A start node makes two cars: the player is put into the first
// (the human-driver node, fired by its car node) and the computer drives the
// second towards a target "Goal", and the computer's car is then hurt by 12.5
// ("Hit") in the player's name. A relay clears away: its destroy-driver node
// (keeping cars) acts on the computer's cars, its destroy node on the first
// car node's.
std::vector<uint8_t> DriverMission();

// A computer-driver node's fields after its target links, as a dump of that
// data version holds them, none of them at its default: weapon level 2,
// spawn near target, rockets, horn and follow path set, "Start"; from 3 on
// respawn near target, lights and non-aggressive set, speed 50 and
// acceleration 0.5; no path links; from 7 on weapon and boost control clear;
// from 20 on crush traffic set; from 8 on the driver "Bot"; from 11 on
// priority 0.25.
DumpBuilder& AIDriverSettings(DumpBuilder& dump, int32_t dataVersion);

} // namespace mission
