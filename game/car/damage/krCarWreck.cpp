// Messages that change the car from outside its own update: the wreck, which
// takes its loose pieces and wheels, locks its brakes and throws the people out
// near a player's camera; and the short hit reactions of action objects.
#include "engine/core/math/krRandom.h"
#include "game/base/krGameMission.h"
#include "game/base/records/krGameOptions.h"
#include "game/car/crew/krCarOccupant.h"
#include "game/car/krNewCar.h"
#include "game/car/looks/krCarEffects.h"
#include "game/car/state/net/krCarPeerCodecs.h"

#include <numbers>

namespace
{
// The wreck takes three tenths of the maximum health.
constexpr float kWreckDamageTenths = 3.0f;
constexpr uint32_t kPartWentOff = 2;
constexpr uint32_t kPartCameLoose = 1;
// A whole turn, as the random steering's phase spans it.
constexpr float kFullTurn = 6.2831855f;
} // namespace

void krNewCar::OnDestroyCar(const krCarDestroyRecord& flags, const krSender& sender)
{
    if (!TakesHostRecord(Game(), GetEntityId(), u"krDestroyCar", sender)) return;
    if (condition.health == 0.0f || condition.invulnerable || condition.destroyed) return;
    CallScriptEvent("HUD_CarCrash");
    CallScriptEvent("HUD_SpeedCrashed");
    const bool speedGame = GameType() == krGameTypeSpeed;
    for (size_t i = 0; i < damageObjects.size(); ++i)
    {
        krDamageObjectState& part = damageObjects[i];
        if (part.IsHanging())
        {
            part.Destroy(*this, i);
            part.stepMarker = kPartWentOff;
        }
        else if (part.IsIntact())
        {
            part.Break(*this, i);
            if (speedGame && part.IsHanging()) part.Destroy(*this, i);
            part.stepMarker = kPartCameLoose;
        }
    }
    // The wreck's own damage comes before the car counts as wrecked, whose
    // rules would ignore it.
    DamageSelf(kWreckDamageTenths * settings->HP / 10.0f);
    condition.destroyed = flags.Destroyed;
    condition.wreck = flags.Wreck;
    condition.dead = flags.Dead;
    LoseWheels();
    AttachCarEffect(*this, krString(u"Fx\\BigCrash.xml"));
    ThrowOutOccupantsNearCamera();
    ResetDriverStatus();
}

void krNewCar::OnActionMessage(const krActionMessageData& action)
{
    const int32_t type = int32_t(action.type);
    const krCarActionEffect* effects = nullptr;
    switch (type)
    {
    case int32_t(krActionType::Spin360):
        if (aids.bodySpinTarget > 0.0f) return;
        aids.bodySpinTarget = 1.0f;
        aids.bodySpinAmount = aids.bodySpinAmount > 0.0f ? aids.bodySpinAmount + 1.0f : 1.0f;
        effects = &settings->SpinEffects;
        break;
    case int32_t(krActionType::Delay):
        if (aids.delayTime > 0.0f) return;
        aids.delayTime = 1.0f;
        effects = &settings->DelayEffects;
        break;
    case int32_t(krActionType::ForceSteer):
        if (aids.steerBlockTime > 0.0f) return;
        aids.steerBlockTime = 1.0f;
        aids.steerBlockValue = RandomInt() % 2 != 0 ? 1.0f : -1.0f;
        effects = &settings->SteerBlockEffects;
        break;
    case int32_t(krActionType::Hit):
        if (actionTime > 0.0f) return;
        actionTime = settings->HitTime;
        effects = &settings->HitEffects;
        break;
    case int32_t(krActionType::RandomSteer):
        if (aids.spinTime > 0.0f) return;
        aids.spinTime = 1.0f;
        aids.spinPhase = RandomFloat(0.0f, 1.0f) * kFullTurn;
        effects = &settings->RandomSteerEffects;
        break;
    default:
        return;
    }
    StartCarEffects(*this, effects->AttachedEffect, effects->Effect);
    if (type == int32_t(krActionType::Hit))
        if (auto* driver = dynamic_cast<krCarOccupant*>(crew.seats[0])) driver->PlayHitReaction();
}
