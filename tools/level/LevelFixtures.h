#pragma once
// Levels built in memory for the writer: the empty and the ground level, the
// demo level, one that fills every section, and generated cities of any size.
#include "game/level/krLevelData.h"

#include <cstdint>

namespace levelfile
{

// Magic, a zero world box and twelve zero counts: 84 bytes.
krLevelData MinimalLevel();
// One region of two triangles spanning the square of half size `half` at y 0,
// under one plain world object: 280 bytes.
krLevelData GroundLevel(float half = 1000.0f);
// The ground, a textured box building with its collision box, both car nets
// around it, a start marker, a decoration route of three nodes (model "A")
// and the ambient sound "Demo".
krLevelData DemoBaseLevel();
// The demo's traffic net: a road that forks and merges again, east of the
// road loop, every node more than 1500 from the loop's grid and within 2000
// of the loop's far side.
std::vector<krLevelCarNode> DemoTrafficRoad();
// The demo's world: the base with its ground drawn, the traffic road as its
// traffic net, an invisible wall (a collision object) behind the start, a
// slippery patch (both frictions 0.5) inside the AI's road loop (DemoLoop.h,
// in place of the base's ring), an animated sign on the building's roof and
// a tram track of two joined pieces behind the building.
krLevelData DemoLevel();
// Every section with entries, on the demo's base: textures by name, from one description with
// pixel data and from two, a constant pool with bindings, the instancing nest
// with both entry lists, parented nodes, a foliage layer with its map, all the
// graphs, sound, tram and plain markers and decoration routes (its own net in
// place of the demo's).
krLevelData AllSectionsLevel();
// A city of nodeCount objects over a few regions and meshes, with transforms
// shared in groups, as large levels are.
krLevelData CityLevel(int32_t nodeCount);
// A blocks x blocks grid of box buildings (heights chosen from four by the
// seed) with their collision, streets between them as linked track nodes of
// both car nets every 100 units, a "VIS" marker at a corner of every crossing
// and a start marker on the first street.
krLevelData CityGridLevel(int32_t blocks, uint32_t seed = 1);
// Traffic lanes for that city: each street line a lane each way 10 units off
// its middle, with nodes every quarter pitch; a lane's end leads onto the
// start of the lane back and of its own.
std::vector<krLevelCarNode> CityTrafficLanes(int32_t blocks);

// The ground level with both car nets of one shape, every node a track node
// and enabled: a ring of 16 nodes on a circle of radius 1000, each linked to
// the next; a 3 x 3 grid of nodes 100 apart, each linked to its neighbours; a
// star, one node linked to 8 around it (the AI's net keeps 5 of them).
enum class NetShape
{
    Ring,
    Grid,
    Star,
};
krLevelData NetLevel(NetShape shape);

// The level bytes of every level of the texture's one description, filled
// with a pattern.
void FillTextureLevels(krLevelTexture& texture);

} // namespace levelfile
