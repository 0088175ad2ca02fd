#pragma once
// The emitter kind "EffectEmitter": each spawn throws one whole effect, picked
// at random from the files its FileName patterns matched, as an emitter
// effect with a random start roll, roll speed and roll axis, the given place
// and velocities, its gravity and a random lifetime. A thrown effect is one
// deeper in the chain of effects started by effects than the effect whose
// emitter threw it; at the chain's limit nothing is thrown.
#include "engine/core/base/krString.h"
#include "engine/core/math/krVertex.h"
#include "game/fx/particles/krEntityEmitterKind.h"

#include <memory>
#include <vector>

class krEmitterEffect;
class krRunningGame;

class krEffectEmitter : public krEntityEmitterKind
{
public:
    // Throws effects of that game.
    explicit krEffectEmitter(krRunningGame& game) : game_(game) {}

    // EffectEmitter: FileName (each pattern adds its matches); Gravity: x, y,
    // z; Roll: Start0, Start1, Speed0, Speed1; RollX, RollY, RollZ: Min, Max;
    // TTL: Min, Max (the thrown effects' lifetime).
    int OnStartElement(const char* name, const char** attributes) override;
    std::unique_ptr<krEntityEmitterKind> Clone() const override
    {
        return std::make_unique<krEffectEmitter>(*this);
    }
    // Draws the file, the start angle, the roll speed, the axis (a direction,
    // then its three scales) and the lifetime, in this order.
    void Spawn(krScene* scene, const krVertex& position, const krQuaternion& orientation,
               const krVertex& velocity, const krVertex& angularVelocity) override;

    // The effect a spawn would throw, not yet in a scene; null without names.
    std::unique_ptr<krEmitterEffect> Make(const krVertex& position, const krQuaternion& orientation,
                                          const krVertex& velocity, const krVertex& angularVelocity) const;

    std::vector<krString> names;
    // Without a TTL element the thrown effects go at their first update.
    float life[2] = {0.0f, 0.0f};
    float rollStart[2] = {0.0f, 0.0f};
    float rollSpeed[2] = {0.0f, 0.0f};
    krVertex gravity;
    krVertex rollScaleMin{1.0f, 1.0f, 1.0f, 0.0f};
    krVertex rollScaleMax{1.0f, 1.0f, 1.0f, 0.0f};

private:
    krRunningGame& game_;
};
