#pragma once
// The server side of a direct session over TCP and UDP: one krNetConnection
// per admitted client, whose packets it frames, queues, flushes, receives and
// hands to the bound networked scene, and whose silent, failed or overrun
// connections it removes. An accepted stream is admitted only once its first
// packet is the session's login, within a few seconds; until then it is no
// connection, takes no id and asks for no player's place. An admitted
// connection gets a token on its stream that its UDP hello must carry. Every
// packet that arrives passes the delivery gate before it reaches a receiver.
// Main thread only; no call waits.
#include "engine/core/console/krConsoleHub.h"
#include "engine/core/io/krConsoleLogFile.h"
#include "engine/net/krDirectDatagrams.h"
#include "engine/net/krNetConnection.h"
#include "platform/net/Sockets.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class krNetScene;

// The sockets and settings a server is built with; invalid handles where there
// are none. The manager owns the sockets from then on.
struct krNetServerSetup
{
    net::Handle listener = net::kInvalidHandle;
    net::Handle datagram = net::kInvalidHandle;
    net::Handle broadcast = net::kInvalidHandle;
    krLogFile* log = nullptr; // not owned
    bool restrictedDelivery = false;
    // Where the discovery broadcast goes, the two words it carries, and the
    // time until the first one leaves.
    net::Address broadcastTo;
    int32_t firstWord = 0;
    int32_t secondWord = 0;
    float broadcastCountdown = 1.0f;
};

class krNetConnectionManager
{
public:
    static constexpr float kSilenceLimit = 300.0f;
    static constexpr float kUnreliableFailureLimit = 5.0f;
    static constexpr float kBroadcastInterval = 1.0f;
    // A UDP hello counts only this long after its connection was admitted.
    static constexpr float kHelloWindow = 5.0f;
    // An accepted stream that has not logged in by then is closed.
    static constexpr float kLoginWindow = 5.0f;
    // Streams waiting for their login at once; more are closed as they come.
    static constexpr size_t kWaitingLoginLimit = 16;
    // Datagrams read from the UDP socket in one poll; the rest wait.
    static constexpr int32_t kDatagramsPerPoll = 64;
    // Refused datagrams and connections are summed into one console line at
    // most this often, so a flood cannot flood the console too.
    static constexpr float kRefusalReportInterval = 1.0f;

    krNetConnectionManager(net::Sockets& sockets, const krNetServerSetup& setup);
    // Disconnects the open connections and closes the server's sockets.
    ~krNetConnectionManager();
    krNetConnectionManager(const krNetConnectionManager&) = delete;
    krNetConnectionManager& operator=(const krNetConnectionManager&) = delete;

    // The frame's step: the discovery broadcast, one accepted stream, the
    // logins of the waiting streams, the waiting UDP hellos, time-outs and
    // removals, then, when asked, ReceiveAll and FlushAll.
    void Poll(float dt, bool receiveAndFlush);
    void ReceiveAll();
    void FlushAll();

    // One packet to the connection of that pair, or to every connection for (0, 0).
    void SendReliable(int32_t target, int32_t messageId, std::span<const uint8_t> payload,
                      int32_t connection1, int32_t connection2);
    void SendUnreliable(int32_t target, int32_t messageId, std::span<const uint8_t> payload,
                        int32_t connection1, int32_t connection2);
    // The first connection with that pair, else a shared empty record on which flushing does nothing.
    krNetConnection& FindConnection(int32_t connection1, int32_t connection2);
    // Disconnects and forgets every connection and stops admitting; no
    // krDisconnectMessage; the broadcast socket stays open.
    void DisconnectAll();

    // Takes on an accepted TCP stream as a connection with the pair (id, 0).
    krNetConnection& AddConnection(net::Handle tcpSocket, const net::Address& peer, int32_t id);
    const std::vector<std::unique_ptr<krNetConnection>>& GetConnections() const { return connections_; }
    // Accepted streams whose login has not come yet.
    size_t WaitingLoginCount() const { return waiting_.size(); }

    net::Sockets& GetSockets() const { return sockets_; }
    // Where the server listens; zero when it does not.
    net::Address GetListenAddress() const { return sockets_.LocalAddress(listener_); }
    krNetScene* GetScene() const { return scene_; }
    // Through krNetScene::SetConnectionManager.
    void SetScene(krNetScene* scene) { scene_ = scene; }
    bool IsRestricted() const { return restrictedDelivery_; }

    // A line to the log file when there is one; the second also to the console.
    template <class... Args> void Log(const char* format, const Args&... args) const;
    template <class... Args> void LogAndConsole(const char* format, const Args&... args) const;

private:
    // An accepted stream until its login has come, and the bytes of it so far.
    struct WaitingLogin
    {
        net::Handle socket = net::kInvalidHandle;
        net::Address peer;
        float waited = 0.0f;
        size_t fill = 0;
        std::array<uint8_t, kDirectLoginPacketSize> bytes{};
    };

    void Broadcast(float dt);
    void Accept();
    enum class LoginState
    {
        Waiting,
        LoggedIn,
        Closed,
    };

    // Reads what the waiting streams sent: a whole login admits its stream;
    // anything else, a close or the end of the window closes it.
    void TakeLogins(float dt);
    LoginState TakeLogin(WaitingLogin& waiting, float dt);
    void Admit(const WaitingLogin& waiting);
    void Associate();
    void TakeHello(std::span<const uint8_t> datagram, const net::Address& from);
    void ReportRefusals(float dt);
    void Send(int32_t target, int32_t messageId, std::span<const uint8_t> payload, int32_t connection1,
              int32_t connection2, bool reliable);
    // Tells the own receiver and drops the record at the index.
    void Remove(size_t index);

    net::Sockets& sockets_;
    net::Handle listener_;
    net::Handle datagram_;
    net::Handle broadcast_;
    std::vector<std::unique_ptr<krNetConnection>> connections_;
    std::vector<WaitingLogin> waiting_;
    // Records forgotten while a pass may still be inside them; freed when the next pass starts.
    std::vector<std::unique_ptr<krNetConnection>> retired_;
    krNetScene* scene_ = nullptr;
    krLogFile* log_;
    bool restrictedDelivery_;
    net::Address broadcastTo_;
    int32_t firstWord_;
    int32_t secondWord_;
    float broadcastCountdown_;
    // Connections live on the server alone: their ids come from the local range.
    int32_t nextConnectionId_;
    // FlushAll's datagrams, their connections and what became of them, kept from pass to pass.
    std::vector<net::OutgoingDatagram> outgoing_;
    std::vector<krNetConnection*> datagramSenders_;
    std::vector<net::IoResult> sent_;
    // The records read together in a pass, their reads and the answers.
    std::vector<krNetConnection*> reading_;
    std::vector<net::IncomingRead> reads_;
    std::vector<net::IoResult> readResults_;
    int32_t refusedDatagrams_ = 0;
    int32_t refusedConnections_ = 0;
    float refusalReportTimer_ = 0.0f;
};

template <class... Args> void krNetConnectionManager::Log(const char* format, const Args&... args) const
{
    if (log_) krLogFile::Printf(*log_, format, args...);
}

template <class... Args>
void krNetConnectionManager::LogAndConsole(const char* format, const Args&... args) const
{
    Log(format, args...);
    krConsoleHub::Printf(format, args...);
}
