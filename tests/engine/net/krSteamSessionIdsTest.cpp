// The Steam layer reads a counting session's ids and game scene once and
// again only after a change: every change of the host, the players or the
// scene is seen by the next packet, within a pass too; a session that does not
// count is asked for every packet.
#include "tests/engine/net/krNetTestPeers.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
constexpr uint64_t kIdsTestHost = 0x0110000180000001ull;
constexpr uint64_t kIdsTestClient = 0x0110000100000002ull;
constexpr uint64_t kIdsTestOther = 0x0110000180000003ull;

// Counts the reports it hears and changes its session while handling each.
class IdsTestChanger : public krMessageReceiver
{
    KR_CLASS(IdsTestChanger, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<IdsTestChanger>& messages)
    {
        messages.Handle<NetTestReport, &IdsTestChanger::OnReport>();
    }
    // Counting and then calling change inside the handler makes the session change in the middle
    // of a pump, between one packet and the next.
    void OnReport(void*, int32_t, int32_t, int32_t)
    {
        ++heard;
        if (change) change();
    }
    std::function<void()> change;
    int32_t heard = 0;
};

// The peer's answers in plain fields, counted by nobody.
class IdsTestUncounted : public krSteamSession
{
public:
    // Every answer comes straight from the peer or from the host field, and nothing tells the
    // layer when they change.
    explicit IdsTestUncounted(NetTestPeer& peer) : peer_(peer) {}
    uint64_t GetLocalSteamId() const override { return peer_.Id(); }
    uint64_t GetHostSteamId() const override { return host; }
    size_t GetPlayerCount() const override { return peer_.GetPlayerCount(); }
    uint64_t GetPlayerSteamId(size_t index) const override { return peer_.GetPlayerSteamId(index); }
    krMessageReceiver* GetSessionRoot() override { return &peer_.root; }
    krScene* GetGameScene() override { return &peer_.scene; }
    uint64_t host = 0;

private:
    NetTestPeer& peer_;
};

// A one-byte payload carried by every report in these tests.
const std::array<uint8_t, 1> kIdsTestReport{5};
} // namespace

TEST(krSteamSessionIds, EachChangeOfHostOrPlayersIsSeenByTheNextPump)
{
    NetTestSession session({kIdsTestHost, kIdsTestClient, kIdsTestOther});
    NetTestPeer& host = session.Host();
    NetTestPeer& client = session.Client(0);
    // The client broadcasts one report and the host pumps it. The result is how many reports the
    // host's root has heard so far.
    const auto reportToHost = [&]
    {
        client.layer.BroadcastP2PPacket(0, NetTestReport::ClassId, kIdsTestReport);
        host.layer.PumpP2PPackets();
        return host.root.heard.size();
    };
    const auto stateToClient = [&]
    {
        host.layer.SendP2PPacket(0, NetTestReport::ClassId, kIdsTestReport, kIdsTestClient);
        client.layer.PumpP2PPackets();
        return client.root.heard.size();
    };
    EXPECT_EQ(reportToHost(), 1u);
    // The client is no longer among the host's players, so its report is not delivered and the
    // count stays at 1.
    host.players = std::vector<uint64_t>{kIdsTestHost, kIdsTestOther};
    EXPECT_EQ(reportToHost(), 1u) << "no player any more";
    host.players = std::vector<uint64_t>{kIdsTestHost, kIdsTestOther, kIdsTestClient};
    // With the client back in the list, the next report counts again.
    EXPECT_EQ(reportToHost(), 2u) << "a player again";

    EXPECT_EQ(stateToClient(), 1u);
    // The client now takes the third peer for its host, so the real host's packet is ignored.
    client.host = kIdsTestOther;
    EXPECT_EQ(stateToClient(), 1u) << "no longer the host";
    client.host = kIdsTestHost;
    EXPECT_EQ(stateToClient(), 2u);

    // Sends follow the players too: the host's broadcast reaches only those left.
    host.players = std::vector<uint64_t>{kIdsTestHost, kIdsTestOther};
    host.layer.BroadcastP2PPacketUnreliable(0, NetTestReport::ClassId, kIdsTestReport);
    session.PumpAll();
    EXPECT_EQ(client.root.heard.size(), 2u);
    EXPECT_EQ(session.Client(1).root.heard.size(), 1u);
}

TEST(krSteamSessionIds, AChangeAHandlerMakesHoldsForTheRestOfThePass)
{
    NetTestSession session({kIdsTestHost, kIdsTestClient});
    // Takes its sender out of the host's players.
    auto bouncerOwned = std::make_unique<IdsTestChanger>();
    auto* bouncer = bouncerOwned.get();
    // The first report handled takes the client out of the host's players.
    bouncer->change = [&] { session.Host().players = std::vector<uint64_t>{kIdsTestHost}; };
    session.Host().scene.AddEntityWithId(std::move(bouncerOwned), 40);
    // Three reports wait before a single pump.
    for (int i = 0; i < 3; ++i)
        session.Client(0).layer.BroadcastP2PPacket(40, NetTestReport::ClassId, kIdsTestReport);
    session.Host().layer.PumpP2PPackets();
    // Only the first is handled; the pump sees the change at once and drops the two after it.
    EXPECT_EQ(bouncer->heard, 1);
    EXPECT_EQ(session.Host().layer.GetDroppedPackets(), 2);
}

TEST(krSteamSessionIds, AGameSceneTakenAwayByAHandlerIsGoneForTheRestOfThePass)
{
    NetTestSession session({kIdsTestHost, kIdsTestClient});
    NetTestPeer& client = session.Client(0);
    // Takes the game scene away.
    auto takerOwned = std::make_unique<IdsTestChanger>();
    auto* taker = takerOwned.get();
    // The first report handled turns the client's scene off.
    taker->change = [&] { client.withScene = false; };
    client.scene.AddEntityWithId(std::move(takerOwned), 40);
    const auto reportsToClient = [&]
    {
        for (int i = 0; i < 3; ++i)
            session.Host().layer.SendP2PPacket(40, NetTestReport::ClassId, kIdsTestReport, kIdsTestClient);
        client.layer.PumpP2PPackets();
    };
    // The first of the three reaches the entity; the other two find no game scene in the same
    // pass.
    reportsToClient();
    EXPECT_EQ(taker->heard, 1) << "the entity's scene went with the first";
    // With the scene back, the next pass delivers its first report again, and that report turns
    // the scene off once more.
    client.withScene = true;
    reportsToClient();
    EXPECT_EQ(taker->heard, 2) << "back for the next pass";
}

TEST(krSteamSessionIds, ASessionThatDoesNotCountIsAskedForEveryPacket)
{
    NetTestSession session({kIdsTestHost, kIdsTestClient});
    NetTestPeer& client = session.Client(0);
    IdsTestUncounted uncounted(client);
    uncounted.host = kIdsTestHost;
    // The layer now asks this session, whose changes are never announced, instead of the peer's
    // own.
    client.layer.SetSession(&uncounted);
    const auto stateToClient = [&]
    {
        session.Host().layer.SendP2PPacket(0, NetTestReport::ClassId, kIdsTestReport, kIdsTestClient);
        client.layer.PumpP2PPackets();
        return client.root.heard.size();
    };
    EXPECT_EQ(stateToClient(), 1u);
    // The unannounced change of host is still seen by the very next packet, and so is the change
    // back.
    uncounted.host = kIdsTestOther;
    EXPECT_EQ(stateToClient(), 1u);
    uncounted.host = kIdsTestHost;
    EXPECT_EQ(stateToClient(), 2u);
}
