#pragma once
// The rush mode's nodes as the game saves them: each kind's default node, the
// player creation node's record at the older data versions, and the demo's
// field of players with its start.
#include "tools/mission/DumpBuilder.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class krScene;

namespace mission
{

// One mission per rush kind: the kind's default node as the only root.
std::vector<std::pair<std::string, std::vector<uint8_t>>> RushKindMissions();

// A player creation node's own fields as a dump of that data version holds
// them: "Racer", AI not allowed, then car choice not allowed and AI name 7
// where the version has them.
DumpBuilder& RushCreatePlayerRecord(DumpBuilder& dump, int32_t dataVersion);

// The demo's field: a player creation node for "Player 1" to "Player <players>"
// and for "AI 1" onwards, each linked to its car node of carNodes in turn, and
// a start node whose subjects are those car nodes and whose links are
// raceLinks. Returns the ids of the player nodes, then the start node's.
std::vector<int32_t> AddDemoRushField(krScene& scene, const std::vector<int32_t>& carNodes,
                                      const std::vector<int32_t>& raceLinks, int32_t players = 1);

} // namespace mission
