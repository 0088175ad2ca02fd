/*
 * Each query records its name and its two pass values in queries, so the pair {3, 7} asked of
 * QueryWithCamera gives "QueryWithCamera 3 7". The set, candidates and marks are never touched, so
 * every query finds nothing.
 */
#include "game/world/krRacingSceneStandIn.h"

void krRacingScene::Note(const char* name, const int32_t pair[2])
{
    queries.push_back(std::string(name) + " " + std::to_string(pair[0]) + " " + std::to_string(pair[1]));
}

// Only the pair is read, so a null set or candidate list is accepted.
void krRacingScene::QueryCandidates(krCamera*, const int32_t pair[2], int32_t, krVisibleSet*,
                                    std::vector<krMessageReceiver*>*, bool)
{
    Note("QueryCandidates", pair);
}

void krRacingScene::QueryWithVisNode(krCamera*, const int32_t pair[2], int32_t, krVisibleSet*, krVisNode*)
{
    Note("QueryWithVisNode", pair);
}

void krRacingScene::QueryWithCamera(krCamera*, const int32_t pair[2], int32_t, krVisibleSet*)
{
    Note("QueryWithCamera", pair);
}

void krRacingScene::QueryCandidatesMarked(krCamera*, const int32_t pair[2], krVisibleSet*,
                                          std::vector<krMessageReceiver*>*, std::vector<int32_t>*, int32_t,
                                          int32_t, bool, bool)
{
    Note("QueryCandidatesMarked", pair);
}
