#pragma once
// What an entity camera reaches of the game layer that made it: the engine with
// its devices, the physics world its view ray probes, the world's step count,
// and the game's switches that stop the camera's own work. The game layer
// implements it.
#include <cstdint>

class krEngine;
class krPhysicsWorld;
class krPropertyTable;

class krCameraOwner
{
public:
    virtual ~krCameraOwner() = default;

    virtual krEngine& GetEngine() const = 0;
    // The configuration variables the camera follows.
    virtual krPropertyTable& GetSettings() const = 0;
    // Null: the view ray is set up but collides with nothing.
    virtual krPhysicsWorld* GetCameraPhysicsWorld() const = 0;
    // Raised once per world step.
    virtual int32_t GetWorldStepCount() const = 0;
    // A visual script's camera is running: the camera does not ask its target.
    virtual bool HasActiveScriptCamera() const = 0;
    // The camera-edit switch: the field of view stays as the editor set it.
    virtual bool IsCameraEditOn() const = 0;
};
