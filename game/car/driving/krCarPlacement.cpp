// Where a car is put and how it is turned towards a direction: placing it on
// a transform, the steering towards a direction, the transform its body is
// drawn with, the controls of a driver who has stopped, and the ghost's blink.
#include "engine/mesh/krMesh.h"
#include "engine/runtime/krEngine.h"
#include "game/car/krNewCar.h"
#include "game/car/math/krCarMath.h"

#include <algorithm>
#include <cmath>

namespace
{
// 36 degrees, from the constants as single-precision products.
constexpr float kFullSteerAngle = 3.1415927f / 180.0f * 36.0f;
} // namespace

float krNewCar::GroundClearance() const
{
    // A car without wheels stands on its box.
    const float radius = settings->Wheels.empty() ? 0.0f : settings->Wheels[0].Radius;
    return chassisBox.GetHalfExtents().y - chassisBox.GetOffset().y + radius;
}

krVertex krNewCar::GetBodyPosition() const
{
    return chassisBody.GetPosition();
}

float krNewCar::GetModelHalfHeight() const
{
    // A mesh without sub-meshes has an inverted box.
    return chassisMesh ? std::max(chassisMesh->GetBounds().halfExtents.y, 0.0f) : 0.0f;
}

void krNewCar::PlaceAt(const krMatrix34& transform)
{
    krMatrix34 placed = transform;
    TranslateLocal(placed, {0.0f, GroundClearance(), 0.0f, 0.0f});
    // A runtime wheel keeps one suspension value.
    for (size_t i = 0; i < wheels.size() && i < settings->Wheels.size(); ++i)
        wheels[i].compression = settings->Wheels[i].SuspensionTravel;
    chassisBody.SetTransform(placed);
    // The wheel rays follow the body only after a step; left where they were
    // (the world's origin for a new car), the next step would find the wheel
    // contacts there and the car would be kicked by them.
    if (world) PlaceWheels(placed, 0.0f, 0.0f, 0.0f);

    const krQuaternion turn = QuaternionOf(placed);
    for (size_t i = 0; i < damageObjects.size(); ++i)
    {
        krBoxGeometry* box = damageObjects[i].geometry.get();
        if (!box) continue;
        box->SetPosition(placed.TransformPoint(settings->DamageObjects[i].BoxCentre + ModelOffset()));
        box->SetQuaternion(turn);
    }
}

float krNewCar::SteerTowards(const krVertex& direction) const
{
    const krMatrix33 r = chassisBody.GetRotation();
    const float lateral = Dot(direction, r.GetColumn(0));
    const float forward = Dot(direction, r.GetColumn(2));
    float value;
    if (forward > 0.0f)
        value = std::atan(lateral / forward);
    else
        value = lateral > 0.0f ? 1.0f : lateral < 0.0f ? -1.0f : 0.0f;
    return value / kFullSteerAngle;
}

krMatrix34& krNewCar::GetDisplayTransform(krMatrix34& out) const
{
    out = DisplayedBody(chassisBody.GetTransform());
    return out;
}

void krNewCar::ResetDriverStatus()
{
    inputs.controls.Brake = 1.0f;
    inputs.controls.Throttle = 0.0f;
    inputs.controls.Steering = 0.0f;
    inputs.controls.Handbrake = 0;
    inputs.controls.Boost = 0;
}

bool krNewCar::IsGhostBlinkHidden() const
{
    return condition.ghostTime.load(std::memory_order_relaxed) > 0.0f &&
           Game().GetEngine().GetFrameCounter() % 6 >= 3;
}
