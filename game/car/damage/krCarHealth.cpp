// The car's health from outside its damage: healing by a fraction of its
// maximum, the krRespawnCar that carries it, and the player's gearing.
#include "engine/core/base/krMessageNameRegistry.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/net/krSteamLayer.h"
#include "game/base/krGameSession.h"
#include "game/car/krNewCar.h"

#include <algorithm>
#include <optional>
#include <span>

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
    krGameSession& game = Game();
    if (game.IsSteamSession() && !game.OwnsGame())
    {
        const auto bytes = EncodeRespawnCar(amount);
        BroadcastP2PPacket(GetEntityId(), krRespawnCar::ClassId, bytes);
        return;
    }
    // A direct session's client leaves healing to its server.
    if (game.IsClient() && !game.IsSteamSession()) return;
    krSendMessage<krRespawnCar>(*this, amount);
}

void krNewCar::OnRespawnCar(float* amount, int32_t size, int32_t connection1, int32_t connection2)
{
    float value = *amount;
    if (connection1 != 0 || connection2 != 0)
    {
        // Only the machine that simulates the cars heals them for a peer.
        if (!Game().IsServer()) return;
        const std::optional<float> decoded =
            DecodeRespawnCar(std::span(reinterpret_cast<const uint8_t*>(amount), size_t(size)));
        if (!decoded)
        {
            krConsoleHub::Printf("^1krRespawnCar for %ls refused: not a finite amount of 0 or more",
                                 settings->Name);
            return;
        }
        value = *decoded;
    }
    condition.health = std::min(condition.health + value, settings->HP);
}

void krNewCar::ApplyPlayerGearing()
{
    if (crew.playerSlotRecord[1] != 1) return;
    // Bound again, the car keeps one step of gearing.
    if (baseDiffRatio == 0.0f) baseDiffRatio = settings->DiffRatio;
    settings->DiffRatio = baseDiffRatio * kPlayerGearing;
}
