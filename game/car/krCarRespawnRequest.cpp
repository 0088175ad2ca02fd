// A respawn asked for from outside the car's own rules (the wrong way, the
// script method, race drivers, action objects).
#include "game/base/krDamageMessages.h"
#include "game/base/krGameOptions.h"
#include "game/base/krRunningGame.h"
#include "game/car/krNewCar.h"

#include <algorithm>

namespace
{
// The countdown at which the next respawn check respawns the car.
constexpr float kRespawnNow = 5.0f;
// Damage no car survives.
constexpr float kDestroyingDamage = 1e13f;
} // namespace

void krNewCar::RequestRespawn()
{
    wrongWayTime = 0.0f;
    if (CurrentGameType() == krGameTypeStuntman)
    {
        // A stunt car is never put back: it destroys itself.
        krDamageMessageData damage;
        damage.source = GetEntityId();
        damage.amount = kDestroyingDamage;
        damage.kind = 1;
        krSendMessage<krDamageMessage>(*this, damage);
        return;
    }
    respawnCountdown = std::max(respawnCountdown, kRespawnNow);
}
