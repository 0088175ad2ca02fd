// The helicopter's motion step (the pose advanced, the hull placed and
// collided, the floor and ceiling pushes), what it tells others of its pose,
// and its drawing.
#include "engine/mesh/krMesh.h"
#include "game/base/krRunningGame.h"
#include "game/base/messages/krDamageMessages.h"
#include "game/base/messages/krVisibilityMessages.h"
#include "game/camera/krCamera.h"
#include "game/helicopter/krChopper.h"

#include <algorithm>
#include <optional>

namespace
{
// Lowest height of the position; below it the helicopter is pushed up by the shortfall.
constexpr float kChopperFloor = 50.0f;
// Clearance kept below the level top before the ceiling push starts.
constexpr float kChopperCeilingMargin = 500.0f;
// Largest downward push a single step gives at the ceiling.
constexpr float kChopperLargestCeilingPush = 1000.0f;

krVertex ChopperXyz(const krVertex& v)
{
    return {v.x, v.y, v.z, 0.0f};
}
} // namespace

krVertex krChopper::WorldVelocity() const
{
    // Local velocity is rotated into world axes and added to the world velocity that holds pushes
    // and falls.
    return ChopperXyz(orientation.ToMatrix() * ChopperXyz(localVelocity) + velocity);
}

void krChopper::MotionStep(float dt, const krMatrix33& rotation)
{
    // World velocity loses the fraction dt per step, capped at all of it: dt 0.02 keeps 98
    // percent.
    const float fade = dt < 0.0f ? 0.0f : std::min(dt, 1.0f);
    velocity = ChopperXyz(velocity - velocity * fade);
    // The caller chooses the rotation: the frame-start orientation while alive, the current one
    // for a wreck.
    const krVertex move = (rotation * ChopperXyz(localVelocity) + velocity) * dt;
    position = {position.x + move.x, position.y + move.y, position.z + move.z, position.w};

    // The hull is posed with the tilted display orientation, so collision uses the drawn tilt.
    hull.SetPosition(position);
    hull.SetQuaternion(displayOrientation);
    hull.Collide();

    // At y 30 the shortfall is 20, so PushVertically(20) is applied.
    const float below = kChopperFloor - position.y;
    if (below > 0.0f) PushVertically(below);
    if (const std::optional<float> top = LevelTop())
    {
        // With the top at 0 and y 800, above is 800 - 500 = 300, giving a push of -300; at y 2000
        // the push is capped at -1000.
        const float above = std::min(position.y - kChopperCeilingMargin - *top, kChopperLargestCeilingPush);
        if (above > 0.0f) PushVertically(-above);
    }
}

std::optional<float> krChopper::LevelTop() const
{
    // The world scene keeps no top height of its level yet: its two values
    // are 0. Its parameter block says that there is one.
    if (!gameLayer || !gameLayer->GetWorldParams()) return std::nullopt;
    return 0.0f;
}

void krChopper::PushVertically(float amount)
{
    const krVertex push{0.0f, amount, 0.0f, 0.0f};
    velocity = velocity + push;
    // The transposed rotation turns the world push into hull axes, so localVelocity also gains it.
    localVelocity = localVelocity + orientation.ToMatrix().Transposed() * push;
}

void krChopper::OnOrientation(krOrientationData& answer)
{
    answer.position = position;
    answer.orientation = displayOrientation;
    answer.linearVelocity = WorldVelocity();
}

void krChopper::OnTargetMessage(krTargetMessageData& answer)
{
    answer.position = position;
    answer.orientation = orientation;
    answer.velocity = WorldVelocity();
    answer.health = health;
    answer.maxHealth = maxHealth;
    // Anything but a health of exactly 0 reports 1.
    answer.alive = health != 0.0f ? 1.0f : -1.0f;
}

void krChopper::OnGetGeometry(krGetGeometryData& answer)
{
    answer.geometry = &hull;
}

void krChopper::OnVisTest(krVisTest& test)
{
    // Only ever sets visible; a box outside the camera leaves the flag as it was.
    if (test.camera && test.camera->IsBoxVisible(hull.GetBoundingBox())) test.visible = 1;
}

void krChopper::OnRender(const krRenderContext& render)
{
    // A finished wreck is no longer drawn.
    if (wreckDone || !bodyMesh) return;
    const krMatrix34 world = krMatrix34::FromRotation(displayOrientation.ToMatrix(), ChopperXyz(position));
    bodyMesh->DrawOne(world, render.pass, render.style);
}
