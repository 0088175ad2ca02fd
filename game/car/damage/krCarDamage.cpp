// The car's damage: contact forces that the physics step reports become
// damage to the car and to what it hit, and damage messages, filtered and
// scaled by the game's rules, take the car's health.
#include "engine/core/console/krConsoleHub.h"
#include "engine/core/math/krRandom.h"
#include "engine/devices/audio/krSound.h"
#include "engine/devices/input/krInput.h"
#include "engine/physics/world/krGeometry.h"
#include "engine/physics/world/krJoint.h"
#include "engine/runtime/krEngine.h"
#include "game/base/krGameMission.h"
#include "game/base/krGameSession.h"
#include "game/base/records/krGameOptions.h"
#include "game/car/crew/krCarOccupant.h"
#include "game/car/krNewCar.h"
#include "game/car/math/krCarMath.h"
#include "game/forcefields/krForceField.h"

#include <algorithm>
#include <cmath>

namespace
{
// Scales a contact force on the chassis box, turned into the chassis frame, into what it adds to
// impactOffset.
constexpr float kImpactScale = 1e-7f;
// With kRumbleThreshold: pads rumble when step size times this times the car's force exceeds 2,
// e.g. at a step of 0.01 a force above 4,000,000.
constexpr float kRumbleScale = 5e-5f;
constexpr float kRumbleThreshold = 2.0f;
constexpr float kRumbleStrength = 0.8f;
// Set on rumbleCooldown after a rumble; another rumble needs the cooldown above zero.
constexpr float kRumblePause = -0.5f;
// Self damage is this times step size times the car's own contact force.
constexpr float kSelfDamageScale = 0.0003f;
constexpr float kDealtDamageScale = 0.00025f;
// The own-to-other speed ratio is clamped to 1/32 to 8.
constexpr float kLeastSpeedRatio = 0.03125f;
constexpr float kMostSpeedRatio = 8.0f;
constexpr float kKillMoveDamage = 5.0f;
// The kill move runs while its clock is below this.
constexpr float kKillMoveRunning = 1.5f;
// 500 points of dealt damage fill the boost from 0 to 1.
constexpr float kBoostPerDamage = 1.0f / 500.0f;
// Categories whose geometry takes no damage from a car: damage objects and
// wheel rays.
constexpr uint32_t kUndamagedCategories = 0x80000 | 0x40000;
// Damage below this share of the maximum health is no damage.
constexpr float kLeastDamageShare = 1.0f / 400.0f;
// Caps unforced damage after the division by 3, so any sent amount above 600 does the same.
constexpr float kMostUnforcedDamage = 200.0f;
constexpr float kAiDamageShare = 0.25f;
constexpr float kSpeedGameHealthFloor = 1.0f;

// Monster trucks count here; OnDamage's AI test names only battle and big battle.
bool IsBattleGame(int32_t type)
{
    return type == krGameTypeBigbattle || type == krGameTypeBattle || type == krGameTypeMonsterTrucks;
}

// Without game options damage is unscaled.
float DamageMultiplier(const krGameMission& mission)
{
    const krGameOptions* options = mission.GetGameOptions();
    return options ? options->damageMultiplier : 1.0f;
}

// Example: 10 is above 8 and not above 32, so tier 3; 2 or less is tier 0.
int32_t CrashSoundTier(float amount)
{
    if (amount > 64.0f) return 5;
    if (amount > 32.0f) return 4;
    if (amount > 8.0f) return 3;
    if (amount > 4.0f) return 2;
    if (amount > 2.0f) return 1;
    return 0;
}

// One side of a contact joint: its geometry, the force on it and its velocity.
struct ForceSide
{
    krGeometry* geometry = nullptr;
    krVertex force;
    krVertex velocity;
};
} // namespace

void krNewCar::DamageSelf(float amount)
{
    krDamageMessageData damage;
    damage.source = GetEntityId();
    damage.amount = amount;
    damage.kind = 1;
    krSendMessage<krDamageMessage>(*this, damage);
}

// Each side of the contact is sorted into the car's own or the other. Wheel-ray contacts and
// contacts without an own geometry stop after the impact offset and rumble. Others stress damage
// objects, may damage this car and, with a receiver, damage the target.
void krNewCar::OnPhysicsForce(const krPhysicsForceData& report)
{
    const krJoint& joint = *report.joint;
    const float h = report.stepSize;
    ForceSide own;
    ForceSide other;
    bool firstOwn = false;
    bool secondOwn = false;
    // Forces on one side add up, while its geometry and velocity are those of the last geometry
    // sorted there.
    const auto classify = [this](krGeometry* geometry, const krVertex& force, const krVertex& velocity,
                                 ForceSide& ownSide, ForceSide& otherSide)
    {
        const bool mine = geometry && geometry->GetReceiver(0) == this;
        ForceSide& side = mine ? ownSide : otherSide;
        side.geometry = geometry;
        side.force = side.force + force;
        side.velocity = velocity;
        return mine;
    };
    firstOwn = classify(joint.geometry1, report.force1, report.velocity1, own, other);
    secondOwn = classify(joint.geometry2, report.force2, report.velocity2, own, other);
    // Both geometries are the car's: the forces are halved and the other side takes the car's
    // geometry, so the car is its own target.
    if (firstOwn && secondOwn)
    {
        own.force = Scaled(own.force, 0.5f);
        other.force = Scaled(other.force, 0.5f);
        other.geometry = own.geometry;
    }

    if (own.geometry == &chassisBox)
        impactOffset = impactOffset + Scaled(IntoFrame(chassisBody.GetRotation(), own.force), kImpactScale);

    const float ownForce = own.force.Length();
    if (h * kRumbleScale * ownForce > kRumbleThreshold && rumbleCooldown > 0.0f)
    {
        RumblePads();
        rumbleCooldown = kRumblePause;
    }

    // Contacts of a wheel's ray do no damage.
    for (const krCarWheel& wheel : wheels)
        if (wheel.ray && (own.geometry == wheel.ray.get() || other.geometry == wheel.ray.get())) return;
    if (!own.geometry) return;

    // These are the first and second joint forces as reported, whichever side is the car's.
    StressDamageObject(own.geometry, other.geometry, report.force1.Length(), report.force2.Length());

    krMessageReceiver* target = other.geometry ? other.geometry->GetReceiver(0) : nullptr;
    const bool targetIsCar = target && target->IsKindOf(krNewCar::ClassId);
    // A contact with no receiver, such as the world, also damages the car; cars and force fields
    // do not.
    if (!targetIsCar && !(target && target->GetClassId() == krForceField::ClassId))
        DamageSelf(kSelfDamageScale * h * ownForce);
    // Geometries in the undamaged categories take no damage.
    if (!target || (other.geometry->GetCategoryBits() & kUndamagedCategories) != 0) return;

    const float ownSpeed = own.velocity.Length();
    const float otherSpeed = other.velocity.Length();
    // Both standing: neither hit the other harder.
    float ratio = 1.0f;
    // Example: own 20 and other 5 give 4; own 1 and other 100 give 0.01, raised to 1/32; a still
    // other and a moving car give 8.
    if (otherSpeed > 0.0f)
        ratio = std::clamp(ownSpeed / otherSpeed, kLeastSpeedRatio, kMostSpeedRatio);
    else if (ownSpeed > 0.0f)
        ratio = kMostSpeedRatio;
    // Equal speeds double the damage.
    float multiplier = 2.0f * ratio;
    if (killMoveTime < kKillMoveRunning) multiplier *= kKillMoveDamage;
    const int32_t gameType = GameType();
    float amount = kDealtDamageScale * h * other.force.Length() * multiplier;
    // AI cars deal half in battle games.
    if (IsBattleGame(gameType) && inputs.aiHandling) amount *= 0.5f;

    krDamageMessageData damage;
    damage.source = GetEntityId();
    damage.amount = amount;
    damage.kind = 1;
    krSendMessage<krDamageMessage>(*target, damage);
    if (targetIsCar)
    {
        auto& hit = static_cast<krNewCar&>(*target);
        // An AI car further along the race marks the car it hit as bumped.
        if (inputs.aiHandling && race.raceProgress > hit.Race().RaceProgress()) hit.bumpTime = 1.0f;
        // damage.amount is read after sending, so it is whatever the receiver left in the record.
        CallScriptEventNumber("HUD_DamageCar", damage.amount);
        if (!IsBattleGame(gameType))
        {
            // Example: 100 dealt adds 0.2 boost, capped at 1.
            aids.boostAmount = std::min(aids.boostAmount + damage.amount * kBoostPerDamage, 1.0f);
            aids.boostGainPulse = 1.0f;
        }
    }
    // healthFraction is not set here; it is what the receiver wrote into the record.
    condition.damageDealt += damage.healthFraction;
}

// The driver's pad and three shared pads; -1 is no pad, and occupants thrown out feel nothing.
void krNewCar::RumblePads()
{
    krInput* input = Game().GetEngine().GetInput();
    const int32_t pads[4] = {crew.playerIndex, crew.playerIndices[0], crew.playerIndices[1],
                             crew.playerIndices[2]};
    for (int32_t seat = 0; seat < 4; ++seat)
        if (pads[seat] != -1 && !LaunchedOccupant(seat) && input) input->Vibrate(pads[seat], kRumbleStrength);
}

// Only the first damage object whose geometry is on either side is looked at; the own side takes
// the first force, the other the second.
void krNewCar::StressDamageObject(const krGeometry* ownGeometry, const krGeometry* otherGeometry,
                                  float firstForce, float secondForce)
{
    for (size_t i = 0; i < damageObjects.size(); ++i)
    {
        krDamageObjectState& part = damageObjects[i];
        if (!part.geometry) continue;
        float force = 0.0f;
        if (part.geometry.get() == ownGeometry)
            force = firstForce;
        else if (part.geometry.get() == otherGeometry)
            force = secondForce;
        else
            continue;
        const krDamageObjectSettings& s = settings->DamageObjects[i];
        // An object still on the car that the hit would break off is left to the
        // health rules; a hanging one hit this hard comes off next step.
        if (part.IsFlying() || (!part.IsHanging() && force > s.BreakForce)) return;
        // UpdateDamageObjects destroys a hanging part once jointLoad reaches TorqueLimit.
        if (force > s.DestroyForce) part.jointLoad = s.TorqueLimit;
        return;
    }
}

void krNewCar::OnDamage(krDamageMessageData& damage)
{
    // Zeroed so that the sender reads no damage done.
    if (!std::isfinite(damage.amount) || damage.amount < 0.0f)
    {
        krConsoleHub::Printf("^1Car %d: damage %f from %d ignored", GetEntityId(), double(damage.amount),
                             damage.source);
        damage.amount = 0.0f;
        return;
    }
    const bool forced = damage.unconditional != 0;
    // Forced damage still reaches a destroyed car, but never one at zero health or invulnerable.
    if (condition.health == 0.0f || condition.invulnerable || (!forced && condition.destroyed))
    {
        damage.amount = 0.0f;
        return;
    }
    const float maximum = settings->HP;
    // Small damage and collisions during a kill move leave the record as sent.
    if (damage.amount < maximum * kLeastDamageShare) return;
    if (killMoveTime < kKillMoveRunning && !forced) return;

    PlayCrashSound(damage.amount);
    // Example: 900 unforced gives 300, capped to 200; with health 150 the record gets 450 back and
    // health drops to 0, or to the floor of 1.
    float d = damage.amount / 3.0f;
    if (!forced) d = std::min(d, kMostUnforcedDamage);
    const int32_t gameType = GameType();
    // Unlike IsBattleGame, monster trucks get the AI quarter here.
    if (gameType != krGameTypeBattle && gameType != krGameTypeBigbattle && inputs.aiHandling)
        d *= kAiDamageShare;
    d *= DamageMultiplier(Game());
    // A maximum of 0 would divide by zero.
    damage.healthFraction = maximum > 0.0f ? d / maximum : 0.0f;
    damage.amount = std::min(d, condition.health) * 3.0f;
    // A client's car reaches 0 only through the authority's state.
    const bool keepAlive = gameType == krGameTypeSpeed || Game().IsClient();
    condition.health = std::max(condition.health - d, keepAlive ? kSpeedGameHealthFloor : 0.0f);
    CallScriptEventTwoNumbers("HUD_Damaged", d, condition.health);
}

void krNewCar::PlayCrashSound(float amount)
{
    const size_t tier = size_t(CrashSoundTier(amount));
    if (tier >= sounds.crashSounds.size() || sounds.crashSounds[tier].empty()) return;
    const std::vector<krSound*>& tierSounds = sounds.crashSounds[tier];
    // The index always falls within the tier's sounds; a sound already playing leaves the crash
    // silent.
    krSound* sound = tierSounds[size_t(RandomInt()) % tierSounds.size()];
    if (!sound || sound->IsPlaying()) return;
    sound->SetPosition(chassisBody.GetPosition(), chassisBody.GetLinearVelocity());
    sound->Play(0);
}
