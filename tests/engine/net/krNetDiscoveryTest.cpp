// The server's side of finding and joining a direct session over scripted
// sockets: the discovery datagram's bytes, the broadcast's rhythm, the login
// that admission waits for, admission through the session object, the token
// and the UDP hello, with the hostile streams and datagrams.
#include "engine/core/io/krMemoryStream.h"
#include "engine/net/krDirectDatagrams.h"
#include "engine/net/krNetConnectionManager.h"
#include "engine/net/krNetPacket.h"
#include "engine/net/krNetScene.h"
#include "tests/engine/net/krNetTestPeers.h"
#include "tests/support/doubles/ScriptedSockets.h"
#include "tests/support/krConsoleTestSink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace
{
// The server's session object: names the server, admits as told, and keeps the admitted pairs.
class DiscoveryTestRoot : public krMessageReceiver
{
    KR_CLASS(DiscoveryTestRoot, krMessageReceiver)
public:
    // Routes the three messages the manager raises through the scene to this object: the server
    // info a broadcast carries, the per-stream admission question, and the notice of a new
    // connection.
    static void DeclareMessages(krMessageDeclarer<DiscoveryTestRoot>& messages)
    {
        messages.Handle<krServerMessage, &DiscoveryTestRoot::OnServer>();
        messages.Handle<krFilterConnection, &DiscoveryTestRoot::OnFilter>();
        messages.Handle<krConnectMessage, &DiscoveryTestRoot::OnConnect>();
    }
    // Whatever is written here is what each broadcast carries: the broadcast test reads back
    // information 7 and the name "Srv".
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
    // connection1 is the id the manager gave the new connection. The admission test expects
    // consecutive ids from kDiscoveryFirstId, each paired with a 0 second value.
    void OnConnect(void*, int32_t size, int32_t connection1, int32_t connection2)
    {
        EXPECT_EQ(size, 1);
        connected.push_back({connection1, connection2});
    }
    krString name = krString(u"Srv");
    // Tests set this to false to make the next admission question refuse the stream.
    bool admit = true;
    std::vector<std::string> addresses;
    std::vector<std::pair<int32_t, int32_t>> connected;
};

constexpr uint32_t kDiscoveryPeerIp = 0x0A000009;
// The id the manager hands the first connection it admits. A refused or timed-out stream leaves it
// unused.
constexpr int32_t kDiscoveryFirstId = int32_t(krScene::kFirstLocalId);

// A server under test on three scripted sockets: the TCP listener, the datagram socket for hellos,
// and the broadcast socket. It logs into an in-memory file that the tests search.
struct DiscoveryRig
{
    // The initializers read sockets, which works only because sockets is declared before the three
    // handles. Likewise log is declared after file, which it writes into. The scene is bound to
    // root and the manager only after the manager exists.
    DiscoveryRig()
        : listener(sockets.AddSocket()), datagram(sockets.AddSocket()), broadcast(sockets.AddSocket())
    {
        krNetServerSetup setup;
        setup.listener = listener;
        setup.datagram = datagram;
        setup.broadcast = broadcast;
        setup.log = &log;
        // Every discovery broadcast is sent to this address and port. The broadcast test checks
        // the first one. firstWord and secondWord reappear inside each datagram as 100 and 200.
        setup.broadcastTo = {0x7FFFFFFF, 9000};
        setup.firstWord = 100;
        setup.secondWord = 200;
        manager = std::make_unique<krNetConnectionManager>(sockets, setup);
        scene.SetSceneReceiver(&root);
        scene.SetConnectionManager(manager.get());
    }
    // A stream that logs in at once.
    net::Handle Incoming(uint32_t ip = kDiscoveryPeerIp, uint16_t port = 4000)
    {
        const net::Handle stream = sockets.QueueIncoming(listener, {ip, port});
        const auto login = WriteDirectLogin();
        sockets.QueueRead(stream, {login.begin(), login.end()});
        return stream;
    }
    // One zero-time poll accepts, logs in and admits. The last connection in the list is returned,
    // so this is only meaningful while root.admit is true.
    krNetConnection& Admit(uint32_t ip = kDiscoveryPeerIp)
    {
        Incoming(ip);
        manager->Poll(0.0f, false);
        return *manager->GetConnections().back();
    }
    std::string Log() const
    {
        // Copies the whole log written so far, so each call sees every earlier line.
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

// Both helpers copy the fixed byte arrays into vectors so they compare against scripted socket
// buffers.
std::vector<uint8_t> DiscoveryHello(int32_t id, uint64_t token)
{
    const auto hello = WriteUdpHello(id, token);
    return {hello.begin(), hello.end()};
}

std::vector<uint8_t> LoginBytes()
{
    const auto login = WriteDirectLogin();
    return {login.begin(), login.end()};
}

TEST(krNetDiscovery, DatagramBytesAndTheirReading)
{
    krServerInfo info;
    info.information = 7;
    info.name = krString(u"Srv");
    info.data[0] = 0xAB;
    const auto datagram = WriteDiscoveryDatagram(info, 100, 200);
    // Layout read from these checks: information at byte 0, firstWord at 4 (0x64), secondWord at 8
    // (0xc8), all low byte first. The UTF-16 name with its terminator starts at byte 12, and the
    // data field starts at 140.
    const std::vector<uint8_t> start{7, 0, 0, 0, 0x64, 0, 0, 0, 0xc8, 0, 0, 0, 'S', 0, 'r', 0, 'v', 0, 0, 0};
    EXPECT_TRUE(std::equal(start.begin(), start.end(), datagram.begin()));
    EXPECT_EQ(datagram[140], 0xAB);
    // Reading takes the server's address from the sender, not from the bytes: {0x7F000001, 5}
    // reads back as 127.0.0.1.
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
        // With 63 units the last 'x' sits at bytes 136 and 137 and the terminator at 138 and 139.
        // With 70 units the same bytes hold the same values, so the written name is cut to 63.
        info.name = krString(std::u16string(size_t(units), u'x'));
        const auto named = WriteDiscoveryDatagram(info, 0, 0);
        EXPECT_EQ(named[12 + 2 * 62], 'x');
        EXPECT_EQ(named[12 + 2 * 63], 0);
        EXPECT_EQ(named[12 + 2 * 63 + 1], 0);
        EXPECT_EQ(ReadDiscoveryDatagram(named, {})->name.Length(), 63);
    }
    // A name without terminator ends with its field; other sizes are no datagram of a server.
    std::vector<uint8_t> unterminated(datagram.begin(), datagram.end());
    // Filling bytes 12 to 139 leaves no zero unit among the name field's 64 units, yet the reader
    // still stops at 63.
    std::fill(unterminated.begin() + 12, unterminated.begin() + 140, 'y');
    EXPECT_EQ(ReadDiscoveryDatagram(unterminated, {})->name.Length(), 63);
    // The test expects one byte too few (1163) or one too many (1165) to be rejected as well as
    // the empty buffer, so only 1164 bytes read as a discovery datagram.
    for (const size_t size : {size_t(0), size_t(1163), size_t(1165)})
    {
        std::vector<uint8_t> other(size, 0);
        EXPECT_FALSE(ReadDiscoveryDatagram(other, {})) << size;
    }
    // The hello of connection 3 with its token, low byte first.
    EXPECT_EQ(DiscoveryHello(3, 0x0807060504030201u),
              (std::vector<uint8_t>{0x7f, 0xf3, 0x58, 0x04, 0x1d, 0x70, 0x32, 0x32, 0x18, 0, 0, 0,
                                    3,    0,    0,    0,    1,    2,    3,    4,    5,    6, 7, 8}));
    // Reading the same 24 bytes back yields the connection id from bytes 12 to 15 and the token
    // from bytes 16 to 23.
    const std::optional<krUdpHello> hello = ReadUdpHello(DiscoveryHello(3, 0x0807060504030201u));
    ASSERT_TRUE(hello);
    EXPECT_EQ(hello->connectionId, 3);
    EXPECT_EQ(hello->token, 0x0807060504030201u);
    // The login: to the server's session object, krDirectLogin, the version 1.
    EXPECT_EQ(LoginBytes(),
              (std::vector<uint8_t>{0, 0, 0, 0, 0x8b, 0xaf, 0x16, 0x79, 0x10, 0, 0, 0, 1, 0, 0, 0}));
}

TEST(krNetDiscovery, BroadcastsLeaveOncePerSecondWithTheSessionObjectsAnswer)
{
    DiscoveryRig rig;
    ConsoleCapture console;
    std::vector<int> frames;
    for (int frame = 1; frame <= 200; ++frame)
    {
        // A frame counts as a broadcast when the broadcast socket's sent list grows during that
        // frame's 1/60 s poll.
        const size_t before = rig.sockets.SentDatagrams(rig.broadcast).size();
        rig.manager->Poll(1.0f / 60.0f, false);
        if (rig.sockets.SentDatagrams(rig.broadcast).size() != before) frames.push_back(frame);
    }
    // The countdown of 1.0 runs out at the 61st frame of 1/60 s; the remainder is lost each time.
    EXPECT_EQ(frames, (std::vector<int>{61, 122, 183}));
    EXPECT_EQ(console.Count(u"Sending broadcast"), 3);
    // The first broadcast went to setup.broadcastTo and carries the values from OnServer together
    // with setup's firstWord.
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
    // The refused stream's login arrives complete, so admission depends only on the session
    // object's answer.
    rig.root.admit = false;
    const net::Handle refused = rig.Incoming(kDiscoveryPeerIp, 4000);
    rig.manager->Poll(0.0f, false);
    EXPECT_TRUE(rig.manager->GetConnections().empty());
    EXPECT_FALSE(rig.sockets.IsOpen(refused));
    EXPECT_TRUE(rig.root.connected.empty());
    EXPECT_NE(rig.Log().find("Blocking incoming connection from 10.0.0.9 at TCP port 4000"),
              std::string::npos);

    // Two waiting connections are admitted in two polls; the refused one used no id.
    rig.root.admit = true;
    // Both streams are queued before a single poll, but only one is admitted in it, and the second
    // follows in the next poll.
    rig.Incoming(kDiscoveryPeerIp, 4001);
    rig.Incoming(kDiscoveryPeerIp + 1, 4002);
    rig.manager->Poll(0.0f, false);
    EXPECT_EQ(rig.manager->GetConnections().size(), 1u);
    rig.manager->Poll(0.0f, false);
    // Ids run kDiscoveryFirstId, then kDiscoveryFirstId + 1, so the stream refused above took
    // none.
    EXPECT_EQ(rig.root.connected,
              (std::vector<std::pair<int32_t, int32_t>>{{kDiscoveryFirstId, 0}, {kDiscoveryFirstId + 1, 0}}));
    EXPECT_EQ(rig.root.addresses, (std::vector<std::string>{"10.0.0.9", "10.0.0.9", "10.0.0.10"}));
    EXPECT_NE(rig.Log().find("10.0.0.10 connected at TCP port 4002"), std::string::npos);
    // Without a session object nobody is admitted.
    rig.scene.SetSceneReceiver(nullptr);
    rig.Incoming(kDiscoveryPeerIp, 4003);
    rig.manager->Poll(0.0f, false);
    // Still two connections after the poll, so the stream from port 4003 was not admitted while
    // the scene has no receiver.
    EXPECT_EQ(rig.manager->GetConnections().size(), 2u);
}

// A stream takes a player's place only by the session's login, within five
// seconds: a silent, junk or closed one is closed without asking the session
// object and uses no connection id.
TEST(krNetDiscovery, AStreamIsAdmittedOnlyByItsLoginInTime)
{
    // Cutting at byte 5 leaves an incomplete login that the later part completes. Byte 12 is the
    // version field that otherVersion changes from 1 to 2.
    const std::vector<uint8_t> login = LoginBytes();
    const std::vector<uint8_t> start(login.begin(), login.begin() + 5);
    const std::vector<uint8_t> rest(login.begin() + 5, login.end());
    std::vector<uint8_t> otherVersion = login;
    otherVersion[12] = 2;
    struct Case
    {
        const char* name;
        std::vector<uint8_t> first;
        float later; // seconds until the second part comes
        std::vector<uint8_t> second;
        bool close; // the peer closes after the first part
        bool admitted;
        const char* why;
    };
    // The waiting loop polls in 0.5 s steps until it reaches c.later. A later of 5.0 means ten
    // polls, exactly 5 s, and the stream is still admitted. A later of 5.5 means eleven polls, 5.5
    // s, and the stream is closed.
    const Case cases[] = {
        {"login", login, 0.0f, {}, false, true, ""},
        {"login in two parts, the rest at 5 s", start, 5.0f, rest, false, true, ""},
        {"the rest after 5 s", start, 5.5f, rest, false, false, "no login in time"},
        {"silent", {}, 5.5f, {}, false, false, "no login in time"},
        {"junk", std::vector<uint8_t>(16, 0x5A), 0.0f, {}, false, false, "no login"},
        {"another version", otherVersion, 0.0f, {}, false, false, "no login"},
        {"closed before the login", start, 0.0f, {}, true, false, "closed before its login"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        DiscoveryRig rig;
        const net::Handle stream = rig.sockets.QueueIncoming(rig.listener, {kDiscoveryPeerIp, 4000});
        if (!c.first.empty()) rig.sockets.QueueRead(stream, c.first);
        if (c.close) rig.sockets.QueueClose(stream);
        // This first poll accepts the stream and reads whatever part was queued. The poll after
        // the wait reads the second part, if any.
        rig.manager->Poll(0.0f, false);
        for (float waited = 0.0f; waited < c.later; waited += 0.5f)
            rig.manager->Poll(0.5f, false);
        if (!c.second.empty()) rig.sockets.QueueRead(stream, c.second);
        rig.manager->Poll(0.0f, false);
        // Every stream has left the waiting list by now, either admitted or closed.
        EXPECT_EQ(rig.manager->WaitingLoginCount(), 0u);
        EXPECT_EQ(rig.sockets.IsOpen(stream), c.admitted);
        if (!c.admitted)
        {
            EXPECT_TRUE(rig.manager->GetConnections().empty());
            EXPECT_TRUE(rig.root.addresses.empty()) << "the session object is not asked";
            EXPECT_NE(
                rig.Log().find(std::string("Blocking incoming connection from 10.0.0.9 at TCP port 4000: ") +
                               c.why),
                std::string::npos)
                << rig.Log();
            // The next one that logs in gets the first id.
            rig.Admit();
        }
        ASSERT_EQ(rig.root.connected.size(), 1u);
        EXPECT_EQ(rig.root.connected[0].first, kDiscoveryFirstId);
        // The token is the first packet the admitted stream carries.
        krNetConnection& admitted = *rig.manager->GetConnections().back();
        // Flushing pushes queued packets into the scripted socket, so Sent holds what was written.
        // The first 20 bytes must be the framed token and nothing else.
        rig.manager->FlushAll();
        const auto tokenBytes = WriteDirectToken(admitted.token);
        const std::vector<uint8_t> token(tokenBytes.begin(), tokenBytes.end());
        const std::vector<uint8_t>& sent = rig.sockets.Sent(admitted.tcpSocket);
        ASSERT_GE(sent.size(), 20u);
        EXPECT_EQ(std::vector<uint8_t>(sent.begin(), sent.begin() + 20),
                  FrameNetPacket(1, krDirectToken::ClassId, token));
    }

    // At most 16 streams wait at once; more are closed as they come, and
    // those waiting are closed with the window.
    DiscoveryRig rig;
    // One silent stream per poll: the first 16 wait for a login, and the 17th (port 5016) is
    // closed on arrival. A single 5.5 s poll then times out all 16 together.
    std::vector<net::Handle> silent;
    for (int i = 0; i < 17; ++i)
    {
        silent.push_back(rig.sockets.QueueIncoming(rig.listener, {kDiscoveryPeerIp, uint16_t(5000 + i)}));
        rig.manager->Poll(0.0f, false);
    }
    EXPECT_EQ(rig.manager->WaitingLoginCount(), 16u);
    EXPECT_FALSE(rig.sockets.IsOpen(silent.back()));
    EXPECT_NE(rig.Log().find("at TCP port 5016: too many waiting"), std::string::npos);
    rig.manager->Poll(5.5f, false);
    EXPECT_EQ(rig.manager->WaitingLoginCount(), 0u);
    EXPECT_TRUE(std::ranges::none_of(silent, [&](net::Handle h) { return rig.sockets.IsOpen(h); }));
}

TEST(krNetDiscovery, HellosAssociateOnlyTheirOwnConnectionAndJunkCostsNoLookup)
{
    // Each datagram from the token the connection was handed.
    using Hello = std::function<std::vector<uint8_t>(uint64_t token)>;
    // Each case builds its datagram from the real token only after admission, so only the named
    // change makes it differ from a valid hello.
    struct Case
    {
        const char* name;
        Hello datagram;
        uint32_t ip;
        float wait; // seconds after admission
        bool associated;
    };
    const auto own = [](int32_t id) { return [id](uint64_t token) { return DiscoveryHello(id, token); }; };
    // Builds a valid hello for the first id and overwrites one byte. Byte 4 and byte 8 are the
    // ones the "another message" and "length 25" cases alter.
    const auto changed = [](size_t at, uint8_t value)
    {
        return [at, value](uint64_t token)
        {
            std::vector<uint8_t> bytes = DiscoveryHello(kDiscoveryFirstId, token);
            bytes[at] = value;
            return bytes;
        };
    };
    // "hello at 5 s" is still accepted and "hello after 5 s" is not. This is the same deadline as
    // the login's. The "old 16 bytes" case truncates the datagram and sets byte 8 to match its new
    // size.
    const Case cases[] = {
        {"hello", own(kDiscoveryFirstId), kDiscoveryPeerIp, 0.0f, true},
        {"hello at 5 s", own(kDiscoveryFirstId), kDiscoveryPeerIp, 5.0f, true},
        {"23 bytes",
         [](uint64_t token)
         {
             std::vector<uint8_t> bytes = DiscoveryHello(kDiscoveryFirstId, token);
             bytes.pop_back();
             return bytes;
         },
         kDiscoveryPeerIp, 0.0f, false},
        {"the old 16 bytes",
         [](uint64_t token)
         {
             std::vector<uint8_t> bytes = DiscoveryHello(kDiscoveryFirstId, token);
             bytes.resize(16);
             bytes[8] = 16;
             return bytes;
         },
         kDiscoveryPeerIp, 0.0f, false},
        {"another message", changed(4, 0), kDiscoveryPeerIp, 0.0f, false},
        {"length 25", changed(8, 25), kDiscoveryPeerIp, 0.0f, false},
        {"wrong id", own(kDiscoveryFirstId + 1), kDiscoveryPeerIp, 0.0f, false},
        {"a guessed token", [](uint64_t token) { return DiscoveryHello(kDiscoveryFirstId, token ^ 1); },
         kDiscoveryPeerIp, 0.0f, false},
        {"no token", [](uint64_t) { return DiscoveryHello(kDiscoveryFirstId, 0); }, kDiscoveryPeerIp, 0.0f,
         false},
        {"wrong address", own(kDiscoveryFirstId), kDiscoveryPeerIp + 1, 0.0f, false},
        {"hello after 5 s", own(kDiscoveryFirstId), kDiscoveryPeerIp, 5.5f, false},
    };
    for (const Case& c : cases)
    {
        DiscoveryRig rig;
        krNetConnection& connection = rig.Admit();
        // A real token is never 0, so the "no token" case differs from the true token.
        ASSERT_NE(connection.token, 0u) << c.name;
        // The wait is spent in a single poll before the hello is queued.
        rig.manager->Poll(c.wait, false);
        const std::vector<uint8_t> datagram = c.datagram(connection.token);
        rig.sockets.QueueDatagram(rig.datagram, datagram, {c.ip, 6000});
        rig.manager->Poll(0.0f, true);
        EXPECT_EQ(connection.IsAssociated(), c.associated) << c.name;
        // A block line is expected only for datagrams that still read as a hello: wrong id,
        // guessed token, no token, wrong address, and after 5 s. The truncated, 16-byte,
        // other-message and length-25 datagrams leave no line.
        const bool blocked = rig.Log().find("Blocking incoming connection") != std::string::npos;
        // Malformed datagrams are dropped before a lookup, without a line.
        EXPECT_EQ(blocked, ReadUdpHello(datagram).has_value() && !c.associated) << c.name;
        if (!c.associated) continue;
        EXPECT_EQ(connection.udpPeer, (net::Address{kDiscoveryPeerIp, 6000}));
        // The confirmation: 32 zero bytes for the client's own receiver, by UDP.
        const std::vector<net::ScriptedSockets::Datagram>& sent = rig.sockets.SentDatagrams(rig.datagram);
        // Exactly one datagram is sent back, and it goes to the address the hello came from.
        ASSERT_EQ(sent.size(), 1u) << c.name;
        std::vector<uint8_t> expected =
            FrameNetPacket(1, krBogusMessage::ClassId, std::vector<uint8_t>(32, 0));
        EXPECT_EQ(sent[0].bytes, expected) << c.name;
        EXPECT_EQ(sent[0].address, connection.udpPeer);
        // A second hello changes nothing.
        rig.sockets.QueueDatagram(rig.datagram, DiscoveryHello(kDiscoveryFirstId, connection.token),
                                  {kDiscoveryPeerIp, 6001});
        // The same valid hello from port 6001 is refused with a log line and the association keeps
        // port 6000, so the first hello fixes the peer.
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
    // Junk sizes cycle from 0 to 39 bytes, each byte equal to the low byte of i, all from port 7.
    for (int i = 0; i < 10000; ++i)
        rig.sockets.QueueDatagram(rig.datagram, std::vector<uint8_t>(size_t(i % 40), uint8_t(i)),
                                  {kDiscoveryPeerIp, 7});
    rig.sockets.QueueDatagram(rig.datagram, DiscoveryHello(kDiscoveryFirstId, connection.token),
                              {kDiscoveryPeerIp, 6000});
    int polls = 0;
    while (!connection.IsAssociated() && polls < 1000)
    {
        rig.manager->Poll(0.001f, false);
        ++polls;
    }
    // The hello is the 10001st datagram. At 64 datagrams a poll, 156 polls read 9984 of them, and
    // the 157th poll reaches the hello among the last 17.
    EXPECT_EQ(polls, 10001 / 64 + 1);
    EXPECT_EQ(rig.Log().find("UDP port 7"), std::string::npos);
    // After 157 polls of 0.001 s no second has passed, so no summary has been printed yet.
    EXPECT_EQ(console.Count(u"Refused"), 0);
    // A refused stream adds one connection to the refusal count. The first 1 s poll prints the
    // summary of the junk and this stream together. The second 1 s poll finds nothing new and
    // prints nothing.
    rig.root.admit = false;
    rig.Incoming(kDiscoveryPeerIp, 4001);
    rig.manager->Poll(1.0f, false);
    rig.manager->Poll(1.0f, false);
    EXPECT_EQ(console.Count(u"Refused 10000 datagrams and 1 connections"), 1);
    EXPECT_EQ(console.Count(u"Refused"), 1) << "nothing refused since";
}
} // namespace
