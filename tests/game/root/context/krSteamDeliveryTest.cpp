// The game root behind the Steam layer's gate: session messages from peers on
// the loopback hub, hostile ones among them, reach the root's handlers only
// with their size, direction and sender.
#include "platform/lobby/LoopbackLobbyHub.h"
#include "platform/lobby/LoopbackLobbyPlatform.h"
#include "tests/game/root/context/krGameRootTestRig.h"
#include "tests/game/root/context/krSessionPayloads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace
{
// Three peer ids on the hub; every rig below is built with kDeliveryHost as the host, so a root on
// kDeliveryClient treats only kDeliveryHost as the host.
constexpr uint64_t kDeliveryHost = 0x0110000180000001ull;
constexpr uint64_t kDeliveryClient = 76561198265685624ull;
constexpr uint64_t kDeliveryOther = 0x0110000100000003ull;

// The packet is an 8-byte header followed by the payload. The target is in bytes 0 to 3 and the
// message id in bytes 4 to 7, both in host byte order. For example, a payload of {51} gives a
// 9-byte packet.
std::vector<uint8_t> DeliveryPacket(int32_t target, int32_t messageId, std::vector<uint8_t> payload)
{
    // Sized once: g++ 12 takes an insert behind the header for a copy out of bounds.
    std::vector<uint8_t> bytes(8 + payload.size());
    std::memcpy(bytes.data(), &target, 4);
    std::memcpy(bytes.data() + 4, &messageId, 4);
    std::copy(payload.begin(), payload.end(), bytes.begin() + 8);
    return bytes;
}

// A player's record cut to the size, with a name that fills its field when
// it is to have no NUL.
std::vector<uint8_t> DeliveryPlayer(size_t size, bool terminated)
{
    // AddPlayerPayload puts the name at offset 0, the index at 128 and the ai flag at 132. A
    // resize to 133 keeps the flag, while 132 cuts it off. "Bob" leaves zero units after the name.
    std::vector<uint8_t> payload = AddPlayerPayload(
        terminated ? std::u16string(u"Bob") : std::u16string(kAddPlayerNameUnits, u'x'), 2, 0);
    payload.resize(size);
    return payload;
}

// A root on its own Steam layer, the peers that send to it on the hub.
struct SteamDeliveryRig
{
    // Each id except the local one gets its own started platform on the hub. The local id's
    // platform goes to the layer instead, so no id has two.
    explicit SteamDeliveryRig(uint64_t local)
    {
        for (const uint64_t id : {kDeliveryHost, kDeliveryClient, kDeliveryOther})
        {
            if (id == local) continue;
            peers[id] = std::make_unique<lobby::LoopbackLobbyPlatform>(hub, id);
            peers[id]->Start();
        }
        rig.Steam(kDeliveryHost, local);
        // Two setups exist, the host's first, so the client's setup is playerSetups[1] and a count
        // of 2 means nothing was added.
        rig.AddPlayer(kDeliveryHost, 0.0f);
        rig.AddPlayer(kDeliveryClient, 0.0f);
        layer.SetSession(rig.root);
        layer.Start(std::make_unique<lobby::LoopbackLobbyPlatform>(hub, local), nullptr);
        // Hello counts its calls in the global hello, which stays nil until the first call.
        rig.host.RunUtf8(0, "SteamEvents = { Hello = function() hello = (hello or 0) + 1 end }");
    }
    void Send(uint64_t from, const std::vector<uint8_t>& packet)
    {
        // The packet is addressed to the root's local player and pumped at once, so it has been
        // delivered or refused before the checks run.
        peers.at(from)->SendP2PPacket(rig.root->localPlayerId, packet, lobby::SendType::Reliable);
        layer.PumpP2PPackets();
    }

    // Members are destroyed in reverse order, so the hub outlives the peers and layer that were
    // made with it.
    lobby::LoopbackLobbyHub hub;
    std::map<uint64_t, std::unique_ptr<lobby::LoopbackLobbyPlatform>> peers;
    RootRig rig;
    krSteamLayer layer;
};
} // namespace

TEST(SteamDelivery, TheHostTakesOnlyWellFormedClientMessages)
{
    struct Row
    {
        const char* what;
        std::vector<uint8_t> packet;
        bool echoed;
        float clientProgress;
        float rootProgress;
    };
    // Target 0 is the host's address and 1 the roots'. A progress byte of 51 gives 51/255 = 0.2 on
    // the client's setup. A ping with no payload byte is not echoed.
    const Row rows[] = {
        {"a ping", DeliveryPacket(0, krPingMessage::ClassId, {0}), true, 0.0f, 0.0f},
        {"a 0-byte ping", DeliveryPacket(0, krPingMessage::ClassId, {}), false, 0.0f, 0.0f},
        {"the client's progress", DeliveryPacket(0, krProgressMessage::ClassId, {51}), false, 0.2f, 0.0f},
        {"progress for the host's own address", DeliveryPacket(1, krProgressMessage::ClassId, {255}), false,
         0.0f, 0.0f},
        {"a confirmation over the platform", DeliveryPacket(1, krConfirmMessage::ClassId, {3, 0, 0, 0}),
         false, 0.0f, 0.0f},
        {"a player added by a client",
         DeliveryPacket(0, krAddPlayerMessage::ClassId, DeliveryPlayer(133, true)), false, 0.0f, 0.0f},
    };
    for (const Row& row : rows)
    {
        // A fresh rig for each row, so no row sees what an earlier one changed.
        SteamDeliveryRig host(kDeliveryHost);
        host.Send(kDeliveryClient, row.packet);
        // steam.packets holds what this root sent; only the echoed ping adds one.
        EXPECT_EQ(host.rig.steam.packets.size(), row.echoed ? 1u : 0u) << row.what;
        EXPECT_FLOAT_EQ(host.rig.root->playerSetups[1].loadProgress, row.clientProgress) << row.what;
        EXPECT_FLOAT_EQ(host.rig.root->loadProgress, row.rootProgress) << row.what;
        EXPECT_EQ(host.rig.root->playerSetups.size(), 2u) << row.what;
    }
    // The ping came back to the client that sent it.
    SteamDeliveryRig host(kDeliveryHost);
    host.Send(kDeliveryClient, DeliveryPacket(0, krPingMessage::ClassId, {0}));
    ASSERT_EQ(host.rig.steam.packets.size(), 1u);
    // The echo goes back to the sender's id.
    EXPECT_EQ(host.rig.steam.packets[0].steamId, kDeliveryClient);
}

TEST(SteamDelivery, AClientTakesSessionMessagesFromTheHostAlone)
{
    struct Row
    {
        const char* what;
        uint64_t from;
        std::vector<uint8_t> packet;
        size_t players;
        const char* hello;
    };
    // Only a full, NUL-terminated record from the host adds a third player. A 132-byte record
    // lacks the ai byte, a record without a NUL is refused, and the same record from another
    // client is refused too.
    const Row rows[] = {
        {"a player from the host", kDeliveryHost,
         DeliveryPacket(1, krAddPlayerMessage::ClassId, DeliveryPlayer(133, true)), 3, ""},
        {"a player of 132 bytes", kDeliveryHost,
         DeliveryPacket(1, krAddPlayerMessage::ClassId, DeliveryPlayer(132, true)), 2, ""},
        {"a player without a NUL", kDeliveryHost,
         DeliveryPacket(1, krAddPlayerMessage::ClassId, DeliveryPlayer(133, false)), 2, ""},
        {"a player from another client", kDeliveryOther,
         DeliveryPacket(1, krAddPlayerMessage::ClassId, DeliveryPlayer(133, true)), 2, ""},
        {"an event from the host", kDeliveryHost,
         DeliveryPacket(1, krSteamMessage::ClassId, TextPayload("Hello()")), 2, "1"},
        {"an event from another client", kDeliveryOther,
         DeliveryPacket(0, krSteamMessage::ClassId, TextPayload("Hello()")), 2, ""},
    };
    for (const Row& row : rows)
    {
        SteamDeliveryRig client(kDeliveryClient);
        client.Send(row.from, row.packet);
        EXPECT_EQ(client.rig.root->playerSetups.size(), row.players) << row.what;
        lua_State* state = client.rig.host.GetState();
        lua_getglobal(state, "hello");
        // A nil hello reads as "", which matches the rows where the event must not run.
        EXPECT_EQ(std::string(lua_isnumber(state, -1) ? lua_tostring(state, -1) : ""), row.hello) << row.what;
        lua_pop(state, 1);
    }
}
