#pragma once
// The emitter kind "SparkEmitter": each spawn draws one spark's width, streak
// length in time, lifetime and fade values and adds it, at the position and
// velocity the entity emitter gives, to the spark container its Container
// names.
#include "game/fx/core/krContainerRegistry.h"
#include "game/fx/particles/krEntityEmitterKind.h"
#include "game/fx/particles/krSparkContainer.h"

#include <memory>

class krSparkEmitter : public krEntityEmitterKind
{
public:
    // Adds to the containers of that game.
    explicit krSparkEmitter(krRunningGame& game) : game_(game) {}

    // SparkEmitter: Container; Gravity: x, y, z; Width, TimeOffset, FadeStart,
    // FadeSpeed, TTL: Min, Max; Color0, Color1: r, g, b, a.
    int OnStartElement(const char* name, const char** attributes) override;
    std::unique_ptr<krEntityEmitterKind> Clone() const override
    {
        return std::make_unique<krSparkEmitter>(*this);
    }
    // Draws width, time offset, lifetime, fade start and fade speed, in this
    // order; nothing without a container in a scene.
    void Spawn(krScene* scene, const krVertex& position, const krQuaternion& orientation,
               const krVertex& velocity, const krVertex& angularVelocity) override;

    // The record a spawn adds, its draws made.
    krSparkRecord MakeRecord(const krVertex& position, const krVertex& velocity) const;

    krContainerLink<krSparkContainer> container;
    krVertex gravity;
    float width[2] = {0.0f, 0.0f};
    float timeOffset[2] = {0.0f, 0.0f};
    float colour0[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float colour1[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float fadeStart[2] = {0.0f, 0.0f};
    float fadeSpeed[2] = {1.0f, 1.0f};
    float life[2] = {0.0f, 0.0f};

private:
    krRunningGame& game_;
};
