#pragma once
// Missions with car creation nodes as the game saves them, and the car node's
// record as older data versions hold it.
#include "tools/mission/DumpBuilder.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class krScene;

namespace mission
{

// The places of the demo's starting grid.
inline constexpr size_t kDemoGridPlaces = 8;
// Car nodes of the demo's car "SkarDemo" on the starting grid of the demo
// level's road loop, side by side and staggered on the side before the first
// gate, facing the way round, each linked to the gate given. Returns their ids.
std::vector<int32_t> AddDemoCars(krScene& scene, int32_t firstGate);
// A start node linked to a car node that seats a driver and to a helicopter
// node, the car node linked to a relay.
std::vector<uint8_t> CarMission();

// A car node's own fields as a dump of that data version holds them: "SkarOne"
// at (1, 2, 3) (w 4 where the version stores it), turned (0, 0.6, 0, 0.8),
// velocity (0, 0, 5) (w 6), 500 of 900 hit points, horn and lights on, the
// driver "Driver", priority 0.25, the set-up block of CarRecordSettings (or
// what of it the version holds), the player-car flag and boost 0.75.
DumpBuilder& CarRecord(DumpBuilder& dump, int32_t dataVersion);
// Skin 2, the variants 4, 5 and 6, colour (0.5, 0.25, 1, 1), reserved bytes
// counting from 1, the second list 7 and 8: as the 316 bytes of the block.
std::vector<uint8_t> CarRecordSettings();

} // namespace mission
