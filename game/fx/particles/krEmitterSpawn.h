#pragma once
// What the pool emitters share: the spawn rate with its amount variable and
// the distance gate (krEmitterSpawn), and where spawns start (krEmitterPlacement:
// the Pos and Vel elements' shapes, offset and axis, the effect's placement).
#include "engine/core/math/krMatrix.h"
#include "engine/core/math/krQuaternion.h"
#include "engine/core/math/krVertex.h"
#include "engine/mesh/krMeshEntityMessages.h"
#include "game/fx/particles/krEmitterShape.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class krGamePlayers;

struct krEmitterSpawn
{
    // Amounts from effect variables are held to this.
    static constexpr float kMaxAmount = 1e4f;

    // SpawnFreq0, SpawnFreq1, AmountVar, MaxSpawnDistance, ObjectSpaceLerp;
    // false for other names. A rate that is negative or not finite refuses
    // every spawn, with a console line naming the element.
    bool ReadAttribute(const char* element, const char* name, const char* value);
    void OnVariable(const krUpdateEffectVarData& data);
    // Accumulates the step when a camera of one of the players is near
    // enough to the position; true when a spawn is due.
    bool Begin(const krGamePlayers& players, float dt, const krVertex& position);
    // Accumulates the step; true when a spawn is due.
    bool Accumulate(float dt);
    // After a spawn: the next interval is paid; true while another is due.
    bool Next();
    // Spawns (spawnOne(k) for the k-th of this update) while one is due, at
    // most capacity - 1 in one update, since more would overwrite their own
    // in the pool; the debt beyond that is dropped.
    template <class SpawnOne> void Emit(size_t capacity, SpawnOne&& spawnOne)
    {
        EmitAtMost(capacity == 0 ? 0 : capacity - 1, spawnOne);
    }
    // As Emit, with at most `limit` spawns in one update.
    template <class SpawnOne> void EmitAtMost(size_t limit, SpawnOne&& spawnOne)
    {
        for (int32_t k = 0; size_t(k) < limit; ++k)
        {
            spawnOne(k);
            if (!Next()) return;
        }
        accumulator = 0.0f;
    }

    float interval[2] = {1.0f, 1.0f};
    bool hasAmountVar = false;
    uint32_t amountVar = 0;
    float amount = 1.0f;
    float maxDistanceSquared = 3.4028235e38f;
    // Read and kept; no spawn rule uses it.
    float objectSpaceLerp = 0.75f;
    bool refused = false;
    float accumulator = 0.0f;
};

struct krEmitterPlacement
{
    krEmitterPlacement() = default;
    // Settings and placement; the shapes are cloned.
    krEmitterPlacement(const krEmitterPlacement& other);
    krEmitterPlacement& operator=(const krEmitterPlacement&) = delete;

    // Pos: Emitter, OffsetX/Y/Z, AxisX/Y/Z (the axis starts at (0, 1, 0) for
    // each element), then the held shape reads the whole list.
    void ReadPos(const char** attributes);
    // Vel: Emitter, WorldSpace, ObjectVelScalar (an integer), then the shape.
    void ReadVel(const char** attributes);
    // Pos and Vel; false for other names.
    bool ReadChild(const char* name, const char** attributes);
    // Position, rotation (by the fast trace method) and velocity of the effect.
    void Place(const krUpdateOrientationData& data);

    // One spawn: the local position l and, through the effect's rotation,
    // the world position and velocity (the emitter's motion added by the
    // object velocity factor held to [0, 1]).
    struct Spawned
    {
        krVertex local;
        krVertex world;
        krVertex velocity;
    };
    Spawned Sample(const krMatrix33& rotation) const;

    std::unique_ptr<krEmitterShape> positionShape;
    std::unique_ptr<krEmitterShape> velocityShape;
    krVertex offset;
    krMatrix33 basis = krMatrix33::Identity;
    bool worldSpace = false;
    float objectVelocity = 0.0f;
    krVertex position;
    krQuaternion rotation;
    krVertex velocity;
};
