#pragma once
// Missions as the game saves them: nodes built in a plain scene and written by
// the mission writer (krSerializeSave), for the demo, tests and fuzz seeds.
#include "tools/mission/DumpBuilder.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class krNetScene;
class krScene;

namespace mission
{

// A scene that numbers its entities from 0x10000, as a level's mission does.
std::unique_ptr<krNetScene> MakeMissionScene();
// The dump of what the roots reach, byte-reversed with swap.
std::vector<uint8_t> SaveMission(krScene& scene, const std::vector<int32_t>& roots, bool swap = false);

// The demo's mission: no roots until the start node exists.
std::vector<uint8_t> DemoMission();
// Roots only: that many mission-object stand-ins, then that many key-trigger
// stand-ins, none linked.
std::vector<uint8_t> StandInMission(int32_t objects, int32_t keyTriggers = 0);
// Stand-ins linked to each other: a chain of three, a node linked to itself,
// two links to one node and a link to an entity that is gone.
std::vector<uint8_t> LinkedStandInMission();

} // namespace mission
