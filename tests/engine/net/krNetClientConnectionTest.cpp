// The client side of a direct session over scripted sockets: reassembly from
// the stream and from datagrams, the silence limit, the send queue, the
// search for servers, the UDP hello, and hostile frames and datagrams.
#include "engine/net/krNetClientConnection.h"
#include "engine/net/krDirectDatagrams.h"
#include "engine/net/krNetPacket.h"
#include "engine/net/krNetScene.h"
#include "engine/net/krNetSessionMessages.h"
#include "tests/engine/net/krNetTestPeers.h"
#include "tests/support/doubles/ScriptedSockets.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krSceneTestEntity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// The client's session object: the session's end and the servers it heard of, in order.
class ClientTestRoot : public NetProbe
{
    // Only disconnects, logouts and server announcements get handlers here. OnEnd stores the
    // message's class id, so tests can check that a session end delivers a disconnect and then a
    // logout.
    KR_CLASS(ClientTestRoot, NetProbe)
public:
    static void DeclareMessages(krMessageDeclarer<ClientTestRoot>& messages)
    {
        messages.Handle<krDisconnectMessage, &ClientTestRoot::OnEnd<krDisconnectMessage>>();
        messages.Handle<krMPLogout, &ClientTestRoot::OnEnd<krMPLogout>>();
        messages.Handle<krServerMessage, &ClientTestRoot::OnServer>();
    }
    template <class M> void OnEnd(void*, int32_t, int32_t, int32_t) { ends.push_back(M::ClassId); }
    void OnServer(void* data, int32_t, int32_t, int32_t)
    {
        // Treats the message data as a krServerInfo and keeps its name as UTF-8 so tests can
        // compare names as plain strings.
        servers.push_back(static_cast<krServerInfo*>(data)->name.ToUtf8());
    }
    std::vector<int32_t> ends;
    std::vector<std::string> servers;
};

// The address every rig's session uses. Datagrams from any other address, even the same IP on
// another port, are ignored.
const net::Address kClientTestServer{0x0A000001, 7000};

struct ClientRig
{
    // Without searching, the session gets a stream socket to the server. With searching, it gets
    // only a discovery socket, and stream holds whatever setup.stream was left as.
    explicit ClientRig(bool searching = false)
    {
        DeclareNetTestRules();
        krNetClientSetup setup;
        if (searching)
            setup.discovery = sockets.AddSocket();
        else
            setup.stream = sockets.AddSocket();
        setup.server = kClientTestServer;
        stream = setup.stream;
        client = std::make_unique<krNetClientConnection>(sockets, setup);
        scene.SetSceneReceiver(&root);
        scene.SetConnection(client.get());
        // The probe entity gets id 7, which is the target most reports use.
        entity = krAddToScene(scene, std::make_unique<NetProbe>(), 7);
    }
    std::vector<uint8_t> Report(int32_t target, uint8_t value)
    {
        // A one-byte report framed for the target; the value byte is what Values later reads back.
        return FrameNetPacket(target, NetTestReport::ClassId, std::vector<uint8_t>{value});
    }
    // Opens the UDP path and gives it the datagram from the address.
    void Datagram(std::vector<uint8_t> bytes, const net::Address& from = kClientTestServer)
    {
        // Opens the UDP path with connection id 3 on first use only, so later calls queue more
        // datagrams on the same socket.
        if (!client->HasUnreliable()) client->OpenUnreliable(3);
        sockets.QueueDatagram(client->GetDatagramSocket(), std::move(bytes), from);
    }
    // What the stream carried after the login that opens it.
    std::vector<uint8_t> SentAfterLogin() const
    {
        // The login is always the first thing on the stream. This checks that prefix and strips
        // it, and returns the whole buffer if the buffer is shorter than the login.
        const auto login = WriteDirectLogin();
        const std::vector<uint8_t>& sent = sockets.Sent(stream);
        EXPECT_TRUE(sent.size() >= login.size() && std::equal(login.begin(), login.end(), sent.begin()));
        return sent.size() < login.size() ? sent
                                          : std::vector<uint8_t>(sent.begin() + login.size(), sent.end());
    }
    std::vector<uint8_t> Values(const NetProbe& probe) const
    {
        std::vector<uint8_t> values;
        // Keeps each heard record's first member, which for a report is the value byte sent.
        for (const NetProbe::Heard& heard : probe.heard)
            values.push_back(heard.first);
        return values;
    }

    net::ScriptedSockets sockets;
    net::Handle stream = net::kInvalidHandle;
    ClientTestRoot root;
    krNetClientScene scene;
    NetProbe* entity = nullptr;
    std::unique_ptr<krNetClientConnection> client;
};

// Takes the first vector by value and appends the second, so framed packets can be joined into one
// read or one datagram.
std::vector<uint8_t> ClientJoined(std::vector<uint8_t> a, const std::vector<uint8_t>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(krNetClientConnection, StreamPacketsAreDeliveredWholeInOrderAsLocalOnes)
{
    ClientRig rig;
    const std::vector<uint8_t> both = ClientJoined(rig.Report(7, 1), rig.Report(1, 2));
    const std::vector<uint8_t> third = rig.Report(7, 3);
    // One read carries two whole frames plus the first 5 bytes of a third. The whole frames are
    // delivered at once: the one for target 7 to the entity, the one for target 1 to the root. The
    // partial frame waits.
    rig.sockets.QueueRead(rig.stream, ClientJoined(both, {third.begin(), third.begin() + 5}));
    rig.client->Receive();
    EXPECT_EQ(rig.Values(*rig.entity), std::vector<uint8_t>{1});
    EXPECT_EQ(rig.root.heard, (std::vector<NetProbe::Heard>{{NetTestReport::ClassId, 1, 0, 0, 2}}));
    // The rest of the third frame arrives, and Poll delivers it.
    rig.sockets.QueueRead(rig.stream, {third.begin() + 5, third.end()});
    rig.client->Poll(0.5f, true);
    EXPECT_EQ(rig.Values(*rig.entity), (std::vector<uint8_t>{1, 3}));
    // The gate keeps what a server may not send; receiving resets no silence.
    rig.sockets.QueueRead(rig.stream, FrameNetPacket(7, NetTestLocal::ClassId, std::vector<uint8_t>(4)));
    rig.client->Receive();
    EXPECT_EQ(rig.entity->heard.size(), 2u);
    // The 0.5 comes from the last Poll; the refused local-only packet did not reset it.
    EXPECT_EQ(rig.client->GetSilence(), 0.5f);
}

TEST(krNetClientConnection, SilenceEndsTheSessionAtThirtySecondsAndAServerCloseLeavesFive)
{
    ClientRig rig;
    // 29 plus 0.99 stays under the limit. The next 0.01 reaches 30 and ends the session: the
    // stream closes, and the root hears a disconnect and then a logout.
    rig.client->Poll(29.0f, true);
    rig.client->Poll(0.99f, true);
    EXPECT_TRUE(rig.client->IsOpen());
    rig.client->Poll(0.01f, true);
    EXPECT_FALSE(rig.client->IsOpen());
    EXPECT_FALSE(rig.sockets.IsOpen(rig.stream));
    EXPECT_EQ(rig.root.ends, (std::vector<int32_t>{krDisconnectMessage::ClassId, krMPLogout::ClassId}));
    // Polls after the end report nothing more.
    rig.client->Poll(100.0f, true);
    EXPECT_EQ(rig.root.ends.size(), 2u);
    // A send on the ended session adds nothing after the login.
    rig.client->Send(0, NetTestReport::ClassId, std::vector<uint8_t>{1});
    EXPECT_TRUE(rig.SentAfterLogin().empty());

    // A zero read raises the silence to 25; the client's own sends, which a
    // half-closed server still takes, do not hold the session open.
    ClientRig closed;
    // The queued close reads as zero bytes, which lifts silence to 25; the poll's 1.0 then gives
    // 26.
    closed.sockets.QueueClose(closed.stream);
    closed.client->Poll(1.0f, true);
    EXPECT_EQ(closed.client->GetSilence(), 26.0f);
    closed.client->Send(0, NetTestReport::ClassId, std::vector<uint8_t>{1});
    EXPECT_EQ(closed.client->GetSilence(), 26.0f);
    // 26 plus 3.5 is 29.5, so the session stays open. The next 0.5 reaches 30 and ends it, despite
    // the send in between.
    closed.client->Poll(3.5f, false);
    EXPECT_TRUE(closed.client->IsOpen());
    closed.client->Send(0, NetTestReport::ClassId, std::vector<uint8_t>{1});
    closed.client->Poll(0.5f, false);
    EXPECT_FALSE(closed.client->IsOpen());
    EXPECT_EQ(closed.root.ends.size(), 2u);

    // A closed stream reads zero at every poll; that does not hold the session open.
    ClientRig reclosed;
    // A zero read never lowers silence, so the polls take it to 26, 27, 28, 29 and 30. The session
    // is still open before the fifth poll and gone after it.
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_TRUE(reclosed.client->IsOpen()) << i;
        reclosed.sockets.QueueClose(reclosed.stream);
        reclosed.client->Poll(1.0f, true);
    }
    EXPECT_FALSE(reclosed.client->IsOpen());
}

TEST(krNetClientConnection, SendsQueueWhatTheStreamDidNotTakeAndOverflowEndsTheSession)
{
    ClientRig rig;
    const std::vector<uint8_t> payload(100, 5);
    // The stream takes only 50 of the 112-byte frame (12 header bytes plus 100). The rest stays
    // queued until the next poll.
    rig.sockets.QueueSendCap(rig.stream, 50);
    rig.client->Poll(3.0f, true);
    rig.client->Send(7, NetTestReport::ClassId, payload);
    EXPECT_EQ(rig.SentAfterLogin().size(), 50u);
    // In an open session a send clears the 3.0 the poll added; after a zero read it does not, as
    // the closed rig shows.
    EXPECT_EQ(rig.client->GetSilence(), 0.0f);
    rig.client->Poll(0.0f, true);
    EXPECT_EQ(rig.SentAfterLogin(), FrameNetPacket(7, NetTestReport::ClassId, payload));

    // A stream that takes nothing: the queue fills, and the send that finds no room ends the session.
    ConsoleCapture console;
    rig.sockets.SetSendCap(rig.stream, 0);
    // Each frame is 12 header bytes plus 16372, exactly 16384, so four frames fill the 65536-byte
    // queue. A fifth send finds no room even with an empty payload. It prints the broken line
    // once, and the next poll ends the session.
    const std::vector<uint8_t> large(16384 - 12, 1);
    for (int i = 0; i < 4; ++i)
        rig.client->Send(7, NetTestReport::ClassId, large);
    EXPECT_EQ(rig.client->GetQueuedBytes(), 65536);
    rig.client->Send(7, NetTestReport::ClassId, std::vector<uint8_t>{});
    EXPECT_EQ(console.Count(u"Connection to the server broken: too much unsent data"), 1);
    rig.client->Poll(0.0f, true);
    EXPECT_FALSE(rig.client->IsOpen());
    EXPECT_EQ(rig.root.ends.size(), 2u);
}

TEST(krNetClientConnection, HostileFramesEndTheSessionAndBadDatagramsOnlyThemselves)
{
    // Each length is written into the total-length word at offset 8. The report before the bad
    // header (value 9) is delivered. The bad frame and the report queued after it are not, and the
    // session ends.
    for (const int32_t length : {0, 11, 1048577})
    {
        ClientRig rig;
        ConsoleCapture console;
        std::vector<uint8_t> frame = rig.Report(7, 1);
        WriteNetPacketWord(frame.data() + 8, length);
        rig.sockets.QueueRead(rig.stream, ClientJoined(rig.Report(7, 9), frame));
        rig.sockets.QueueRead(rig.stream, rig.Report(7, 2));
        rig.client->Receive();
        EXPECT_EQ(rig.Values(*rig.entity), std::vector<uint8_t>{9}) << length;
        EXPECT_EQ(console.Count(u"Connection to the server broken"), 1) << length;
        rig.client->Poll(0.0f, true);
        EXPECT_FALSE(rig.client->IsOpen()) << length;
        EXPECT_EQ(rig.root.ends.size(), 2u) << length;
    }

    // A datagram holds whole packets; a bad remainder goes with it, another sender's datagram is ignored.
    ClientRig rig;
    const std::vector<uint8_t> good = rig.Report(7, 1);
    // A whole report followed by its first 7 bytes: the report is delivered, and the incomplete
    // tail is dropped with the datagram.
    rig.Datagram(ClientJoined(good, {good.begin(), good.begin() + 7}));
    std::vector<uint8_t> lying = rig.Report(7, 2);
    WriteNetPacketWord(lying.data() + 8, 1000);
    // Report 3 is delivered. The packet after it claims a 1000-byte length, longer than the
    // datagram, so that remainder is dropped.
    rig.Datagram(ClientJoined(rig.Report(7, 3), lying));
    // Same IP but port 7001, so this is not the server's address and the datagram is ignored.
    rig.Datagram(rig.Report(7, 4), {kClientTestServer.ip, 7001});
    rig.Datagram(rig.Report(7, 5));
    rig.client->Receive();
    EXPECT_EQ(rig.Values(*rig.entity), (std::vector<uint8_t>{1, 3, 5}));
    // None of the bad datagrams ends the session.
    EXPECT_TRUE(rig.client->IsOpen());
}

TEST(krNetClientConnection, SearchingReadsOnlyWholeBroadcastsAndNeverTimesOut)
{
    ClientRig rig(true);
    ConsoleCapture console;
    krServerInfo info;
    info.name = krString(u"Srv");
    const auto datagram = WriteDiscoveryDatagram(info, 7000, 7000);
    const net::Handle socket = rig.client->GetDatagramSocket();
    // Datagrams of these sizes are not whole broadcasts and name no server; only the real datagram
    // adds one.
    for (const size_t size : {size_t(0), size_t(1163), size_t(1165)})
        rig.sockets.QueueDatagram(socket, std::vector<uint8_t>(size, 0), kClientTestServer);
    rig.sockets.QueueDatagram(socket, {datagram.begin(), datagram.end()}, kClientTestServer);
    // A 100-second poll ends nothing while searching, because the search has no silence limit.
    rig.client->Poll(100.0f, true);
    EXPECT_EQ(rig.root.servers, std::vector<std::string>{"Srv"});
    EXPECT_TRUE(rig.root.ends.empty());
    // The reception line at most once a second.
    EXPECT_EQ(console.Count(u"Receiving broadcast message"), 1);
    // Half a second after the first line, the broadcast is taken but not logged. Another half
    // second later, a full second has passed and the line prints again. All three reach the root.
    rig.sockets.QueueDatagram(socket, {datagram.begin(), datagram.end()}, kClientTestServer);
    rig.client->Poll(0.5f, true);
    EXPECT_EQ(console.Count(u"Receiving broadcast message"), 1);
    rig.sockets.QueueDatagram(socket, {datagram.begin(), datagram.end()}, kClientTestServer);
    rig.client->Poll(0.5f, true);
    EXPECT_EQ(console.Count(u"Receiving broadcast message"), 2);
    EXPECT_EQ(rig.root.servers.size(), 3u);

    // Joining ends the search and logs in; the hello goes to the server's
    // port, with the token the server handed out, once the server confirms.
    ASSERT_TRUE(rig.client->Join({kClientTestServer.ip, 7000}));
    EXPECT_FALSE(rig.client->IsSearching());
    EXPECT_FALSE(rig.sockets.IsOpen(socket));
    const auto login = WriteDirectLogin();
    EXPECT_EQ(rig.sockets.Sent(rig.client->GetStream()), std::vector<uint8_t>(login.begin(), login.end()));
    const auto token = WriteDirectToken(0xFEDCBA9876543210u);
    rig.sockets.QueueRead(
        rig.client->GetStream(),
        FrameNetPacket(1, krDirectToken::ClassId, std::vector<uint8_t>(token.begin(), token.end())));
    // The token is received before OpenUnreliable, so the one hello sent then carries it, together
    // with connection id 3.
    rig.client->Receive();
    rig.client->OpenUnreliable(3);
    const std::vector<net::ScriptedSockets::Datagram>& hellos =
        rig.sockets.SentDatagrams(rig.client->GetDatagramSocket());
    ASSERT_EQ(hellos.size(), 1u);
    EXPECT_EQ(hellos[0].address, (net::Address{kClientTestServer.ip, 7000}));
    const std::optional<krUdpHello> hello = ReadUdpHello(hellos[0].bytes);
    ASSERT_TRUE(hello);
    EXPECT_EQ(hello->connectionId, 3);
    EXPECT_EQ(hello->token, 0xFEDCBA9876543210u);
    EXPECT_EQ(console.Count(u"Opening UDP connection"), 1);
}

// The token is the session layer's: no receiver hears it, only the stream's
// first one of the right size counts, and a datagram's is ignored.
TEST(krNetClientConnection, OnlyTheStreamsFirstTokenCounts)
{
    ClientRig rig;
    const auto tokenPacket = [](uint64_t value, size_t size)
    {
        const auto bytes = WriteDirectToken(value);
        std::vector<uint8_t> payload(bytes.begin(), bytes.end());
        payload.resize(size);
        return FrameNetPacket(1, krDirectToken::ClassId, payload);
    };
    // Token 1 comes by datagram and is ignored.
    rig.Datagram(tokenPacket(1, 8));
    // Payloads of 7 and 9 bytes are the wrong size, so the token stays 0.
    rig.sockets.QueueRead(rig.stream, ClientJoined(tokenPacket(2, 7), tokenPacket(3, 9)));
    rig.client->Receive();
    EXPECT_EQ(rig.client->GetToken(), 0u);
    // Of two 8-byte tokens only the first (4) is kept; neither reaches the root.
    rig.sockets.QueueRead(rig.stream, ClientJoined(tokenPacket(4, 8), tokenPacket(5, 8)));
    rig.client->Receive();
    EXPECT_EQ(rig.client->GetToken(), 4u);
    EXPECT_TRUE(rig.root.heard.empty());
    EXPECT_TRUE(rig.client->IsOpen());
}
} // namespace
