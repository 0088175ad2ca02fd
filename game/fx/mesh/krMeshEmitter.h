#pragma once
// The emitter kind "MeshEmitter": each spawn throws a copy of a random mesh
// of its container into the scene as an emitter mesh, with a random spin
// axis (a random direction scaled per axis), start angle, spin speed and
// life, at the position, orientation and velocity the entity emitter gives.
#include "engine/core/math/krVertex.h"
#include "game/fx/mesh/krMeshContainer.h"
#include "game/fx/particles/krEntityEmitterKind.h"

#include <memory>

class krRunningGame;

class krMeshEmitter : public krEntityEmitterKind
{
public:
    // Throws its meshes into the world of that game.
    explicit krMeshEmitter(krRunningGame& game) : game_(game) {}

    // MeshEmitter: Container; Gravity: x, y, z; Roll: Start0, Start1, Speed0,
    // Speed1; RollX, RollY, RollZ: Min, Max; TTL: Min, Max (the meshes' life).
    int OnStartElement(const char* name, const char** attributes) override;
    std::unique_ptr<krEntityEmitterKind> Clone() const override
    {
        return std::make_unique<krMeshEmitter>(*this);
    }
    // Draws the mesh, the axis, its three scales, the spin speed, the start
    // angle and the life, in this order; the given spin is not used.
    void Spawn(krScene* scene, const krVertex& position, const krQuaternion& orientation,
               const krVertex& velocity, const krVertex& angularVelocity) override;

    krMeshContainerLink container;
    krVertex gravity;
    float rollStart[2] = {0.0f, 0.0f};
    float rollSpeed[2] = {0.0f, 0.0f};
    // Without a TTL element the meshes go at their first update.
    float life[2] = {0.0f, 0.0f};
    krVertex rollScaleMin{1.0f, 1.0f, 1.0f, 0.0f};
    krVertex rollScaleMax{1.0f, 1.0f, 1.0f, 0.0f};

private:
    krRunningGame& game_;
};
