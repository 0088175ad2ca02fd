// Seeds of TurretNetFuzz: the shots a host replicates as its turrets send them
// (one each, and both in a row), each a byte short and long, one of NaN, and
// records the gate must stop: to a weapon, from a connection, damage, a
// geometry and a step.
#include "engine/net/krNetConnectionManager.h"
#include "engine/net/krNetScene.h"
#include "fuzz/game/weapons/TurretNetPeer.h"
#include "fuzz/support/SeedFolder.h"
#include "game/base/wire/krTurretFireWire.h"
#include "tests/support/krTestNetServer.h"

#include <string>

FUZZ_SEEDS_MAIN(argc, argv)
{
    const fuzz::SeedFolder seeds(argc, argv);
    RegisterMeshObjectKinds();
    MemoryFileSystem files;
    std::vector<uint8_t> shots;
    {
        // The host side of a real session: a test server with client 5 connected, so the turrets'
        // fire records are sent as reliable packets to connection 5 and can be read back as seeds.
        krNetScene session;
        const std::unique_ptr<krNetConnectionManager> connections = MakeTestNetServer();
        session.SetConnectionManager(connections.get());
        AddTestNetClient(*connections, 5);
        TurretTestGame game;
        game.owns = game.server = true;
        game.scene = &session;
        game.manager = connections.get();
        fuzz::TurretNetPeer host(files, game);
        const std::vector<int32_t> targets = host.Targets();
        krMatrix34 placed = krMatrix34::Identity;
        placed.m[0][3] = 25.0f;
        host.model->SetOrientation(&placed, 1, {0.0f, 0.0f, 30.0f, 0.0f}, {});
        // The request's mask of 1 matches the weaponMask of 1 that TurretNetPeer gives every
        // turret.
        for (krTurret* turret : host.turrets)
        {
            krTurretFireData request;
            request.mask = 1;
            krSendMessage<krTurretFire>(*turret, request);
        }
        // Each packet becomes one input packet: its target byte is the target's index in
        // Targets(). An id not found there gives the count, 7, which TurretNetFuzz takes modulo 7
        // back to index 0.
        for (const krTestPacket& packet : TestReliablePackets(*connections, 5))
        {
            const auto at =
                uint8_t(std::find(targets.begin(), targets.end(), packet.target) - targets.begin());
            fuzz::AppendPacket(shots, at, fuzz::TurretNetMessageIndex(packet.messageId), packet.payload);
        }
    }
    // Anything but two packets, each a 4-byte header and one fire record, returns 1 before any
    // seed is added.
    if (shots.size() != 2 * (4 + kTurretFireWireSize)) return 1;
    const std::vector<uint8_t> first(shots.begin(), shots.begin() + 4 + kTurretFireWireSize);
    seeds.Add("two shots", shots);
    seeds.Add("base shot", first);
    seeds.Add("barrel shot", std::span(shots).subspan(4 + kTurretFireWireSize));
    // The first packet's fire record, without its 4-byte header.
    const std::span<const uint8_t> record = std::span(first).subspan(4);
    const auto add =
        [&](const std::string& name, uint8_t target, int32_t messageId, std::span<const uint8_t> payload)
    {
        std::vector<uint8_t> one;
        fuzz::AppendPacket(one, target, fuzz::TurretNetMessageIndex(messageId), payload);
        seeds.Add(name, one);
    };
    // Both wrong lengths differ from kTurretFireWireSize, so no turret may handle them.
    add("shot a byte short", first[0], krTurretFire::ClassId, record.first(record.size() - 1));
    std::vector<uint8_t> longer(record.begin(), record.end());
    longer.push_back(0);
    add("shot a byte long", first[0], krTurretFire::ClassId, longer);
    // Every payload byte 0xFF, so each float field of the record is a NaN.
    add("shot of NaN", first[0], krTurretFire::ClassId, std::vector<uint8_t>(kTurretFireWireSize, 0xFF));
    // Target index 2 in Targets() is the first turret's weapon id.
    add("shot to a weapon", 2, krTurretFire::ClassId, record);
    // Setting the high bit sends the same shot to the host, as from connection 5.
    add("shot from a connection", uint8_t(0x80 | first[0]), krTurretFire::ClassId, record);
    add("damage", first[0], krDamageMessage::ClassId, std::vector<uint8_t>(sizeof(krDamageMessageData)));
    // Target index 5 in Targets() is id 0.
    add("geometry", 5, krGeometryAdd::ClassId, std::vector<uint8_t>(sizeof(krGeometryMessageData), 0xAB));
    add("step", first[0], krFinalUpdate::ClassId, std::vector<uint8_t>(sizeof(krStepData), 0xFF));
    return 0;
}
