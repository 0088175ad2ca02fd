// The model's light, fader, alive and spark variables, and the game settings'
// player variables on a player's car. Each variable goes to the model only
// when its value changed; all start at -1, so the first step sends every one.
#include "engine/mesh/krAdvancedMesh.h"
#include "game/base/krGameMission.h"
#include "game/car/krNewCar.h"

#include <algorithm>

namespace
{
// Per second, while a light's condition holds and after it ends.
constexpr float kLightRise = 10.0f;
constexpr float kLightFall = 5.0f;
constexpr float kSparkDecay = 5.0f;
constexpr int32_t kSparkLevels[2] = {4, 5};
constexpr int32_t kSparkSlots[2] = {krCarVarSparksLeft, krCarVarSparksRight};
} // namespace

void krNewCar::SetEffectVarSlot(int32_t slot, float value)
{
    krCarEffectVar& var = looks.effectVars[size_t(slot)];
    if (var.value == value) return;
    var.value = value;
    if (model) model->SetEffectVar(var.id, krString::Format(u"%f", double(value)).CStr());
}

void krNewCar::UpdateLights(float dt)
{
    SetEffectVarSlot(krCarVarAlive, condition.health != 0.0f ? 1.0f : 0.0f);
    SetEffectVarSlot(krCarVarCollisionFader, looks.collisionEffectLevel);
    if (condition.health == 0.0f)
    {
        for (int32_t slot : {krCarVarHeadLight, krCarVarBrakeLight, krCarVarRealBrakeLight, krCarVarRearLight,
                             krCarVarCollisionFader})
            SetEffectVarSlot(slot, 0.0f);
        return;
    }
    // Seen from inside the car the lights are not there.
    const float shown = looks.ownCamera ? 0.0f : 1.0f;
    const bool braking = inputs.controls.Brake != 0.0f;
    const bool on[4] = {looks.headlightsOn != 0, looks.headlightsOn != 0 || braking,
                        braking && inputs.inputReceived != 0, inputs.controls.Gear == -1};
    const int32_t slots[4] = {krCarVarHeadLight, krCarVarBrakeLight, krCarVarRealBrakeLight,
                              krCarVarRearLight};
    for (size_t i = 0; i < 4; ++i)
    {
        float& level = looks.lightLevels[i];
        level = on[i] ? std::min(level + kLightRise * dt, 1.0f) : std::max(level - kLightFall * dt, 0.0f);
        SetEffectVarSlot(slots[i], level * shown);
    }
    if (inputs.aiHandling || !model) return;
    // Every step, whatever they were.
    for (const krPlayerVar& var : Game().GetPlayerVars())
        model->SetEffectVar(var.nameHash, var.value.CStr());
}

void krNewCar::UpdateSparks(float dt)
{
    for (size_t i = 0; i < 2; ++i)
        SetEffectVarSlot(kSparkSlots[i], looks.lightLevels[kSparkLevels[i]]);
    for (int32_t level : kSparkLevels)
        looks.lightLevels[level] -= looks.lightLevels[level] * std::clamp(kSparkDecay * dt, 0.0f, 1.0f);
}
