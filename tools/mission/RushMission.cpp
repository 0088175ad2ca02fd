/*
 * Builds rush-mode nodes in mission scenes: one mission per kind holding its default node, a
 * player creation record by data version, and the demo field of player nodes with one start node.
 * RushKindMission uses a new scene for each kind, so each mission holds only its own root.
 */
#include "tools/mission/RushMission.h"

#include "engine/net/krNetScene.h"
#include "game/modes/krRushCreatePlayer.h"
#include "game/modes/krRushEndGame.h"
#include "game/modes/krRushStart.h"
#include "tools/mission/MissionWriter.h"

namespace mission
{

namespace
{
template <class T> std::pair<std::string, std::vector<uint8_t>> RushKindMission(const char* name)
{
    const std::unique_ptr<krNetScene> scene = MakeMissionScene();
    // Added through AddEntity directly, since the node keeps its default fields and needs no
    // pointer.
    const int32_t id = scene->AddEntity(std::make_unique<T>());
    return {name, SaveMission(*scene, {id})};
}
} // namespace

std::vector<std::pair<std::string, std::vector<uint8_t>>> RushKindMissions()
{
    return {RushKindMission<krRushCreatePlayer>("rush player"), RushKindMission<krRushEndGame>("rush end"),
            RushKindMission<krRushStart>("rush start")};
}

DumpBuilder& RushCreatePlayerRecord(DumpBuilder& dump, int32_t dataVersion)
{
    dump.String(u"Racer").Int8(0);
    // Version 24 to 31 writes "Racer", 0, 0; version 32 and on adds 7.
    if (dataVersion >= 24) dump.Int8(0);
    if (dataVersion >= 32) dump.Int32(7);
    return dump;
}

std::vector<int32_t> AddDemoRushField(krScene& scene, const std::vector<int32_t>& carNodes,
                                      const std::vector<int32_t>& raceLinks, int32_t players)
{
    std::vector<int32_t> ids;
    for (size_t i = 0; i < carNodes.size(); ++i)
    {
        int32_t id = 0;
        krRushCreatePlayer* player = AddNode<krRushCreatePlayer>(scene, id);
        ids.push_back(id);
        const auto place = int32_t(i);
        // Places below players are named as players: with players 1 and three cars, "Player 1",
        // "AI 1", "AI 2".
        player->name = place < players ? krString::Format(u"Player %d", place + 1)
                                       : krString::Format(u"AI %d", place - players + 1);
        player->links = {carNodes[i]};
    }
    int32_t startId = 0;
    krRushStart* start = AddNode<krRushStart>(scene, startId);
    // The start node's id goes last, so carNodes.size() + 1 ids come back.
    ids.push_back(startId);
    start->subjects = carNodes;
    start->links = raceLinks;
    return ids;
}

} // namespace mission
