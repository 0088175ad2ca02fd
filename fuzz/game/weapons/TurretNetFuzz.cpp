// Packets from another machine, through the delivery gate, to the armed
// vehicle of a client (from its host) and of a host (from a connection), the
// turrets stepped after each: only a fire record of the exact size reaches a
// turret, and only on the client; no weapon hears a peer; nothing damages a
// turret, turns it beyond its range or reads past a payload.
#include "engine/net/krPeerDelivery.h"
#include "fuzz/game/weapons/TurretNetPeer.h"
#include "fuzz/support/FuzzCheck.h"
#include "game/base/wire/krTurretFireWire.h"
#include "tests/support/krConsoleTestSink.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RecordingSink console;
    krConsoleHub::Global()->AddSink(&console);
    RegisterMeshObjectKinds();
    {
        MemoryFileSystem files;
        TurretTestGame clientGame, hostGame;
        clientGame.client = true;
        hostGame.owns = hostGame.server = true;
        fuzz::TurretNetPeer client(files, clientGame), host(files, hostGame);
        size_t fireRecords = 0;
        for (size_t at = 0; at + 4 <= size;)
        {
            const bool toHost = (data[at] & 0x80) != 0;
            fuzz::TurretNetPeer& peer = toHost ? host : client;
            const std::vector<int32_t> targets = peer.Targets();
            const int32_t target = targets[(data[at] & 0x7F) % targets.size()];
            const int32_t messageId =
                fuzz::kTurretNetMessages[data[at + 1] % fuzz::kTurretNetMessages.size()];
            const size_t length = std::min<size_t>(size_t(data[at + 2] | data[at + 3] << 8), size - at - 4);
            const std::span<const uint8_t> payload(data + at + 4, length);
            at += 4 + length;
            const int32_t handled =
                toHost
                    ? DeliverFromPeer(*peer.scene, target, messageId, payload, krDeliveryClientToHost, 5, 0)
                    : DeliverFromPeer(*peer.scene, target, messageId, payload, krDeliveryHostToClient, 0, 0);
            if (handled)
            {
                FUZZ_CHECK(!toHost && messageId == krTurretFire::ClassId && length == kTurretFireWireSize);
                FUZZ_CHECK(target == peer.turrets[0]->GetEntityId() ||
                           target == peer.turrets[1]->GetEntityId());
                ++fireRecords;
            }
            for (krTurret* turret : peer.turrets)
            {
                krStepData step{1.0f / 60.0f, 60.0f, 1};
                krSendMessage<krFinalUpdate>(*turret, step);
            }
        }
        size_t orders = 0;
        for (const fuzz::TurretNetPeer* peer : {&client, &host})
            for (const krTurret* turret : peer->turrets)
            {
                const auto& weapon = *static_cast<const TurretTestWeapon*>(turret->GetWeapon());
                orders += weapon.orders.size();
                for (const int32_t pair : weapon.pairs)
                    FUZZ_CHECK(pair == 0);
                FUZZ_CHECK(turret->health == krTurret::kFullHealth && !turret->destroyed);
                FUZZ_CHECK(std::fabs(turret->yaw) <= 3.1415927f && std::fabs(turret->pitch) <= 3.1415927f);
            }
        FUZZ_CHECK(orders <= fireRecords);
        FUZZ_CHECK(host.vehicle.damages.empty() && client.vehicle.damages.empty());
    }
    krAdvancedMesh::EntityKinds().clear();
    krAdvancedMesh::HelperKinds().clear();
    krAdvancedMesh::DefaultLightKind() = nullptr;
    krConsoleHub::Global()->RemoveSink(&console);
    return 0;
}
