// The car's health from outside its damage: healing by a fraction of its
// maximum, the krRespawnCar that carries it, and the player's gearing.
#include "engine/core/base/krMessageNameRegistry.h"
#include "engine/core/console/krConsoleHub.h"
#include "game/base/krGameSession.h"
#include "game/car/krNewCar.h"
#include "game/car/state/net/krCarPeerCodecs.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kPlayerGearing = 1.1f;
} // namespace

void krNewCar::GiveHealth(float fraction)
{
    // A wrecked car heals no more, whatever its health fell to.
    if (condition.health <= 0.0f || condition.destroyed) return;
    condition.healthGainTimer = 1.0f;
    EnterMessageNameOnce<krRespawnCar>();
    float amount = fraction * settings->HP;
    // A lobby's client asks its host; a direct session's client leaves
    // healing to its server.
    const krReplication& replication = Game().Replication();
    if (replication.Reaches(krAudience::Authority, krOver::LobbyOnly))
    {
        replication.Send(GetEntityId(), krRespawnCar::ClassId, EncodeRespawnCar(amount),
                         krAudience::Authority, krReliability::Reliable, krOver::LobbyOnly);
        return;
    }
    if (replication.Reaches(krAudience::Authority, krOver::DirectOnly)) return;
    krSendMessage<krRespawnCar>(*this, amount);
}

void krNewCar::OnRespawnCar(float amount, const krSender& sender)
{
    if (sender.IsRemote())
    {
        // Only the machine that simulates the cars heals them for a peer.
        if (!Game().IsServer()) return;
        if (!std::isfinite(amount) || amount < 0.0f)
        {
            krConsoleHub::Printf("^1krRespawnCar for %ls refused: not a finite amount of 0 or more",
                                 settings->Name);
            return;
        }
    }
    condition.health = std::min(condition.health + amount, settings->HP);
}

void krNewCar::ApplyPlayerGearing()
{
    if (crew.playerSlotRecord[1] != 1) return;
    // Bound again, the car keeps one step of gearing.
    if (baseDiffRatio == 0.0f) baseDiffRatio = settings->DiffRatio;
    settings->DiffRatio = baseDiffRatio * kPlayerGearing;
}
