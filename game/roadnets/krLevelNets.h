#pragma once
// The level's two car nets as the game layer holds them, the traffic net first
// (stored visibility indices name its nodes), then the AI's car net. Both are
// entities of the world's scene, which deletes them; null until the level
// build makes them.
class krCarNet;

struct krLevelNets
{
    krCarNet* TrafficNet = nullptr;
    krCarNet* CarNet = nullptr;
};
