// The car's answers to the queries of cameras, weapons, the HUD and the game's
// logic: its chassis body's motion, itself as a target, its HUD marker and its
// chassis box. Each fills the asker's record in place.
#include "engine/core/math/krFastInverseSqrt.h"
#include "game/car/krNewCar.h"

#include <algorithm>

namespace
{
constexpr float kTargetAlive = 1.0f;
constexpr float kTargetFactor = 0.15f;
} // namespace

void krNewCar::OnOrientation(krOrientationData& answer)
{
    answer.position = chassisBody.GetPosition();
    answer.orientation = chassisBody.GetQuaternion();
    answer.linearVelocity = chassisBody.GetLinearVelocity();
}

void krNewCar::OnTargetMessage(krTargetMessageData& answer)
{
    answer.geometry = &chassisBox;
    answer.position = chassisBody.GetPosition();
    answer.orientation = chassisBody.GetQuaternion();
    answer.velocity = chassisBody.GetLinearVelocity();
    answer.health = condition.health;
    answer.maxHealth = settings->HP;
    const float squared = chassisBox.GetHalfExtents().LengthSquared();
    answer.radius = squared > 0.00001f ? 1.0f / krFastInverseSqrt(squared) : 0.0f;
    answer.alive = kTargetAlive;
    answer.factor = kTargetFactor;
}

void krNewCar::OnGetHUDData(krHUDMarkerData& answer)
{
    // Before the update first picks a damage stage the car shows the first.
    if (!looks.damageTextures.empty())
    {
        const size_t stage =
            size_t(std::clamp(condition.damageStage, 0, int32_t(looks.damageTextures.size()) - 1));
        answer.texture = looks.damageTextures[stage].get();
    }
    answer.colour = krColor::White;
    answer.position = chassisBody.GetPosition();
    answer.orientation = chassisBody.GetQuaternion();
}

void krNewCar::OnGetGeometry(krGetGeometryData& answer)
{
    answer.geometry = &chassisBox;
}
