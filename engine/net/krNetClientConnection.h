#pragma once
// The client side of a direct session: one TCP stream to the server and one
// UDP socket, packets reassembled from both and handed through the delivery
// gate to the bound client scene, the client's own packets queued and sent on
// the stream, and the session ended after 30 s without a send. The stream
// opens with the session's login; the token the server answers with goes into
// the UDP hello. Before a session it searches: it reads the servers' discovery
// broadcasts and tells its session object of each. Main thread only; no call
// waits.
#include "platform/net/Sockets.h"

#include <cstdint>
#include <memory>
#include <span>

class krNetClientScene;

// How a client starts: joined (a connected TCP stream and the server's
// address, its UDP port the same as its TCP one) or searching (a UDP socket on
// which broadcasts arrive). The connection owns the sockets from then on.
struct krNetClientSetup
{
    net::Handle stream = net::kInvalidHandle;
    net::Handle discovery = net::kInvalidHandle;
    net::Address server;
};

class krNetClientConnection
{
public:
    static constexpr int32_t kReceiveCapacity = 1048576;
    // The bound of the queue of unsent bytes; a send that finds no room ends the session.
    static constexpr int32_t kSendCapacity = 65536;
    static constexpr float kSilenceLimit = 30.0f;
    // What an orderly close by the server leaves of the silence limit.
    static constexpr float kClosedSilence = 25.0f;
    static constexpr int32_t kDatagramsPerPoll = 64;
    static constexpr float kReceptionLineInterval = 1.0f;

    krNetClientConnection(net::Sockets& sockets, const krNetClientSetup& setup);
    ~krNetClientConnection();
    krNetClientConnection(const krNetClientConnection&) = delete;
    krNetClientConnection& operator=(const krNetClientConnection&) = delete;

    // The frame's step: while searching, the discovery broadcasts; else the
    // receive loops when asked, the queued sends and the silence limit.
    void Poll(float dt, bool receive);
    // Both receive loops.
    void Receive();
    // One packet to the server, queued behind what is still unsent.
    void Send(int32_t target, int32_t messageId, std::span<const uint8_t> payload);
    // Opens the UDP path to the server and sends the hello for the connection
    // id, with the token the server gave, once.
    void OpenUnreliable(int32_t connectionId);
    // Ends the search: a TCP stream to the server at that address (its UDP port
    // the same); false, still searching, when it cannot be opened.
    bool Join(const net::Address& server);
    void CloseSocketPair();

    bool IsSearching() const { return searching_; }
    bool IsOpen() const { return tcp_ != net::kInvalidHandle; }
    bool HasUnreliable() const { return udp_ != net::kInvalidHandle; }
    float GetSilence() const { return silence_; }
    void SetSilence(float seconds) { silence_ = seconds; }
    int32_t GetQueuedBytes() const { return sendFill_; }
    const net::Address& GetServer() const { return server_; }
    net::Handle GetStream() const { return tcp_; }
    net::Handle GetDatagramSocket() const { return udp_; }

    // Set by krNetClientScene::SetConnection; not owned.
    krNetClientScene* scene = nullptr;
    // The first word of the pair the server gave this client; set by the
    // session object when the server confirms it.
    int32_t connectionId = 0;
    // What the server's stream handed out for the hello; 0 until it has.
    uint64_t GetToken() const { return token_; }

private:
    void ReceiveStream();
    void ReceiveDatagrams();
    void ReceiveDiscovery(float dt);
    // Hands on every whole packet at the front of the bytes; the count used.
    // A length below the header or above the buffer is a protocol error.
    int32_t DeliverPackets(const uint8_t* bytes, int32_t count, bool stream);
    void FlushSends();
    // The first packet of a stream: who this client is.
    void SendLogin();
    // The session layer's own packet from the server; false for any other.
    bool TakeSessionPacket(int32_t target, int32_t messageId, std::span<const uint8_t> payload, bool stream);
    // A broken stream: one line, the buffers dropped, the session ended at the next poll.
    void Fail(const char* why);
    // Closes both sockets and tells the session object.
    void End();

    net::Sockets& sockets_;
    net::Handle tcp_;
    net::Handle udp_;
    net::Address server_;
    float silence_ = 0.0f;
    float sinceReceptionLine_ = kReceptionLineInterval;
    bool searching_;
    bool failed_ = false;
    // The server closed its side: sends that still go through do not hold the session open.
    bool streamClosed_ = false;
    uint64_t token_ = 0;
    int32_t tcpFill_ = 0;
    int32_t sendFill_ = 0;
    // On the heap: each is larger than a thread's stack should carry.
    std::unique_ptr<uint8_t[]> tcpBuffer_;
    std::unique_ptr<uint8_t[]> udpBuffer_;
    std::unique_ptr<uint8_t[]> sendBuffer_;
};
