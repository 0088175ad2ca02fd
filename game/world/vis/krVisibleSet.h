#pragma once
// What one visibility query finds: the candidates in the frustum, the entities
// to draw, the groups drawn with their sub-items, and the instance grid.
#include "game/world/vis/krVisGrid.h"

#include <cstdint>
#include <vector>

class krMessageReceiver;

struct krVisibleGroup
{
    krMessageReceiver* entity = nullptr;
    std::vector<uint32_t> subItems;
};

struct krVisibleSet
{
    std::vector<krMessageReceiver*> frustum;
    // Each receives krRender.
    std::vector<krMessageReceiver*> visible;
    // Each entity receives krRender with its group's sub-items.
    std::vector<krVisibleGroup> groups;
    krVisGrid grid;
};
