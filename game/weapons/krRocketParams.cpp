/*
 * Keeps the game's list of launcher records: register appends the pointer, unregister erases the
 * first match, and find scans in order.
 */
#include "game/weapons/krRocketParams.h"

#include "game/base/krGameLookups.h"
#include "game/base/krRunningGame.h"

#include <algorithm>
#include <vector>

void RegisterRocketParams(const krRunningGame& game, krRocketParams* record)
{
    // Without lookups the record is not kept.
    if (krGameLookups* lookups = game.GetLookups()) lookups->rocketLaunchers.push_back(record);
}

void UnregisterRocketParams(const krRunningGame& game, krRocketParams* record)
{
    krGameLookups* lookups = game.GetLookups();
    if (!lookups) return;
    std::vector<krRocketParams*>& launchers = lookups->rocketLaunchers;
    const auto found = std::find(launchers.begin(), launchers.end(), record);
    if (found != launchers.end()) launchers.erase(found);
}

krRocketParams* FindRocketParams(const krRunningGame& game, int32_t launcherId)
{
    const krGameLookups* lookups = game.GetLookups();
    if (!lookups) return nullptr;
    for (krRocketParams* record : lookups->rocketLaunchers)
        if (record->launcherId == launcherId) return record;
    return nullptr;
}
