// The direct session's server over scripted sockets: the packet bytes, the
// buffers' limits, the time-outs, hostile streams, restricted delivery and the
// disconnects; then the same path over real sockets on 127.0.0.1.
#include "engine/net/krNetConnectionManager.h"
#include "engine/core/io/krMemoryStream.h"
#include "engine/net/krNetPacket.h"
#include "engine/net/krNetSessionMessages.h"
#include "tests/engine/net/krNetTestPeers.h"
#include "tests/support/doubles/ScriptedSockets.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krSceneTestEntity.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The server's own receiver: what arrives from the network and the disconnects it is told of.
class ManagerTestRoot : public NetProbe
{
    KR_CLASS(ManagerTestRoot, NetProbe)
public:
    // Only disconnects have a handler of their own here. OnDisconnect records the connection pair,
    // such as (3, 0).
    static void DeclareMessages(krMessageDeclarer<ManagerTestRoot>& messages)
    {
        messages.Handle<krDisconnectMessage, &ManagerTestRoot::OnDisconnect>();
    }
    void OnDisconnect(void*, int32_t, int32_t connection1, int32_t connection2)
    {
        disconnects.push_back({connection1, connection2});
    }
    std::vector<std::pair<int32_t, int32_t>> disconnects;
};

// Every socket open, no broadcast before a second has passed.
krNetServerSetup ManagerTestSetup(net::ScriptedSockets& sockets, krLogFile* log, bool restricted)
{
    krNetServerSetup setup;
    // Sockets are added as listener, then datagram, then broadcast. The DisconnectAll test reads
    // them as handles 100, 101 and 102.
    setup.listener = sockets.AddSocket();
    setup.datagram = sockets.AddSocket();
    setup.broadcast = sockets.AddSocket();
    setup.log = log;
    setup.restrictedDelivery = restricted;
    return setup;
}

struct ManagerRig
{
    // The manager is the last member, so the log, sockets, root and scene already exist when it is
    // built with them. The body then declares the rules and wires the scene to the manager.
    ManagerRig(bool restricted = false) : manager(sockets, ManagerTestSetup(sockets, &log, restricted))
    {
        DeclareNetTestRules();
        scene.SetSceneReceiver(&root);
        scene.SetConnectionManager(&manager);
        entity = krAddToScene(scene, std::make_unique<NetProbe>(), 7);
    }
    // A client with the pair (id, 0) from 10.0.0.<id>; associated: its UDP path is known.
    krNetConnection& Add(int32_t id, bool associated = false)
    {
        // Peer 10.0.0.<id> on TCP port 4000+id. The associated case adds a UDP socket and a peer
        // on 5000+id, so id 4 gives TCP 4004 and UDP 5004, as the log lines show.
        krNetConnection& connection =
            manager.AddConnection(sockets.AddSocket(), {0x0A000000u | uint32_t(id), uint16_t(4000 + id)}, id);
        if (associated)
        {
            connection.udpSocket = sockets.AddSocket();
            connection.udpPeer = {0x0A000000u | uint32_t(id), uint16_t(5000 + id)};
        }
        return connection;
    }
    std::string Log() const
    {
        // Returns everything the log wrote into memory, as a string.
        const std::vector<uint8_t>& bytes = logFile.file.GetBytes();
        return {bytes.begin(), bytes.end()};
    }
    int LogCount(const std::string& text) const
    {
        int count = 0;
        const std::string all = Log();
        // Restarts the search one byte past each match, so overlapping matches are counted too.
        for (size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + 1))
            ++count;
        return count;
    }

    struct MemoryLog
    {
        krMemoryWriteStream file;
        krLogFile log{file, false, false};
    };
    MemoryLog logFile;
    // logFile is declared first, so this reference binds to a log that is already built.
    krLogFile& log = logFile.log;
    net::ScriptedSockets sockets;
    ManagerTestRoot root;
    krNetScene scene;
    NetProbe* entity = nullptr;
    krNetConnectionManager manager;
};

std::vector<uint8_t> Report(int32_t target, uint8_t value = 9)
{
    return FrameNetPacket(target, NetTestReport::ClassId, std::vector<uint8_t>{value});
}

// Only the 12-byte header: target, message id and total length as words at offsets 0, 4 and 8,
// with no payload, so a case can state a length that lies.
std::vector<uint8_t> Header(int32_t target, int32_t messageId, int32_t total)
{
    std::vector<uint8_t> bytes(12);
    WriteNetPacketWord(bytes.data(), target);
    WriteNetPacketWord(bytes.data() + 4, messageId);
    WriteNetPacketWord(bytes.data() + 8, total);
    return bytes;
}

std::vector<uint8_t> Joined(std::vector<uint8_t> a, const std::vector<uint8_t>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
} // namespace

TEST(krNetConnectionManager, SessionClassIdsAndPacketBytes)
{
    const std::pair<int32_t, uint32_t> ids[] = {
        {krServerMessage::ClassId, 0x2F87DC85},  {krFilterConnection::ClassId, 0x76D89964},
        {krConnectMessage::ClassId, 0x16F72BA2}, {krDisconnectMessage::ClassId, 0x5F9B60D7},
        {krMPLogout::ClassId, 0x5EE4AC20},       {krUDPConnect::ClassId, 0x3232701D},
        {krBogusMessage::ClassId, 0x0C26994D},   {krMPLogin::ClassId, 0x4006CAA9},
    };
    // Each session message's class id must equal its fixed expected value.
    for (const auto& [id, expected] : ids)
        EXPECT_EQ(uint32_t(id), expected);

    ManagerRig rig;
    const krNetConnection& stream = rig.Add(3);
    const krNetConnection& associated = rig.Add(4, true);
    const std::vector<uint8_t> zero{0};
    // Connection 3 has no UDP path, so both reliable frames go on its stream in send order, as the
    // expected bytes show.
    rig.manager.SendReliable(0, ComputeClassId("krPingMessage"), zero, 3, 0);
    const std::vector<uint8_t> three{3, 0, 0, 0};
    rig.manager.SendReliable(1, ComputeClassId("krConfirmMessage"), three, 3, 0);
    rig.manager.SendUnreliable(1, krBogusMessage::ClassId, std::vector<uint8_t>(kBogusMessageSize), 4, 0);
    rig.manager.FlushAll();
    EXPECT_EQ(rig.sockets.Sent(stream.tcpSocket),
              (std::vector<uint8_t>{0x00, 0x00, 0x00, 0x00, 0x47, 0x5e, 0x93, 0x6d, 0x0d, 0x00,
                                    0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x45, 0x9c, 0x25,
                                    0x11, 0x10, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00}));
    // Connection 4 is associated, so its unreliable packet goes as one datagram to its UDP peer
    // and nothing goes on its stream.
    const auto& datagrams = rig.sockets.SentDatagrams(associated.udpSocket);
    ASSERT_EQ(datagrams.size(), 1u);
    EXPECT_EQ(datagrams[0].address, associated.udpPeer);
    std::vector<uint8_t> answer{0x01, 0x00, 0x00, 0x00, 0x4d, 0x99, 0x26, 0x0c, 0x2c, 0x00, 0x00, 0x00};
    // Pads the 12 header bytes with zeros to the whole 44-byte datagram.
    answer.resize(44);
    EXPECT_EQ(datagrams[0].bytes, answer);
    EXPECT_TRUE(rig.sockets.Sent(associated.tcpSocket).empty());
}

TEST(krNetConnectionManager, BufferLimitsAndUnreliableOrderBeforeAssociation)
{
    ManagerRig rig;
    krNetConnection& connection = rig.Add(3);
    // A 65524-byte payload plus the 12-byte header is 65536, exactly the buffer. Resetting the
    // fill and adding one more byte makes 65537, which does not fit: the manager logs twice and
    // sets silence to the removal mark, while the socket stays open.
    rig.manager.SendReliable(1, 2, std::vector<uint8_t>(65524), 3, 0);
    EXPECT_EQ(connection.reliableFill, 65536) << "exactly the buffer";
    EXPECT_EQ(connection.silence, 0.0f);
    connection.reliableFill = 0;
    rig.manager.SendReliable(1, 2, std::vector<uint8_t>(65525), 3, 0);
    EXPECT_EQ(connection.silence, krNetConnection::kRemovalMark) << "soft termination";
    EXPECT_EQ(rig.LogCount("Not enough room for 65537 bytes packet in TCP buffer for connection 3"), 1);
    EXPECT_EQ(rig.LogCount("Soft terminating connection 10.0.0.3 at TCP 4003, UDP 0"), 1);
    EXPECT_TRUE(connection.IsOpen());

    krNetConnection& associated = rig.Add(4, true);
    // 4085 plus 12 is 4097, longer than a 4096-byte datagram, so that packet is dropped. 4084 plus
    // 12 fills the datagram exactly.
    rig.manager.SendUnreliable(1, 2, std::vector<uint8_t>(4085), 4, 0);
    EXPECT_EQ(associated.unreliableFill, 0) << "longer than a datagram";
    rig.manager.SendUnreliable(1, 2, std::vector<uint8_t>(4084), 4, 0);
    EXPECT_EQ(associated.unreliableFill, 4096);

    // Before association unreliable packets keep their place on the stream,
    // even when the stream takes one byte a flush.
    const krNetConnection& early = rig.Add(5);
    // The stream takes one byte per flush, and the unreliable packet is queued between two
    // reliable ones. The three frames total 40 bytes (13, 14 and 13), so the 60 flushes empty the
    // buffer, and the bytes must come out in send order.
    rig.sockets.SetSendCap(early.tcpSocket, 1);
    rig.manager.SendReliable(7, 1, std::vector<uint8_t>{1}, 5, 0);
    rig.manager.SendUnreliable(7, 2, std::vector<uint8_t>{2, 2}, 5, 0);
    rig.manager.FlushAll();
    rig.manager.SendReliable(7, 3, std::vector<uint8_t>{3}, 5, 0);
    for (int i = 0; i < 60; ++i)
        rig.manager.FindConnection(5, 0).Flush();
    EXPECT_EQ(rig.sockets.Sent(early.tcpSocket),
              Joined(Joined(FrameNetPacket(7, 1, std::vector<uint8_t>{1}),
                            FrameNetPacket(7, 2, std::vector<uint8_t>{2, 2})),
                     FrameNetPacket(7, 3, std::vector<uint8_t>{3})));
    EXPECT_EQ(early.reliableFill, 0);
}

TEST(krNetConnectionManager, TimeOutEdgesAndRemoval)
{
    ManagerRig rig;
    rig.Add(3, true);
    // A silence of exactly 300 keeps the connection. Any further time removes it, tells the root
    // the pair (3, 0), and logs the reason and the termination.
    rig.manager.Poll(300.0f, false);
    EXPECT_EQ(rig.manager.GetConnections().size(), 1u) << "300 s exactly is no time-out";
    rig.manager.Poll(0.01f, false);
    EXPECT_TRUE(rig.manager.GetConnections().empty());
    EXPECT_EQ(rig.root.disconnects, (std::vector<std::pair<int32_t, int32_t>>{{3, 0}}));
    EXPECT_EQ(rig.LogCount("Disconnecting 10.0.0.3 at TCP port 4003, UDP port 5003. Reason: Timeout reached"),
              1);
    EXPECT_EQ(rig.LogCount("Terminating connection (Terminate) on frontend-request"), 1);

    // Failed unreliable flushes drop the UDP path after more than 5 s; the data then goes by TCP.
    krNetConnection& failing = rig.Add(4, true);
    rig.manager.SendUnreliable(7, 2, std::vector<uint8_t>{5}, 4, 0);
    // UDP flushes fail while the polls add time. At 5.0 seconds the UDP path survives. At 5.01 it
    // is dropped with one log line and one console line, and the queued unreliable packet then
    // goes on the stream.
    rig.sockets.QueueSendError(failing.udpSocket, net::IoError::Failed);
    rig.manager.Poll(5.0f, false);
    failing.FlushUnreliable();
    EXPECT_TRUE(failing.IsAssociated()) << "5 s exactly";
    rig.sockets.QueueSendError(failing.udpSocket, net::IoError::Failed);
    rig.manager.Poll(0.01f, false);
    ConsoleCapture console;
    failing.FlushUnreliable();
    EXPECT_FALSE(failing.IsAssociated());
    EXPECT_EQ(rig.LogCount("Cannot flush UDP buffer for connection 4 for over 5 seconds"), 1);
    EXPECT_EQ(console.Count(u"10.0.0.4 at UDP port 5004 disconnected"), 1);
    // After two flushes the stream holds the one frame once.
    rig.manager.FlushAll();
    rig.manager.FlushAll();
    EXPECT_EQ(rig.sockets.Sent(failing.tcpSocket), FrameNetPacket(7, 2, std::vector<uint8_t>{5}));

    // A disconnected record waits for the next poll; sends to all still queue on it.
    failing.Disconnect();
    EXPECT_EQ(console.Count(u"10.0.0.4 at TCP port 4004 disconnected"), 1);
    rig.manager.SendReliable(7, 2, std::vector<uint8_t>{1}, 0, 0);
    rig.manager.FlushAll();
    EXPECT_EQ(rig.LogCount("Cannot flush TCP buffer for connection 4"), 1);
    rig.manager.Poll(0.0f, false);
    EXPECT_TRUE(rig.manager.GetConnections().empty());
    EXPECT_EQ(rig.root.disconnects.size(), 2u);
}

// Hostile streams and peers, each on a fresh server with one client.
TEST(krNetConnectionManager, HostileStreams)
{
    const std::vector<uint8_t> report = Report(7);
    struct Case
    {
        const char* name;
        std::vector<std::vector<uint8_t>> reads;
        size_t heard;
        bool open;
    };
    // Each case runs on a fresh rig, and silence starts at 1.0. An accepted packet resets it to 0,
    // a refused packet leaves it at 1.0, and a bad length marks the connection for removal and
    // closes it.
    const Case cases[] = {
        {"total length 0", {Header(7, NetTestReport::ClassId, 0)}, 0, false},
        {"total length 11", {Header(7, NetTestReport::ClassId, 11)}, 0, false},
        {"total length -1", {Header(7, NetTestReport::ClassId, -1)}, 0, false},
        {"total length 1,025", {Header(7, NetTestReport::ClassId, 1025)}, 0, false},
        {"total length 0x7FFFFFFF", {Header(7, NetTestReport::ClassId, 0x7FFFFFFF)}, 0, false},
        {"two packets in one read", {Joined(report, Report(7, 4))}, 2, true},
        {"one packet over three reads",
         {{report.begin(), report.begin() + 5}, {report.begin() + 5, report.begin() + 12}, {report.back()}},
         1,
         true},
        {"an unknown message id", {FrameNetPacket(7, 0x12345678, std::vector<uint8_t>{1})}, 0, true},
        {"a local-only id to an entity",
         {FrameNetPacket(7, NetTestLocal::ClassId, std::vector<uint8_t>(4))},
         0,
         true},
        {"a report of the wrong size",
         {FrameNetPacket(7, NetTestReport::ClassId, std::vector<uint8_t>(2))},
         0,
         true},
    };
    for (const Case& c : cases)
    {
        ManagerRig rig;
        krNetConnection& connection = rig.Add(3);
        connection.silence = 1.0f;
        for (const std::vector<uint8_t>& read : c.reads)
        {
            rig.sockets.QueueRead(connection.tcpSocket, read);
            rig.manager.ReceiveAll();
        }
        EXPECT_EQ(rig.entity->heard.size(), c.heard) << c.name;
        EXPECT_EQ(connection.IsOpen(), c.open) << c.name;
        if (c.heard)
        {
            // A delivered report records connection 3 and the value 9 from Report's default.
            EXPECT_EQ(rig.entity->heard[0], (NetProbe::Heard{NetTestReport::ClassId, 1, 3, 0, 9})) << c.name;
        }
        if (c.heard == 2)
        {
            EXPECT_EQ(rig.entity->heard[1].first, 4) << c.name;
        }
        // Refused packets keep nobody alive.
        EXPECT_EQ(connection.silence, c.heard  ? 0.0f
                                      : c.open ? 1.0f
                                               : krNetConnection::kRemovalMark)
            << c.name;
    }

    // A reset, while reading or while flushing, ends the connection at once, with one line.
    for (const bool flushing : {false, true})
    {
        ManagerRig rig;
        krNetConnection& connection = rig.Add(3);
        if (flushing)
        {
            rig.manager.SendReliable(7, 2, std::vector<uint8_t>{1}, 3, 0);
            rig.sockets.QueueSendError(connection.tcpSocket, net::IoError::Reset);
            rig.manager.FlushAll();
        }
        else
        {
            rig.sockets.QueueReadError(connection.tcpSocket, net::IoError::Reset);
            rig.manager.ReceiveAll();
        }
        EXPECT_FALSE(connection.IsOpen()) << flushing;
        EXPECT_EQ(connection.silence, krNetConnection::kRemovalMark);
        // After the reset, a later flush must not try the dead socket again.
        rig.manager.FlushAll();
        EXPECT_EQ(rig.LogCount("Cannot flush TCP buffer"), 0) << "no retrying";
        EXPECT_EQ(rig.LogCount("10.0.0.3 at TCP port 4003 disconnected"), 1);
    }

    // The peer's orderly close.
    ManagerRig closing;
    krNetConnection& connection = closing.Add(3);
    // The peer's close reads as end of stream and ends the connection with one log line.
    closing.sockets.QueueClose(connection.tcpSocket);
    closing.manager.ReceiveAll();
    EXPECT_FALSE(connection.IsOpen());
    EXPECT_EQ(closing.LogCount("10.0.0.3 at TCP port 4003 closed remotely"), 1);

    // A thousand silent clients all go in one poll, each told to the root.
    ManagerRig crowd;
    // Adds ids 3 to 1002, which is 1000 clients. One 301-second poll passes the 300-second limit
    // for all of them, and the last disconnect reported is the last client added.
    for (int32_t id = 3; id < 1003; ++id)
        crowd.Add(id);
    crowd.manager.Poll(301.0f, false);
    EXPECT_TRUE(crowd.manager.GetConnections().empty());
    EXPECT_EQ(crowd.root.disconnects.size(), 1000u);
    EXPECT_EQ(crowd.root.disconnects.back(), (std::pair<int32_t, int32_t>{1002, 0}));
}

TEST(krNetConnectionManager, TargetsAndRestrictedDelivery)
{
    ManagerRig open;
    krNetConnection& client = open.Add(3);
    // Target 0 goes to the root, 7 to the entity, and 8, which has no entity, to nobody. Each
    // delivered report records connection 3.
    open.sockets.QueueRead(client.tcpSocket, Joined(Report(0, 1), Joined(Report(7, 2), Report(8, 3))));
    open.manager.Poll(0.5f, true);
    EXPECT_EQ(open.root.heard, (std::vector<NetProbe::Heard>{{NetTestReport::ClassId, 1, 3, 0, 1}}));
    EXPECT_EQ(open.entity->heard, (std::vector<NetProbe::Heard>{{NetTestReport::ClassId, 1, 3, 0, 2}}));
    EXPECT_EQ(client.silence, 0.0f);

    ManagerRig restricted(true);
    krNetConnection& driver = restricted.Add(3);
    // With restricted delivery, only registered receivers hear a connection. Registering 9 again
    // returns the same entry, and that entry routes reports to the probe entity.
    krNetConnection::ReceiverEntry& entry = driver.RegisterReceiver(9);
    entry.receiver = restricted.entity;
    entry.messageIds.push_back(NetTestReport::ClassId);
    EXPECT_EQ(&driver.RegisterReceiver(9), &entry);
    restricted.sockets.QueueRead(driver.tcpSocket, Joined(Report(0, 1), Report(7, 2)));
    // 299 seconds keeps the connection. Packets to 0 and 7 are refused, and only the later report
    // to 9 is delivered and clears silence.
    restricted.manager.Poll(299.0f, true);
    EXPECT_TRUE(restricted.root.heard.empty());
    EXPECT_TRUE(restricted.entity->heard.empty()) << "entity 7 is not registered";
    restricted.sockets.QueueRead(driver.tcpSocket, Report(9, 3));
    restricted.manager.ReceiveAll();
    EXPECT_EQ(restricted.entity->heard, (std::vector<NetProbe::Heard>{{NetTestReport::ClassId, 1, 3, 0, 3}}));
    EXPECT_EQ(driver.silence, 0.0f);
}

TEST(krNetConnectionManager, FindConnectionAndDisconnectAll)
{
    ManagerRig rig;
    rig.Add(3);
    rig.manager.SendReliable(1, 2, std::vector<uint8_t>{1}, 4, 0);
    // A pair no connection has returns a closed record, and every unknown pair returns the same
    // one. The earlier send to connection 4 had nowhere to go.
    krNetConnection& none = rig.manager.FindConnection(4, 0);
    EXPECT_FALSE(none.IsOpen());
    none.Flush();
    EXPECT_EQ(&rig.manager.FindConnection(5, 1), &none) << "one shared empty record";
    const net::Handle stream = rig.manager.FindConnection(3, 0).tcpSocket;

    rig.manager.SendReliable(1, 2, std::vector<uint8_t>{1}, 0, 0);
    // DisconnectAll flushes the pending frame before closing the stream. It empties the list
    // without telling the root, and closes the listener and the UDP socket.
    rig.manager.DisconnectAll();
    EXPECT_TRUE(rig.manager.GetConnections().empty());
    EXPECT_TRUE(rig.root.disconnects.empty());
    EXPECT_EQ(rig.sockets.Sent(stream), FrameNetPacket(1, 2, std::vector<uint8_t>{1})) << "flushed first";
    EXPECT_FALSE(rig.sockets.IsOpen(stream));
    // The listener and the UDP socket close; the broadcast socket stays.
    EXPECT_FALSE(rig.sockets.IsOpen(100));
    EXPECT_FALSE(rig.sockets.IsOpen(101));
    EXPECT_TRUE(rig.sockets.IsOpen(102));
    // A send after everything is closed, with no connections left.
    rig.manager.SendReliable(1, 2, std::vector<uint8_t>{1}, 0, 0);
}

TEST(krNetConnectionManager, RealSocketsOnLoopback)
{
    net::Sockets& sockets = net::SystemSockets();
    // Port 0 lets the system choose a free port, which LocalAddress then reports for the client's
    // Connect.
    const net::Handle listener = sockets.Listen({net::kLoopbackIp, 0});
    ASSERT_NE(listener, net::kInvalidHandle);
    DeclareNetTestRules();
    ManagerTestRoot root;
    krNetScene scene;
    scene.SetSceneReceiver(&root);
    auto* entity = krAddToScene(scene, std::make_unique<NetProbe>(), 7);
    krNetServerSetup setup;
    setup.listener = listener;
    krNetConnectionManager manager(sockets, setup);
    scene.SetConnectionManager(&manager);

    const net::Handle client = sockets.Connect(sockets.LocalAddress(listener));
    ASSERT_NE(client, net::kInvalidHandle);
    net::Address peer;
    net::Handle accepted = net::kInvalidHandle;
    // Accept returns an invalid handle until the connection arrives, so the loop retries up to
    // 100000 times.
    for (int i = 0; i < 100000 && accepted == net::kInvalidHandle; ++i)
        accepted = sockets.Accept(listener, &peer);
    ASSERT_NE(accepted, net::kInvalidHandle);
    // The connection takes the scene's next id, and each heard record carries that id.
    const int32_t id = int32_t(scene.NextId());
    manager.AddConnection(accepted, peer, id);

    const std::vector<uint8_t> frames = Joined(Report(7, 1), Report(7, 2));
    ASSERT_EQ(sockets.Send(client, frames).bytes, int32_t(frames.size()));
    // Keeps receiving until both frames have been delivered; the bytes may arrive in more than one
    // read.
    for (int i = 0; i < 100000 && entity->heard.size() < 2; ++i)
        manager.ReceiveAll();
    EXPECT_EQ(entity->heard, (std::vector<NetProbe::Heard>{{NetTestReport::ClassId, 1, id, 0, 1},
                                                           {NetTestReport::ClassId, 1, id, 0, 2}}));

    manager.SendReliable(1, NetTestReport::ClassId, std::vector<uint8_t>{5}, id, 0);
    manager.FlushAll();
    // 13 bytes: one 12-byte header plus the one-byte payload.
    std::vector<uint8_t> got(13);
    net::IoResult read{0, net::IoError::WouldBlock};
    // Receive reports WouldBlock until data arrives, so the loop retries up to 100000 times.
    for (int i = 0; i < 100000 && read.error == net::IoError::WouldBlock; ++i)
        read = sockets.Receive(client, got);
    EXPECT_EQ(read.bytes, 13);
    EXPECT_EQ(got, Report(1, 5));
    sockets.Close(client);
}
