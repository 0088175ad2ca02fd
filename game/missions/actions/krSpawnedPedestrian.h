#pragma once
// What the pedestrian spawner needs of an entity it owns: where it stands.
// Nothing in the game makes pedestrians yet; an entity kind that does derives
// from this beside its krMessageReceiver.
#include "engine/core/math/krVertex.h"

class krSpawnedPedestrian
{
public:
    virtual ~krSpawnedPedestrian() = default;
    virtual krVertex GetPedestrianPosition() const = 0;
};
