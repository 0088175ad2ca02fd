// The car's answers to the collision pass: which pairs may collide, and how
// each contact behaves. A wheel ray keeps only its nearest ground contact in the
// pass and makes it the tyre (suspension, grip, slip) when it is offered again
// before the step; chassis contacts get the settings' friction and softness,
// dent the body and break destroyable objects.
//
// With threaded collision these run on the collision workers, the contact
// handlers one at a time under the world's contact lock: they change only the
// car and the record, and hand messages, script calls and effects to the
// world's main-thread queue.
#include "engine/app/lua/krLuaHost.h"
#include "engine/physics/world/krBody.h"
#include "engine/physics/world/krGeometry.h"
#include "engine/physics/world/krPhysicsWorld.h"
#include "game/base/krGameMission.h"
#include "game/base/krGamePlayers.h"
#include "game/base/messages/krDamageMessages.h"
#include "game/base/records/krCollisionCategories.h"
#include "game/base/records/krGameOptions.h"
#include "game/camera/krEntityCamera.h"
#include "game/car/krCarLookup.h"
#include "game/car/krNewCar.h"
#include "game/car/math/krCarMath.h"
#include "game/fx/core/krEffectSystem.h"
#include "game/world/objects/krDestroyableObject.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// The categories of other entities that a car with ghostTime above zero passes through.
constexpr uint32_t kGhostPassesMask = krCollisionCategory::kTram | krCollisionCategory::kBody |
                                      krCollisionCategory::kCar | krCollisionCategory::kWheelRay |
                                      krCollisionCategory::kDamagePart;
// Near cos 45°, so a normal component above it lies within about 45° of the axis it is measured
// on.
constexpr float kSteepNormal = 0.707f;
constexpr float kDentSpeed = 50.0f;
constexpr float kDestroyDamage = 100000.0f;
// Both are squares for squared comparisons: 250000 is a reach of 500 and 2500 a speed of 50.
constexpr float kEffectReachSquared = 250000.0f;
constexpr float kEffectSpeedSquared = 2500.0f;
const krVertex kBackward{0.0f, 0.0f, -1.0f, 0.0f};

void MoveToward(krVertex& point, const krVertex& target, float t)
{
    // t is clamped to 0..1; t = 0.7 moves the point 70% of the way to the target.
    point = point + Scaled(target - point, std::clamp(t, 0.0f, 1.0f));
}

// Only ever raised, from any collision worker.
void RaiseAtLeast(std::atomic<float>& value, float least)
{
    // compare_exchange_weak reloads seen on failure, so the loop ends once the value is already at
    // least least or the store succeeds; a spurious failure only retries.
    float seen = value.load(std::memory_order_relaxed);
    while (seen < least && !value.compare_exchange_weak(seen, least, std::memory_order_relaxed))
    {
    }
}

// Game types in which a hit's point stays where the physics found it.
bool KeepsContactPoint(int32_t gameType)
{
    return gameType == krGameTypeBigbattle || gameType == krGameTypeBattle ||
           gameType == krGameTypeMonsterTrucks;
}

// The destroying damage to what the car touched, and the car's reward for a
// destroyable it breaks. True when the touched geometry is gone.
bool DeliverDestroyDamage(krNewCar& car, krMessageReceiver& target, krGeometry& geometry,
                          krDamageMessageData& damage)
{
    // The damage is delivered synchronously; a receiver that disables the geometry makes it count
    // as gone.
    krSendMessage<krDamageMessage>(target, damage);
    const bool geometryGone = !geometry.IsEnabled();
    // The reward needs the geometry gone, the damage marked destroyed and a krDestroyableObject
    // target.
    if (!geometryGone || !damage.destroyed) return geometryGone;
    auto* object = dynamic_cast<krDestroyableObject*>(&target);
    if (!object) return geometryGone;
    car.CallScriptEventNumber("HUD_DestroyObject", object->cost);
    car.RewardBrokenDestroyable();
    return geometryGone;
}
} // namespace

void krNewCar::OnCollisionCull(krCollisionCullData& cull)
{
    krGeometry* other = cull.otherGeometry;
    krMessageReceiver* otherReceiver = other->GetReceiver(0);
    // Two geometries of the same receiver never collide.
    if (cull.geometry->GetReceiver(0) == otherReceiver)
    {
        cull.collide = false;
        return;
    }
    // Pairs that involve damage objects are settled there and skip the ghost rule.
    if (CullDamageObjectPair(cull)) return;
    // While ghosting, a chassis overlapping another car keeps ghostTime at 0.1 or more, so the
    // ghost cannot end inside that car.
    if (condition.ghostTime.load(std::memory_order_relaxed) > 0.0f &&
        (other->GetCategoryBits() & kGhostPassesMask) && otherReceiver != this)
    {
        if (cull.geometry == &chassisBox && (other->GetCategoryBits() & krCollisionCategory::kCar))
            RaiseAtLeast(condition.ghostTime, 0.1f);
        cull.collide = false;
    }
}

void krNewCar::OnCollision(krCollisionData& collision)
{
    if (FilterDamageObjectCollision(collision)) return;
    // Marks that the chassis box met world geometry in this pass.
    if (collision.geometry == &chassisBox &&
        (collision.otherGeometry->GetCategoryBits() & krCollisionCategory::kWorld))
        partCollideFlag = 1;
}

void krNewCar::OnContact(krContact& contact)
{
    if (!contact.geometry || !contact.otherGeometry) return;
    const uint32_t otherBits = contact.otherGeometry->GetCategoryBits();
    // Only geometry whose bits are exactly kProbe, not merely including it, gets no joint.
    if (otherBits == krCollisionCategory::kProbe)
    {
        contact.createJoint = false;
        return;
    }
    // The normal in the chassis frame, where y is the car's up axis.
    const krVertex localNormal = IntoFrame(chassisBody.GetRotation(), contact.normal);
    // A wheel ray's contacts take the wheel path and skip every chassis rule below.
    for (size_t i = 0; i < wheels.size(); ++i)
        if (contact.geometry == wheels[i].ray.get())
        {
            OnWheelContact(contact, i, localNormal);
            return;
        }
    if (!contact.body) contact.body = &chassisBody;

    auto* otherCar = AsNewCar(contact.otherReceiver);
    // Outside battle, big battle and monster trucks, world contacts move 70% toward the body's
    // position by default, and a player car's contacts with an AI car move all the way with the
    // default 1.0.
    if (!KeepsContactPoint(GameType()))
    {
        if (otherBits & krCollisionCategory::kWorld)
            MoveToward(contact.position, contact.body->GetPosition(),
                       CarVariable(Game().GetSettings(), u"ContactLerp", 0.7f));
        else if (!inputs.aiHandling && (otherBits & krCollisionCategory::kCar) && otherCar &&
                 otherCar->Inputs().AiHandling())
            MoveToward(contact.position, contact.body->GetPosition(),
                       CarVariable(Game().GetSettings(), u"CarContactLerp", 1.0f));
    }
    SetChassisSurface(contact, localNormal);
    AddDent(contact);
    // A world contact whose geometry was removed at once by the damage gets no joint.
    if ((otherBits & krCollisionCategory::kWorld) && !DamageDestroyable(contact)) contact.createJoint = false;
    KillMoveContact(contact);
    // A kill move may have left the car's own body out.
    if (contact.body) PlaceCollisionEffect(contact);
    // Script calls cannot run on a collision worker, so a player's chassis hitting a tram queues
    // the script on the main thread.
    if (contact.geometry == &chassisBox && (otherBits & krCollisionCategory::kTram) &&
        Game().IsPlayerCar(GetEntityId()))
        world->RunOnMainThread(
            [game = &Game()]
            {
                if (krLuaHost* host = game->GetScriptHost())
                    host->RunUtf8(0, "Steam_SetAchievement('Trained')");
            });
}

void krNewCar::SetChassisSurface(krContact& contact, const krVertex& localNormal)
{
    const krCarSettings& s = *settings;
    // A normal within about 45° of the car's up axis gives the chassis no friction; otherwise AI
    // and player cars use their own friction settings.
    contact.mu =
        localNormal.y > kSteepNormal ? 0.0f : (inputs.aiHandling ? s.ContactFrictionAI : s.ContactFriction);
    NoteDamageObjectContact(contact);
    contact.softErp = s.ContactERP;
    // The stunt game type keeps whatever softCfm the contact already had.
    if (GameType() != krGameTypeStuntman) contact.softCfm = s.ContactCFM;
    // Contacts with another car replace every value set above; a geometry other than the chassis
    // box gets a tenth of the car-to-car CFM.
    if (!(contact.otherGeometry->GetCategoryBits() & krCollisionCategory::kCar)) return;
    contact.softCfm = s.CarCarContactCFM;
    contact.softErp = s.CarCarContactERP;
    contact.mu = s.CarCarContactFriction;
    if (contact.geometry != &chassisBox) contact.softCfm = s.CarCarContactCFM / 10.0f;
    contact.averageSoftCfm = 1;
    auto* otherCar = AsNewCar(contact.otherReceiver);
    // carContactTime is set to 0.5 only when the other car's own timer is negative.
    if (otherCar && otherCar->CarContactTime() < 0.0f) carContactTime = 0.5f;
}

void krNewCar::AddDent(const krContact& contact)
{
    krMatrix34 frame = chassisBody.GetTransform();
    TranslateLocal(frame, ModelOffset());
    const krMatrix33 rotation = frame.GetRotation();
    // The contact point in the model's frame: the chassis transform shifted by ModelOffset.
    const krVertex p = IntoFrame(rotation, contact.position - frame.GetTranslation());
    // The faster of the two bodies sets the hit speed, and only a hit above 50 dents.
    float hitSpeed = kKmhPerUnit * contact.body->GetLinearVelocity().Length();
    if (contact.otherBody)
        hitSpeed = std::max(hitSpeed, kKmhPerUnit * contact.otherBody->GetLinearVelocity().Length());
    if (!(hitSpeed > kDentSpeed)) return;
    // A hit speed of 80 gives 0.8 of DeformTotal; the clamp limits the factor to 0.5 to 1, so 200
    // gives the full DeformTotal.
    const float strength = std::clamp(hitSpeed / 100.0f, 0.5f, 1.0f) * settings->DeformTotal;
    // A dent within DeformSpacingSq of the point is only deepened along its own direction, and
    // only when the new strength exceeds its push; at most one dent changes per contact.
    for (int32_t i = 0; i < looks.deformCount; ++i)
    {
        krCarDent& dent = looks.dents[size_t(i)];
        const krVertex at{dent.position[0], dent.position[1], dent.position[2], 0.0f};
        if (!(DistanceSquared(p, at) < settings->DeformSpacingSq)) continue;
        const krVertex push{dent.push[0], dent.push[1], dent.push[2], 0.0f};
        if (strength > push.Length())
        {
            const krVertex deeper = Scaled(UnitOr(push, kBackward), strength);
            std::memcpy(dent.push, &deeper, sizeof(dent.push));
        }
        return;
    }
    // A new dent pushes along the contact normal in the car's frame; once deformCount reaches
    // kCarDentCount - 1, each new dent rewrites that last slot.
    krCarDent& dent = looks.dents[size_t(looks.deformCount)];
    std::memcpy(dent.position, &p, sizeof(dent.position));
    dent.rangeSquared = settings->DeformRangeSq;
    const krVertex push = Scaled(UnitOr(IntoFrame(rotation, contact.normal), kBackward), strength);
    std::memcpy(dent.push, &push, sizeof(dent.push));
    dent.inverseRangeSquared = 1.0f / dent.rangeSquared;
    looks.deformCount = std::min(looks.deformCount + 1, kCarDentCount - 1);
}

bool krNewCar::DamageDestroyable(krContact& contact)
{
    krMessageReceiver* target = contact.otherReceiver;
    krGeometry* geometry = contact.otherGeometry;
    // Plain level geometry without a receiver hears nothing and stays.
    if (!target) return true;
    krDamageMessageData damage;
    damage.source = GetEntityId();
    // kind 1 with 100000 damage is what the target receives for a car hit.
    damage.amount = kDestroyDamage;
    damage.kind = 1;
    damage.contact = contact;
    // Delivered at once, a geometry it removed takes the contact along. Every
    // wheel on the road comes here each step: no closure is made for it.
    if (!world->DefersStateChanges()) return !DeliverDestroyDamage(*this, *target, *geometry, damage);
    // The library's record lives only while the pass offers it; handled
    // later, the contact stays: the object's own contacts are one-sided.
    damage.contact.contact = nullptr;
    world->RunOnMainThread([this, target, geometry, damage]() mutable
                           { DeliverDestroyDamage(*this, *target, *geometry, damage); });
    return true;
}

void krNewCar::PlaceCollisionEffect(const krContact& contact)
{
    const krVertex position = chassisBody.GetPosition();
    // No effect unless the body moves faster than 50.
    if (!(contact.body->GetLinearVelocity().LengthSquared() > kEffectSpeedSquared)) return;
    krGamePlayers& game = Game();
    // The first player camera within 500 sets the effect level and moves the effect to the contact
    // point in the model's frame; the move runs on the main thread.
    for (int32_t slot = 0; slot < game.GetPlayerSlotCount(); ++slot)
    {
        const krEntityCamera* camera = game.GetPlayerCamera(slot);
        if (!camera || !(DistanceSquared(camera->position, position) < kEffectReachSquared)) continue;
        looks.collisionEffectLevel = 1.0f;
        krMatrix34 frame = chassisBody.GetTransform();
        TranslateLocal(frame, ModelOffset());
        const krVertex local = IntoFrame(frame.GetRotation(), contact.position - frame.GetTranslation());
        if (krEffectSystem* effect = collisionEffect)
            world->RunOnMainThread(
                [effect, local]
                { effect->SetTransform(krMatrix34::FromRotation(krMatrix33::Identity, local)); });
        return;
    }
}

void krNewCar::OnWheelContact(krContact& contact, size_t i, const krVertex& localNormal)
{
    krCarWheel& wheel = wheels[i];
    const krWheelSettings& wd = settings->Wheels[i];
    // Wheel contacts always act on the chassis body.
    contact.body = &chassisBody;
    if ((contact.otherGeometry->GetCategoryBits() & krCollisionCategory::kWorld) &&
        !DamageDestroyable(contact))
    {
        contact.createJoint = false;
        return;
    }
    // A wheel takes only ground below it, never a wall.
    if (std::fabs(localNormal.x) >= kSteepNormal || std::fabs(localNormal.z) >= kSteepNormal)
    {
        contact.createJoint = false;
        return;
    }
    // In the gathering pass the contact with the smallest depth is copied, only when its record
    // fits the wheel's buffer; no joint is made in this pass.
    if (!wheelContactPass)
    {
        const bool fits = contact.contact && contact.contactSize > 0 &&
                          size_t(contact.contactSize) <= wheel.contactData.size();
        if (fits && contact.depth < wheel.contactDepth)
        {
            wheel.contactDepth = contact.depth;
            wheel.contactTarget = contact.otherGeometry;
            std::memcpy(wheel.contactData.data(), contact.contact, size_t(contact.contactSize));
            wheel.contactSize = contact.contactSize;
        }
        contact.createJoint = false;
        return;
    }
    wheel.touched = 1;
    const float before = wheel.compression;
    // With radius 0.4, previous compression 0.1 and depth 0.45, compression becomes 0.05 and the
    // joint depth max(0.1 + 0.4 - 0.45, 0.1) = 0.1.
    wheel.compression = std::max(contact.depth - wd.Radius, 0.0f);
    contact.depth = std::max(before + wd.Radius - contact.depth, 0.1f);
    contact.softErp = wd.ERP;
    contact.softCfm = float(stepMultiplier) * wd.CFM;

    const krVertex velocity = chassisBody.GetLinearVelocity();
    const float moving = velocity.Length();
    // Reverse gear (-1) scales the steer by ReverseSteerMult.
    const float steerSign = inputs.controls.Gear != -1 ? 1.0f : settings->ReverseSteerMult;
    const float angle = SteerLock(wd, moving) * aids.steerValue * steerSign;
    const krMatrix33 turned =
        chassisBody.GetRotation() * QuaternionFromAxisAngle(krVertex::UnitY, angle).ToMatrix();
    // The forward axis of the chassis turned about its Y axis by the steer angle.
    const krVertex forward = turned.GetColumn(2);
    SetWheelSlip(contact, i, moving, forward);
    wheel.contactPosition = contact.position;
    wheel.contactNormal = contact.normal;
    wheel.contactFrictionDir = contact.frictionDirection;
    SetWheelSurface(contact, i, moving);
}

void krNewCar::SetWheelSlip(krContact& contact, size_t i, float moving, const krVertex& forward)
{
    const krWheelSettings& wd = settings->Wheels[i];
    const bool alternate = settings->AlternatePhysics;
    const krVertex velocity = chassisBody.GetLinearVelocity();
    // The gear times the cosine between velocity and wheel forward: positive picks roll friction,
    // otherwise side friction, gear 0 included.
    const float g = float(inputs.controls.Gear) * Dot(UnitOr(velocity, kBackward), forward);
    float m = g > 0.0f ? wd.RollFriction : wd.SideFriction;
    // Plain physics blends m toward m * SlipAccel by throttle (m 1, SlipAccel 0.5, throttle 0.5
    // gives 0.75); alternate physics starts at m * SlipAccel and blends back toward m only as
    // throttle plus steer exceeds 1.
    if (!alternate)
        m = m + (m * wd.SlipAccel - m) * std::clamp(aids.throttleValue, 0.0f, 1.0f);
    else
        m = m * wd.SlipAccel +
            (m - m * wd.SlipAccel) *
                std::clamp(aids.throttleValue - 1.0f + std::fabs(aids.steerValue), 0.0f, 1.0f);
    // Boosting multiplies by 1 + BoostFriction, then every wheel gets a further 1.1.
    m = m * (1.0f + (IsBoosting() ? 1.0f : 0.0f) * wd.BoostFriction);
    m = m * 1.1f;
    const krVertex across = UnitOr(Cross(contact.normal, Scaled(forward, -1.0f)), kBackward);
    // A double cross product gives the wheel's forward axis projected onto the contact plane, with
    // kBackward when it degenerates.
    contact.frictionDirection = UnitOr(Cross(across, contact.normal), kBackward);
    const float multiplier = float(stepMultiplier);
    // Roll friction grows to the brake force under braking; both directions scale with
    // stepMultiplier.
    contact.mu = std::max(wd.RollFriction, wd.BrakeForce * inputs.controls.Brake) * multiplier;
    contact.mu2 = m * multiplier;

    bool fastAi = false;
    // AI outside battle, big battle and offroad drives fast; outside night shift only when every
    // player's progress plus 1 is at most this car's progress.
    if (inputs.aiHandling)
    {
        const int32_t gameType = GameType();
        fastAi =
            gameType != krGameTypeBigbattle && gameType != krGameTypeBattle && gameType != krGameTypeOffroad;
        if (fastAi && gameType != krGameTypeNightshift)
        {
            playerWithinReach = 0;
            krGamePlayers& game = Game();
            for (int32_t slot = 0; slot < game.GetPlayerSlotCount(); ++slot)
            {
                auto* player = AsNewCar(game.GetPlayerCar(slot));
                if (player && player->Race().RaceProgress() + 1.0f > race.raceProgress) playerWithinReach = 1;
            }
            fastAi = !playerWithinReach;
        }
    }
    // Player slip follows speed, or absolute forward speed with alternate physics; nearby AI gets
    // 1.5 times the side friction and slip divided by 1.5, fast AI 10 times and slip divided by
    // 20.
    if (!inputs.aiHandling)
    {
        const float along = alternate ? std::fabs(Dot(velocity, forward)) : moving;
        contact.slip1 = along * wd.SlipRoll;
        contact.slip2 = along * wd.SlipSide;
    }
    else if (!fastAi)
    {
        contact.mu2 *= 1.5f;
        contact.slip1 = moving * wd.SlipRoll / 1.5f;
        contact.slip2 = moving * wd.SlipSide / 1.5f;
    }
    else
    {
        contact.mu2 *= 10.0f;
        contact.slip1 = moving * wd.SlipRoll / 20.0f;
        contact.slip2 = moving * wd.SlipSide / 20.0f;
    }

    // Side slip takes the largest of three blends of s2: by handbrake, by |steer|^OversteerPower
    // times throttle, and by driveForceExcess; with s2 0.1, SlipHandbrake 3 and full handbrake, a
    // is 0.3.
    const float s2 = contact.slip2;
    const float a = s2 + (s2 * wd.SlipHandbrake - s2) * std::clamp(aids.handbrakeValue, 0.0f, 1.0f);
    const float b =
        s2 + (s2 * wd.Oversteer - s2) *
                 std::clamp(std::pow(std::fabs(aids.steerValue), wd.OversteerPower) * aids.throttleValue,
                            0.0f, 1.0f);
    const float c = s2 + (s2 * wd.OverPower - s2) * std::clamp(driveForceExcess, 0.0f, 1.0f);
    float slip = a;
    if (b > slip) slip = b;
    if (c > slip) slip = c;
    contact.slip2 = slip;
}

void krNewCar::SetWheelSurface(krContact& contact, size_t i, float moving)
{
    const krCarWheel& wheel = wheels[i];
    // A world normal with |y| of 0.1 or less gets no grip at all, yet the speed bonus below is
    // still added to mu.
    if (std::fabs(contact.normal.y) > 0.1f)
    {
        contact.mu *= wheel.surfaceMu;
        contact.mu2 *= wheel.surfaceMu2;
    }
    else
    {
        contact.mu = 0.0f;
        contact.mu2 = 0.0f;
    }
    if (moving > wheel.surfaceBonusSpeed) contact.mu = contact.mu + wheel.surfaceBonus;
}
