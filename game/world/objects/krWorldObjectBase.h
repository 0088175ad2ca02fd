#pragma once
// What every object a level places has: its transform in the world render's
// shared store, its world bounds, its level mesh, the static collision over
// the mesh's triangles, and the surface values that tell a car's wheels how
// the object drives (friction, slowdown, bumpiness, tyre smoke) and how
// foliage treats it.
#include "engine/core/base/krClass.h"
#include "engine/core/math/krBox.h"
#include "engine/core/math/krVertex.h"
#include "engine/physics/world/krTriMeshGeometry.h"
#include "game/base/views/krCarWheelSurfaces.h"
#include "game/base/krGameMember.h"
#include "game/base/krRunningGame.h"

#include <cstdint>

class krPropertyTable;
class krWorldRender;
struct krMatrix34;
struct krWorldMesh;

class krWorldObjectBase : public krMessageReceiver, public krGameMember
{
    KR_CLASS(krWorldObjectBase, krMessageReceiver)
public:
    // The scale of "SurfSlowdownTreshold": two single-precision products.
    static constexpr float kSlowdownScale[2] = {0.36f, 0.75f};

    krWorldObjectBase() = default;
    ~krWorldObjectBase() override = default;

    // Once the collision geometry is in the physics world.
    virtual void InitCollision() {}
    // The surface and foliage parameters; a number that is not finite reads
    // as the parameter's default.
    virtual void ReadParameters(const krPropertyTable& parameters);
    // Once every object of the level exists.
    virtual void OnLevelLoaded() {}

    krBox GetWorldBox() const { return {boundsCentre, boundsHalfSize}; }
    krWheelSurface GetSurface() const
    {
        return {surfFriction0, surfFriction1, surfSlowdown, surfBumpiness, surfSlowdownThreshold};
    }

    // The level's world render, which holds the transform and the mesh; null
    // until the level reader sets it.
    krWorldRender* worldRender = nullptr;
    // The game the level was built for; null (no game) until the reader sets it.
    krRunningGame* game = nullptr;
    krRunningGame& Game() const override { return game ? *game : NoRunningGame(); }
    // Into the world render's transform store, which never moves it.
    krMatrix34* transform = nullptr;
    // Made earlier from the same level; null for none.
    krWorldObjectBase* parentObject = nullptr;
    uint32_t foliageMask = 0;
    bool foliageCollision = true;
    // The world render's; null until the level reader sets it.
    krWorldMesh* mesh = nullptr;
    // Over the mesh's triangles once the level's collision is set up.
    krTriMeshGeometry collisionGeometry;
    krVertex boundsCentre;
    krVertex boundsHalfSize;
    // Cars pass through and are only slowed down.
    bool softCollision = false;
    float surfFriction0 = 1.0f;
    float surfFriction1 = 1.0f;
    float surfSlowdown = 0.0f;
    float surfBumpiness = 0.0f;
    // Stored scaled.
    float surfSlowdownThreshold = 0.0f;
    int32_t tireSmokeIndex = 0;
};

// The parameter as a float, or fallback when it is missing or not finite.
float krFiniteParameter(const krPropertyTable& parameters, const char16_t* name, float fallback);
