#pragma once
// A driver's own steering behaviours. They are an entity of the driver's scene
// (so they hear the world's phases), yet the driver owns them: it takes them
// out of the scene when it leaves it and deletes them once, always finding
// them by their id first, so neither order of a scene's teardown leaves them
// dangling or deletes them twice.
#include "engine/core/scene/krKeptEntity.h"

#include <cstdint>

class krDriver;
class krSteeringBehaviours;

class krSteeringHolder
{
public:
    explicit krSteeringHolder(krDriver& driver);
    // Deletes the steering: itself when it holds it, else through the scene.
    ~krSteeringHolder();
    krSteeringHolder(const krSteeringHolder&) = delete;
    krSteeringHolder& operator=(const krSteeringHolder&) = delete;

    // Makes the driver's steering in the combination mode and adds it to the
    // driver's scene; a scene that refuses it leaves it with the holder.
    krSteeringBehaviours& Create(int32_t combinationMode);
    // The steering while the driver has it; null once the scene deleted it.
    krSteeringBehaviours* Get() const;
    // The driver leaves its scene: the steering leaves too and stays the
    // holder's, unless the scene's teardown took it first.
    void Detach(bool flag);

private:
    krDriver& driver_;
    krKeptEntity<krSteeringBehaviours> steering_;
};
