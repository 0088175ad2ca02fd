#include "game/weapons/krRocketParams.h"

#include <algorithm>
#include <vector>

namespace
{
std::vector<krRocketParams*>& RocketParamsRegistry()
{
    static std::vector<krRocketParams*> registry;
    return registry;
}
} // namespace

void RegisterRocketParams(krRocketParams* record)
{
    RocketParamsRegistry().push_back(record);
}

void UnregisterRocketParams(krRocketParams* record)
{
    std::vector<krRocketParams*>& registry = RocketParamsRegistry();
    const auto found = std::find(registry.begin(), registry.end(), record);
    if (found != registry.end()) registry.erase(found);
}

krRocketParams* FindRocketParams(int32_t launcherId)
{
    for (krRocketParams* record : RocketParamsRegistry())
        if (record->launcherId == launcherId) return record;
    return nullptr;
}
