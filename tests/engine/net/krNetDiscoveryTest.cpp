// The server's side of finding and joining a direct session over scripted
// sockets: the discovery datagram's bytes, the broadcast's rhythm, admission
// through the session object and the UDP hello, with the hostile datagrams.
#include "engine/core/io/krMemoryStream.h"
#include "engine/net/krDirectDatagrams.h"
#include "engine/net/krNetConnectionManager.h"
#include "engine/net/krNetPacket.h"
#include "engine/net/krNetScene.h"
#include "platform/net/ScriptedSockets.h"
#include "tests/engine/net/krNetTestPeers.h"
#include "tests/support/krConsoleTestSink.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The server's session object: names the server, admits as told, and keeps the admitted pairs.
class DiscoveryTestRoot : public krMessageReceiver
{
    KR_CLASS(DiscoveryTestRoot, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<DiscoveryTestRoot>& messages)
    {
        messages.Handle<krServerMessage, &DiscoveryTestRoot::OnServer>();
        messages.Handle<krFilterConnection, &DiscoveryTestRoot::OnFilter>();
        messages.Handle<krConnectMessage, &DiscoveryTestRoot::OnConnect>();
    }
    void OnServer(void* data, int32_t, int32_t, int32_t)
    {
        auto* info = static_cast<krServerInfo*>(data);
        info->information = 7;
        info->name = name;
    }
    void OnFilter(void* data, int32_t, int32_t, int32_t)
    {
        auto* filter = static_cast<krConnectionFilter*>(data);
        addresses.push_back(filter->address.ToUtf8());
        filter->allow = admit;
    }
    void OnConnect(void*, int32_t size, int32_t connection1, int32_t connection2)
    {
        EXPECT_EQ(size, 1);
        connected.push_back({connection1, connection2});
    }
    krString name = krString(u"Srv");
    bool admit = true;
    std::vector<std::string> addresses;
    std::vector<std::pair<int32_t, int32_t>> connected;
};

constexpr uint32_t kDiscoveryPeerIp = 0x0A000009;
constexpr int32_t kDiscoveryFirstId = int32_t(krScene::kFirstLocalId);

struct DiscoveryRig
{
    DiscoveryRig()
        : listener(sockets.AddSocket()), datagram(sockets.AddSocket()), broadcast(sockets.AddSocket())
    {
        krNetServerSetup setup;
        setup.listener = listener;
        setup.datagram = datagram;
        setup.broadcast = broadcast;
        setup.log = &log;
        setup.broadcastTo = {0x7FFFFFFF, 9000};
        setup.firstWord = 100;
        setup.secondWord = 200;
        manager = std::make_unique<krNetConnectionManager>(sockets, setup);
        scene.SetSceneReceiver(&root);
        scene.SetConnectionManager(manager.get());
    }
    krNetConnection& Admit(uint32_t ip = kDiscoveryPeerIp)
    {
        sockets.QueueIncoming(listener, {ip, 4000});
        manager->Poll(0.0f, false);
        return *manager->GetConnections().back();
    }
    std::string Log() const
    {
        const std::vector<uint8_t>& bytes = file.GetBytes();
        return {bytes.begin(), bytes.end()};
    }

    net::ScriptedSockets sockets;
    net::Handle listener;
    net::Handle datagram;
    net::Handle broadcast;
    krMemoryWriteStream file;
    krLogFile log{file, false, false};
    DiscoveryTestRoot root;
    krNetScene scene;
    std::unique_ptr<krNetConnectionManager> manager;
};

std::vector<uint8_t> DiscoveryHello(int32_t id)
{
    const auto hello = WriteUdpHello(id);
    return {hello.begin(), hello.end()};
}

TEST(krNetDiscovery, DatagramBytesAndTheirReading)
{
    krServerInfo info;
    info.information = 7;
    info.name = krString(u"Srv");
    info.data[0] = 0xAB;
    const auto datagram = WriteDiscoveryDatagram(info, 100, 200);
    const std::vector<uint8_t> start{7, 0, 0, 0, 0x64, 0, 0, 0, 0xc8, 0, 0, 0, 'S', 0, 'r', 0, 'v', 0, 0, 0};
    EXPECT_TRUE(std::equal(start.begin(), start.end(), datagram.begin()));
    EXPECT_EQ(datagram[140], 0xAB);
    const std::optional<krServerInfo> read = ReadDiscoveryDatagram(datagram, {0x7F000001, 5});
    ASSERT_TRUE(read);
    EXPECT_EQ(read->address.ToUtf8(), "127.0.0.1");
    EXPECT_EQ(read->name.ToUtf8(), "Srv");
    EXPECT_EQ(read->firstWord, 100);
    EXPECT_EQ(read->secondWord, 200);
    EXPECT_EQ(read->data[0], 0xAB);

    // 63 units fill the field with the terminator; longer names are cut there.
    for (const int units : {63, 70})
    {
        info.name = krString(std::u16string(size_t(units), u'x'));
        const auto named = WriteDiscoveryDatagram(info, 0, 0);
        EXPECT_EQ(named[12 + 2 * 62], 'x');
        EXPECT_EQ(named[12 + 2 * 63], 0);
        EXPECT_EQ(named[12 + 2 * 63 + 1], 0);
        EXPECT_EQ(ReadDiscoveryDatagram(named, {})->name.Length(), 63);
    }
    // A name without terminator ends with its field; other sizes are no datagram of a server.
    std::vector<uint8_t> unterminated(datagram.begin(), datagram.end());
    std::fill(unterminated.begin() + 12, unterminated.begin() + 140, 'y');
    EXPECT_EQ(ReadDiscoveryDatagram(unterminated, {})->name.Length(), 63);
    for (const size_t size : {size_t(0), size_t(1163), size_t(1165)})
    {
        std::vector<uint8_t> other(size, 0);
        EXPECT_FALSE(ReadDiscoveryDatagram(other, {})) << size;
    }
    // The hello of connection 3.
    EXPECT_EQ(DiscoveryHello(3), (std::vector<uint8_t>{0x7f, 0xf3, 0x58, 0x04, 0x1d, 0x70, 0x32, 0x32, 0x10,
                                                       0, 0, 0, 3, 0, 0, 0}));
}

TEST(krNetDiscovery, BroadcastsLeaveOncePerSecondWithTheSessionObjectsAnswer)
{
    DiscoveryRig rig;
    ConsoleCapture console;
    std::vector<int> frames;
    for (int frame = 1; frame <= 200; ++frame)
    {
        const size_t before = rig.sockets.SentDatagrams(rig.broadcast).size();
        rig.manager->Poll(1.0f / 60.0f, false);
        if (rig.sockets.SentDatagrams(rig.broadcast).size() != before) frames.push_back(frame);
    }
    // The countdown of 1.0 runs out at the 61st frame of 1/60 s; the remainder is lost each time.
    EXPECT_EQ(frames, (std::vector<int>{61, 122, 183}));
    EXPECT_EQ(console.Count(u"Sending broadcast"), 3);
    const net::ScriptedSockets::Datagram& sent = rig.sockets.SentDatagrams(rig.broadcast).front();
    EXPECT_EQ(sent.address, (net::Address{0x7FFFFFFF, 9000}));
    const std::optional<krServerInfo> info = ReadDiscoveryDatagram(sent.bytes, {});
    ASSERT_TRUE(info);
    EXPECT_EQ(info->information, 7);
    EXPECT_EQ(info->name.ToUtf8(), "Srv");
    EXPECT_EQ(info->firstWord, 100);
}

TEST(krNetDiscovery, AdmissionAsksTheSessionObjectAndTakesIdsOfTheLocalRange)
{
    DiscoveryRig rig;
    rig.root.admit = false;
    const net::Handle refused = rig.sockets.QueueIncoming(rig.listener, {kDiscoveryPeerIp, 4000});
    rig.manager->Poll(0.0f, false);
    EXPECT_TRUE(rig.manager->GetConnections().empty());
    EXPECT_FALSE(rig.sockets.IsOpen(refused));
    EXPECT_TRUE(rig.root.connected.empty());
    EXPECT_NE(rig.Log().find("Blocking incoming connection from 10.0.0.9 at TCP port 4000"),
              std::string::npos);

    // Two waiting connections are admitted in two polls; the refused one used no id.
    rig.root.admit = true;
    rig.sockets.QueueIncoming(rig.listener, {kDiscoveryPeerIp, 4001});
    rig.sockets.QueueIncoming(rig.listener, {kDiscoveryPeerIp + 1, 4002});
    rig.manager->Poll(0.0f, false);
    EXPECT_EQ(rig.manager->GetConnections().size(), 1u);
    rig.manager->Poll(0.0f, false);
    EXPECT_EQ(rig.root.connected,
              (std::vector<std::pair<int32_t, int32_t>>{{kDiscoveryFirstId, 0}, {kDiscoveryFirstId + 1, 0}}));
    EXPECT_EQ(rig.root.addresses, (std::vector<std::string>{"10.0.0.9", "10.0.0.9", "10.0.0.10"}));
    EXPECT_NE(rig.Log().find("10.0.0.10 connected at TCP port 4002"), std::string::npos);
    // Without a session object nobody is admitted.
    rig.scene.SetSceneReceiver(nullptr);
    rig.sockets.QueueIncoming(rig.listener, {kDiscoveryPeerIp, 4003});
    rig.manager->Poll(0.0f, false);
    EXPECT_EQ(rig.manager->GetConnections().size(), 2u);
}

TEST(krNetDiscovery, HellosAssociateOnlyTheirOwnConnectionAndJunkCostsNoLookup)
{
    struct Case
    {
        const char* name;
        std::vector<uint8_t> datagram;
        uint32_t ip;
        float wait; // seconds after admission
        bool associated;
    };
    std::vector<uint8_t> shortHello = DiscoveryHello(kDiscoveryFirstId);
    shortHello.pop_back();
    std::vector<uint8_t> wrongMessage = DiscoveryHello(kDiscoveryFirstId);
    wrongMessage[4] ^= 1;
    std::vector<uint8_t> wrongLength = DiscoveryHello(kDiscoveryFirstId);
    wrongLength[8] = 17;
    const Case cases[] = {
        {"hello", DiscoveryHello(kDiscoveryFirstId), kDiscoveryPeerIp, 0.0f, true},
        {"hello at 5 s", DiscoveryHello(kDiscoveryFirstId), kDiscoveryPeerIp, 5.0f, true},
        {"15 bytes", shortHello, kDiscoveryPeerIp, 0.0f, false},
        {"another message", wrongMessage, kDiscoveryPeerIp, 0.0f, false},
        {"length 17", wrongLength, kDiscoveryPeerIp, 0.0f, false},
        {"wrong id", DiscoveryHello(kDiscoveryFirstId + 1), kDiscoveryPeerIp, 0.0f, false},
        {"wrong address", DiscoveryHello(kDiscoveryFirstId), kDiscoveryPeerIp + 1, 0.0f, false},
        {"hello after 5 s", DiscoveryHello(kDiscoveryFirstId), kDiscoveryPeerIp, 5.5f, false},
    };
    for (const Case& c : cases)
    {
        DiscoveryRig rig;
        krNetConnection& connection = rig.Admit();
        rig.manager->Poll(c.wait, false);
        rig.sockets.QueueDatagram(rig.datagram, c.datagram, {c.ip, 6000});
        rig.manager->Poll(0.0f, true);
        EXPECT_EQ(connection.IsAssociated(), c.associated) << c.name;
        const bool blocked = rig.Log().find("Blocking incoming connection") != std::string::npos;
        // Malformed datagrams are dropped before a lookup, without a line.
        EXPECT_EQ(blocked, ReadUdpHello(c.datagram).has_value() && !c.associated) << c.name;
        if (!c.associated) continue;
        EXPECT_EQ(connection.udpPeer, (net::Address{kDiscoveryPeerIp, 6000}));
        // The confirmation: 32 zero bytes for the client's own receiver, by UDP.
        const std::vector<net::ScriptedSockets::Datagram>& sent = rig.sockets.SentDatagrams(rig.datagram);
        ASSERT_EQ(sent.size(), 1u) << c.name;
        std::vector<uint8_t> expected =
            FrameNetPacket(1, krBogusMessage::ClassId, std::vector<uint8_t>(32, 0));
        EXPECT_EQ(sent[0].bytes, expected) << c.name;
        EXPECT_EQ(sent[0].address, connection.udpPeer);
        // A second hello changes nothing.
        rig.sockets.QueueDatagram(rig.datagram, DiscoveryHello(kDiscoveryFirstId), {kDiscoveryPeerIp, 6001});
        rig.manager->Poll(0.0f, true);
        EXPECT_EQ(connection.udpPeer.port, 6000) << c.name;
        EXPECT_NE(rig.Log().find("Blocking incoming connection from 10.0.0.9 at UDP port 6001"),
                  std::string::npos);
    }

    // 10,000 junk datagrams: 64 a poll, no line of their own, and the hello
    // behind them still counts; the console hears their sum once a second.
    ConsoleCapture console;
    DiscoveryRig rig;
    krNetConnection& connection = rig.Admit();
    for (int i = 0; i < 10000; ++i)
        rig.sockets.QueueDatagram(rig.datagram, std::vector<uint8_t>(size_t(i % 40), uint8_t(i)),
                                  {kDiscoveryPeerIp, 7});
    rig.sockets.QueueDatagram(rig.datagram, DiscoveryHello(kDiscoveryFirstId), {kDiscoveryPeerIp, 6000});
    int polls = 0;
    while (!connection.IsAssociated() && polls < 1000)
    {
        rig.manager->Poll(0.001f, false);
        ++polls;
    }
    EXPECT_EQ(polls, 10001 / 64 + 1);
    EXPECT_EQ(rig.Log().find("UDP port 7"), std::string::npos);
    EXPECT_EQ(console.Count(u"Refused"), 0);
    rig.root.admit = false;
    rig.sockets.QueueIncoming(rig.listener, {kDiscoveryPeerIp, 4001});
    rig.manager->Poll(1.0f, false);
    rig.manager->Poll(1.0f, false);
    EXPECT_EQ(console.Count(u"Refused 10000 datagrams and 1 connections"), 1);
    EXPECT_EQ(console.Count(u"Refused"), 1) << "nothing refused since";
}
} // namespace
