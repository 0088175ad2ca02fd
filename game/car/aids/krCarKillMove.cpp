// The kill move, the reward of a full bonus meter: for a second and a half the
// car wrecks every car it touches and is not pushed back by them, then it
// stays protected as long again. A single-player game slows down meanwhile.
//
// The contact rules run in the collision pass, perhaps on a collision worker:
// they change only the contact record there, and the hit itself (messages,
// script events, the effect) goes to the world's main-thread queue.
#include "engine/physics/world/krPhysicsWorld.h"
#include "engine/runtime/krEngine.h"
#include "game/base/krGameSession.h"
#include "game/base/messages/krDamageMessages.h"
#include "game/car/krCarLookup.h"
#include "game/car/krNewCar.h"
#include "game/car/looks/krCarEffects.h"

#include <algorithm>

namespace
{
constexpr float kStrikeStart = -1.5f;
// From here on the car is neither protected nor striking.
constexpr float kKillMoveOver = 1.5f;
constexpr float kSlowMotion = 0.5f;
constexpr float kKillDamage = 5000.0f;
// Damage dealt refills the boost at this rate.
constexpr float kDamagePerBoost = 125.0f;
} // namespace

void krNewCar::StartKillMove()
{
    killMoveTime = kStrikeStart;
    CallScriptEvent("HUD_KillMoveStart");
    if (Game().IsSinglePlayer()) Game().GetEngine().SetTimeFactor(kSlowMotion);
    AttachCarEffect(*this, krString(u"Fx\\KillMovePerform.xml"));
}

void krNewCar::KillMoveContact(krContact& contact)
{
    // The other body takes the whole push.
    if (contact.otherBody && killMoveTime < kKillMoveOver) contact.body = nullptr;
    if (!(killMoveTime < 0.0f)) return;
    auto* victim = AsNewCar(contact.otherReceiver);
    if (!victim || !world) return;
    world->RunOnMainThread([this, victim] { KillHit(*victim); });
}

void krNewCar::KillHit(krNewCar& victim)
{
    victim.condition.destroyRequested = 1;
    CallScriptEvent("KillMoveKill");
    krDamageMessageData damage;
    damage.source = GetEntityId();
    damage.amount = kKillDamage;
    damage.kind = 1;
    krSendMessage<krDamageMessage>(victim, damage);
    AttachCarEffect(victim, krString(u"Fx\\KillMove_Crash.xml"));
    // What the victim's damage rules left of the amount.
    CallScriptEventNumber("HUD_DamageCar", damage.amount);
    aids.boostAmount = std::min(aids.boostAmount + damage.amount / kDamagePerBoost, 1.0f);
    aids.boostGainPulse = 1.0f;
    condition.damageDealt += damage.healthFraction;
}
