#pragma once
// A direct-session server on scripted sockets for tests: clients added by
// their id, each with an open stream and, unless asked otherwise, an
// associated UDP path; what went out to a client or still waits for it is
// read back as packets.
#include "engine/net/krNetClientConnection.h"
#include "engine/net/krNetConnectionManager.h"
#include "engine/net/krNetPacket.h"
#include "tests/support/doubles/ScriptedSockets.h"

#include <algorithm>
#include <memory>
#include <span>
#include <string>
#include <vector>

struct krTestPacket
{
    int32_t target = 0;
    int32_t messageId = 0;
    std::vector<uint8_t> payload;
    bool operator==(const krTestPacket&) const = default;
};

// The scripted sockets the test servers of a program share.
inline net::ScriptedSockets& TestNetSockets()
{
    static net::ScriptedSockets sockets;
    return sockets;
}

inline std::unique_ptr<krNetConnectionManager> MakeTestNetServer()
{
    return std::make_unique<krNetConnectionManager>(TestNetSockets(), krNetServerSetup{});
}

// The client with the pair (id, 0), from the address 10.0.0.<id>.
inline krNetConnection& AddTestNetClient(krNetConnectionManager& server, int32_t id, bool associated = true)
{
    net::ScriptedSockets& sockets = TestNetSockets();
    const net::Address address{0x0A000000u | uint32_t(id & 255), uint16_t(40000 + (id & 1023))};
    krNetConnection& connection = server.AddConnection(sockets.AddSocket(), address, id);
    if (associated)
    {
        connection.udpSocket = sockets.AddSocket();
        connection.udpPeer = address;
    }
    return connection;
}

// Whole packets back to back, as a stream or a datagram carries them.
inline std::vector<krTestPacket> DecodeTestPackets(std::span<const uint8_t> bytes)
{
    std::vector<krTestPacket> packets;
    while (bytes.size() >= size_t(kNetPacketHeaderSize))
    {
        const int32_t length = ReadNetPacketWord(bytes.data() + 8);
        if (length < kNetPacketHeaderSize || size_t(length) > bytes.size()) break;
        packets.push_back({ReadNetPacketWord(bytes.data()),
                           ReadNetPacketWord(bytes.data() + 4),
                           {bytes.begin() + kNetPacketHeaderSize, bytes.begin() + length}});
        bytes = bytes.subspan(size_t(length));
    }
    return packets;
}

// Sent on the client's stream, then still queued for it.
inline std::vector<krTestPacket> TestReliablePackets(krNetConnectionManager& server, int32_t id)
{
    const krNetConnection& connection = server.FindConnection(id, 0);
    std::vector<uint8_t> bytes = TestNetSockets().Sent(connection.tcpSocket);
    bytes.insert(bytes.end(), connection.reliableBuffer, connection.reliableBuffer + connection.reliableFill);
    return DecodeTestPackets(bytes);
}

// Sent on the client's UDP path, then still queued for it.
inline std::vector<krTestPacket> TestUnreliablePackets(krNetConnectionManager& server, int32_t id)
{
    const krNetConnection& connection = server.FindConnection(id, 0);
    std::vector<uint8_t> bytes;
    for (const net::ScriptedSockets::Datagram& datagram :
         TestNetSockets().SentDatagrams(connection.udpSocket))
        bytes.insert(bytes.end(), datagram.bytes.begin(), datagram.bytes.end());
    bytes.insert(bytes.end(), connection.unreliableBuffer,
                 connection.unreliableBuffer + connection.unreliableFill);
    return DecodeTestPackets(bytes);
}

// Every packet sent or queued for any client, both ways.
inline size_t TestNetPacketCount(krNetConnectionManager& server)
{
    size_t count = 0;
    for (const std::unique_ptr<krNetConnection>& connection : server.GetConnections())
        count += TestReliablePackets(server, connection->pair[0]).size() +
                 TestUnreliablePackets(server, connection->pair[0]).size();
    return count;
}

// What a server sent or queued for one client since the lines were made or
// cleared: "Reliable <target> <message id> <payload size>", then the same
// with "Unreliable". The client is added when the server lacks it.
class TestNetSendLines
{
public:
    explicit TestNetSendLines(krNetConnectionManager& server, int32_t client = kClient)
        : server_(server), client_(client)
    {
        if (!server.FindConnection(client, 0).IsOpen()) AddTestNetClient(server, client);
        Clear();
    }
    // The client's id unless another is given.
    static constexpr int32_t kClient = 5;

    std::vector<std::string> Calls() const
    {
        std::vector<std::string> lines;
        Append(lines, "Reliable ", TestReliablePackets(server_, client_), reliableSeen_);
        Append(lines, "Unreliable ", TestUnreliablePackets(server_, client_), unreliableSeen_);
        return lines;
    }
    void Clear()
    {
        reliableSeen_ = TestReliablePackets(server_, client_).size();
        unreliableSeen_ = TestUnreliablePackets(server_, client_).size();
    }

private:
    static void Append(std::vector<std::string>& lines, const char* kind,
                       const std::vector<krTestPacket>& packets, size_t seen)
    {
        for (size_t i = seen; i < packets.size(); ++i)
            lines.push_back(kind + std::to_string(packets[i].target) + " " +
                            std::to_string(packets[i].messageId) + " " +
                            std::to_string(packets[i].payload.size()));
    }

    krNetConnectionManager& server_;
    int32_t client_;
    size_t reliableSeen_ = 0;
    size_t unreliableSeen_ = 0;
};

// The streams of the clients MakeTestNetClient made, each with the size of
// the login that opened it.
struct krTestClientStream
{
    net::Handle stream = net::kInvalidHandle;
    size_t login = 0;
};
inline std::vector<krTestClientStream>& TestClientStreams()
{
    static std::vector<krTestClientStream> streams;
    return streams;
}

// A client joined to a server at 10.0.0.1:7000 over the scripted sockets.
inline std::unique_ptr<krNetClientConnection> MakeTestNetClient()
{
    const net::Handle stream = TestNetSockets().AddSocket();
    auto client = std::make_unique<krNetClientConnection>(
        TestNetSockets(), krNetClientSetup{stream, net::kInvalidHandle, {0x0A000001u, 7000}});
    TestClientStreams().push_back({stream, TestNetSockets().Sent(stream).size()});
    return client;
}

// "Send <target> <message id> <payload size>".
inline std::string TestSendLine(const krTestPacket& packet)
{
    return "Send " + std::to_string(packet.target) + " " + std::to_string(packet.messageId) + " " +
           std::to_string(packet.payload.size());
}

// The packets every test client put on its stream since the lines were made,
// after its login.
class TestClientSendLines
{
public:
    TestClientSendLines()
    {
        for (const krTestClientStream& client : TestClientStreams())
            seen_.push_back(TestNetSockets().Sent(client.stream).size());
    }
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        for (const krTestPacket& packet : Packets())
            lines.push_back(TestSendLine(packet));
        return lines;
    }
    std::vector<krTestPacket> Packets() const
    {
        std::vector<krTestPacket> packets;
        const std::vector<krTestClientStream>& streams = TestClientStreams();
        for (size_t i = 0; i < streams.size(); ++i)
        {
            const std::vector<uint8_t>& sent = TestNetSockets().Sent(streams[i].stream);
            const size_t from = std::min(i < seen_.size() ? seen_[i] : streams[i].login, sent.size());
            for (krTestPacket& packet : DecodeTestPackets(std::span<const uint8_t>(sent).subspan(from)))
                packets.push_back(std::move(packet));
        }
        return packets;
    }

private:
    std::vector<size_t> seen_;
};
