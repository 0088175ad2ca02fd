// The car around the physics step: each wheel's nearest ray contact goes back
// to the world before the step, and after it the model's node matrices follow
// the bodies (the body leaning, the wheels on their springs, the fake wheels,
// the visual spin of a hit car). Also the chassis box stretched along the
// step's travel, and the chassis state sent to the other machines.
#include "engine/core/console/krConsoleHub.h"
#include "engine/core/math/krFastInverseSqrt.h"
#include "engine/core/math/krRandom.h"
#include "engine/mesh/krAdvancedMesh.h"
#include "engine/mesh/krSubMesh.h"
#include "engine/physics/world/krBodyStateCheck.h"
#include "engine/physics/world/krPhysicsWorld.h"
#include "engine/physics/world/krTriMeshGeometry.h"
#include "game/base/krGameSession.h"
#include "game/base/krGameWorldAccess.h"
#include "game/car/krNewCar.h"
#include "game/car/math/krCarMath.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

namespace
{
// Below a wheel's full travel a wheel in the air hangs this much further.
constexpr float kHangBelowTravel = 2.0f;
constexpr float kWobbleAngle = 0.1f;
// What a chassis too flat for the sweep box keeps of its half height.
constexpr float kFlattestSweepHalf = 0.01f;

void SetTranslation(krMatrix34& m, const krVertex& t)
{
    m.m[0][3] = t.x;
    m.m[1][3] = t.y;
    m.m[2][3] = t.z;
}

// The damage wobble of a wheel: about its own Z, then its own Y.
void Wobble(krMatrix34& m, float wobble)
{
    TurnLocal(m, krVertex::UnitZ, kWobbleAngle * wobble);
    TurnLocal(m, krVertex::UnitY, kWobbleAngle * wobble);
}
} // namespace

void krNewCar::OnPreStepUpdate(const krStepData&)
{
    if (!world) return;
    wheelContactPass = 1;
    for (krCarWheel& wheel : wheels)
    {
        if (wheel.contactDepth == kNoWheelContact) continue;
        dContact contact;
        if (wheel.contactSize == int32_t(sizeof(contact)))
        {
            std::memcpy(&contact, wheel.contactData.data(), sizeof(contact));
            world->AddContactFromGeom(contact, {});
        }
        wheel.contactDepth = kNoWheelContact;
    }
    wheelContactPass = 0;
}

krMatrix34 krNewCar::DisplayedBody(const krMatrix34& body) const
{
    const float pivot = settings->Pivot;
    krMatrix34 d = body;
    TranslateLocal(d, {0.0f, pivot, 0.0f, 0.0f});
    TurnLocal(d, krVertex::UnitX, pitchLean * settings->AccelBrakeSuspension);
    TurnLocal(d, krVertex::UnitZ, rollLean * settings->SteerSuspension);
    TranslateLocal(d, {0.0f, -pivot, 0.0f, 0.0f});
    return d;
}

void krNewCar::OnPostUpdate(const krStepData& step)
{
    if (!valid_ || !world) return;
    const float dt = step.stepTime;
    krMatrix34 body = chassisBody.GetTransform();
    const krMatrix34 displayed = DisplayedBody(body);
    const krVertex velocity = chassisBody.GetLinearVelocity();
    const krVertex angular = chassisBody.GetAngularVelocity();
    const float moving = velocity.Length();
    if (hasTrunk)
    {
        krMatrix34 trunk = body;
        TranslateLocal(trunk, ModelOffset());
        trunkGeometry->SetTransform(trunk);
    }
    for (size_t i = 0; i < wheels.size(); ++i)
        if (!wheels[i].touched)
            wheels[i].compression = settings->Wheels[i].SuspensionTravel + kHangBelowTravel;
    FollowDamageObjects(body, dt);
    const float hp = settings->HP;
    const float wobble = hp > 0.0f ? std::clamp((0.25f - condition.health / hp) * 4.0f, 0.0f, 1.0f) : 0.0f;
    PlaceWheels(body, dt, wobble, moving);
    SpinBody(body);
    TranslateLocal(body, ModelOffset());
    FillNodeMatrices(body, displayed, wobble, moving);
    if (model) model->SetOrientation(nodeMatrices.data(), int32_t(nodeMatrices.size()), velocity, angular);
    SwitchBoostLight();
}

void krNewCar::PlaceWheels(const krMatrix34& body, float dt, float wobble, float moving)
{
    const krMatrix33 rotation = body.GetRotation();
    for (size_t i = 0; i < wheels.size(); ++i)
    {
        krCarWheel& wheel = wheels[i];
        const krWheelSettings& ws = settings->Wheels[i];
        const krVertex mount = ws.Position + ModelOffset();
        wheel.ray->Set(body.TransformPoint(mount), rotation * krVertex{0.0f, -1.0f, 0.0f, 0.0f});
        if (wheel.body->IsEnabled())
        {
            // A wheel that came off flies for its life time, then rests.
            wheel.lifeTime -= dt;
            if (wheel.lifeTime < 0.0f)
            {
                wheel.body->Disable();
                wheel.sphere->Disable();
            }
            continue;
        }
        krMatrix34 m = body;
        SetTranslation(m, body.TransformPoint({mount.x, mount.y - wheel.compression, mount.z, 0.0f}));
        TurnLocal(m, krVertex::UnitY, aids.steerValue * SteerLock(ws, moving));
        TurnLocal(m, krVertex::UnitX, wheel.spin);
        Wobble(m, wobble);
        wheel.sphere->SetTransform(m);
    }
}

void krNewCar::SpinBody(krMatrix34& body)
{
    if (!(aids.bodySpinAmount > 0.0f)) return;
    const krVertex& low = settings->SpinAxisMin;
    const krVertex& high = settings->SpinAxisMax;
    krVertex axis;
    axis.x = RandomFloat(low.x, high.x);
    axis.y = RandomFloat(low.y, high.y);
    axis.z = RandomFloat(low.z, high.z);
    const float lengthSquared = axis.LengthSquared();
    // No axis to turn about: the body is drawn unturned.
    if (!(lengthSquared > 0.0f)) return;
    axis = Scaled(axis, krFastInverseSqrt(lengthSquared));
    const float half = std::numbers::pi_v<float> * aids.bodySpinAmount;
    const float s = std::sin(half);
    const krQuaternion q{axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
    body = krMatrix34::FromRotation(body.GetRotation() * q.ToMatrix(), body.GetTranslation());
}

void krNewCar::FillNodeMatrices(const krMatrix34& body, const krMatrix34& displayed, float wobble,
                                float moving)
{
    const std::vector<krFakeWheelSettings>& fakes = settings->FakeWheels;
    const size_t first = 2;
    const size_t firstFake = first + wheels.size();
    const size_t firstPart = firstFake + fakes.size();
    nodeMatrices.resize(firstPart + damageObjects.size(), displayed);
    krMatrix34 shown = displayed;
    TranslateLocal(shown, ModelOffset());
    nodeMatrices[0] = shown;
    nodeMatrices[1] = body;
    for (size_t i = 0; i < wheels.size(); ++i)
        nodeMatrices[first + i] = wheels[i].sphere->GetTransform();
    for (size_t k = 0; k < fakes.size(); ++k)
    {
        const krFakeWheelSettings& fake = fakes[k];
        krMatrix34 m = body;
        // A fake wheel that follows no wheel keeps its own place on the body.
        const bool follows = fake.Ref >= 0 && size_t(fake.Ref) < wheels.size();
        if (!follows)
        {
            SetTranslation(m, shown.TransformPoint(fake.Position));
            nodeMatrices[firstFake + k] = m;
            continue;
        }
        const size_t r = size_t(fake.Ref);
        const krWheelSettings& ws = settings->Wheels[r];
        krVertex p = fake.WheelPos ? ws.Position : fake.Position;
        p.y -= wheels[r].compression;
        SetTranslation(m, shown.TransformPoint(p));
        if (fake.SteerRotation) TurnLocal(m, krVertex::UnitY, aids.steerValue * SteerLock(ws, moving));
        if (fake.WheelRotation) TurnLocal(m, krVertex::UnitX, wheels[r].spin);
        Wobble(m, wobble);
        nodeMatrices[firstFake + k] = m;
    }
    for (size_t p = 0; p < damageObjects.size(); ++p)
        nodeMatrices[firstPart + p] = DamageObjectNode(p, shown);
}

void krNewCar::SwitchBoostLight()
{
    const bool boosting = IsBoosting();
    SetEffectVarSlot(krCarVarBoostLight, boosting ? 1.0f : 0.0f);
    for (krSubMesh* node : boostNodes)
        node->hidden = !boosting;
}

void krNewCar::OnPreRender(const krRenderPhaseData&)
{
    // A ghost blinks: three frames of six it is not placed anew.
    if (IsGhostBlinkHidden()) return;
    krStepData still{0.0f, std::numeric_limits<float>::infinity(), 1};
    krSendMessage<krPostUpdate>(*this, still);
}

void krNewCar::UpdateSweepBox(float dt)
{
    const krVertex axis = chassisBody.GetRotation().GetColumn(2);
    const float s = Dot(chassisBody.GetLinearVelocity(), axis) * 0.5f * dt;
    const krVertex& half = settings->ChassisHalfExtents;
    float height = half.y - 2.0f;
    if (!(height >= kFlattestSweepHalf))
    {
        if (!toldFlatChassis_)
            krConsoleHub::Printf("^1%ls: chassis half height %f is below 2; its sweep box keeps %f",
                                 settings->Name, double(half.y), double(kFlattestSweepHalf));
        toldFlatChassis_ = true;
        height = kFlattestSweepHalf;
    }
    chassisBox.SetHalfExtents({half.x, height, std::fabs(s) + half.z, 0.0f});
    const float c = Game().GetSettings().Get(u"COM").GetFloat(1.0f);
    const krVertex& offset = ModelOffset();
    chassisBox.SetOffset({offset.x, offset.y + 2.0f * c, offset.z - s * c, 0.0f});
}

void krNewCar::SendState()
{
    const krReplication& replication = Game().Replication();
    if (!replication.Reaches(krAudience::Clients)) return;
    krCarState state;
    state.Position = chassisBody.GetPosition();
    state.Orientation = chassisBody.GetQuaternion();
    state.LinearVelocity = chassisBody.GetLinearVelocity();
    state.AngularVelocity = chassisBody.GetAngularVelocity();
    // The check every other machine applies to the state: one it would drop is
    // not sent, and said here alone. The flag of a respawn waits for the next.
    krQuaternion unit = state.Orientation;
    if (const char* fault =
            FaultOfBodyState(world, state.Position, unit, state.LinearVelocity, state.AngularVelocity))
    {
        ReportDroppedRecord(world, "Car state", GetEntityId(), fault);
        return;
    }
    state.Health = condition.health;
    state.BoostAmount = aids.boostAmount;
    state.Respawned = condition.respawned;
    condition.respawned = 0;
    replication.Send<krCarData, krCarStateCodec>(GetEntityId(), state, krAudience::Clients,
                                                 krReliability::Unreliable);
}
