#pragma once
// Race courses as the game saves them (checkpoints and the finish line built
// in a plain scene and written by the mission writer), and the records of both
// kinds as older data versions hold them.
#include "tools/mission/DumpBuilder.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class krScene;

namespace mission
{

// The demo course: kDemoGates gates kDemoGateSize wide evenly round the demo
// level's road loop (tools/level/DemoLoop.h), on its nodes, the first two
// nodes past the grid's side, each facing the way round, linked in turn; the last
// links to a finish line of 3 laps whose lap links lead back to the first.
// Returns the first gate's id; the others and the finish line follow it.
inline constexpr int32_t kDemoGates = 6;
inline constexpr float kDemoGateSize = 200.0f;
int32_t AddDemoCourse(krScene& scene);
// A start node linked to the first of three gates 40 wide along the x axis,
// 100 apart, and a finish line after them whose lap links lead back to the
// first; the second gate turned a quarter about the vertical, with an
// alternate link to the third, a time of 30 and the textures named; the finish
// line takes its racers from a target node "Racers".
std::vector<uint8_t> RaceMission();
// One mission per race kind: the kind's default node as the only root.
std::vector<std::pair<std::string, std::vector<uint8_t>>> RaceKindMissions();

// A checkpoint's own fields as a dump of that data version holds them: at
// (1, 2, 3) (w 4 where the version stores it), the identity rotation, size 30,
// mesh "Gate.KRM", sound "Gate.WAV", HUD "Gate.KRT", visual "Glow.KRT",
// always visible, not rotating, the sphere flag clear and the plane flag set,
// time 12; then the given alternate links as references to those indices.
DumpBuilder& CheckpointRecord(DumpBuilder& dump, int32_t dataVersion,
                              const std::vector<int32_t>& alternates = {});
// A finish line's own fields: 3 laps, track direction -1 and look-ahead 2.5
// where the version has them, then empty extra and racer lists and the lap
// links as references to those indices.
DumpBuilder& FinishRecord(DumpBuilder& dump, int32_t dataVersion, const std::vector<int32_t>& lapLinks = {});

} // namespace mission
