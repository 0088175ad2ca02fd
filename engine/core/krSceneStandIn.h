#pragma once
// Stand-in for the scene until the scene itself is built: only the two calls a
// receiver makes on the scene that owns it. Delete this file when krScene lands.
#include <cstdint>

class krMessageReceiver;

class krScene
{
public:
    virtual ~krScene() = default;

    // Forgets an entity whose destructor runs while the scene still owns it.
    virtual void RemoveEntity(krMessageReceiver* entity, int32_t ignored) = 0;

    // Detaches and deletes the entity, later when the scene is iterating.
    virtual void DeleteEntity(krMessageReceiver* entity, bool flag) = 0;
};
