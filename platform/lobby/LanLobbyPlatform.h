#pragma once
// A platform whose lobbies and peers are the other instances at a lobby
// service on the LAN: one TCP connection to it, polled on the calling thread
// (what came is taken in at each packet pass and each RunCallbacks; what goes
// is sent at once, as far as the socket takes it). The lobbies one is in, and
// those of the last list, are mirrored here so that reads answer at once.
// When the service goes away, every lobby one was in is left with a kick.
#include "platform/lobby/LobbyChat.h"
#include "platform/lobby/LobbyLog.h"
#include "platform/lobby/LobbyValues.h"
#include "platform/lobby/LobbyWire.h"
#include "platform/lobby/NoStatsLobbyPlatform.h"
#include "platform/net/Sockets.h"

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace lobby
{

class LanLobbyPlatform final : public NoStatsLobbyPlatform
{
public:
    // How long Start waits for the service's first answer at most.
    static constexpr uint32_t kStartWaitMs = 5000;
    // Packets waiting beyond this many leave the rest unread on the socket
    // until passes take them.
    static constexpr size_t kPacketQueueLimit = 8192;
    // Bytes one poll reads at most.
    static constexpr size_t kReadBudget = 1024 * 1024;
    // Bytes waiting to go out beyond this many make sends fail.
    static constexpr size_t kOutgoingLimit = 4 * 1024 * 1024;

    // server: "host:port", as "LobbyServer" holds it.
    explicit LanLobbyPlatform(std::string server, net::Sockets& sockets = net::SystemSockets(),
                              LobbyLogSink log = {});
    ~LanLobbyPlatform() override;

    // Connects and waits for the service's greeting; false when the address
    // is no address or the service does not answer.
    bool Start() override;
    // What Start does while it waits for the greeting: sleeps a millisecond
    // unless set (a service in the same process is pumped instead).
    void SetStartStep(std::function<void()> step) { startStep_ = std::move(step); }
    // Takes in what the service sent and sends what waits.
    void Poll();
    bool Connected() const { return socket_ != net::kInvalidHandle; }

    uint64_t GetSteamID() const override { return id_; }
    std::string GetPersonaName() const override { return name_; }
    void SetPersonaName(std::string_view name) override;
    std::string GetFriendPersonaName(uint64_t user) const override;
    int32_t GetFriendCount(int32_t relationship) const override;
    uint64_t GetFriendByIndex(int32_t index, int32_t relationship) const override;
    int32_t GetSmallFriendAvatar(uint64_t) const override { return 0; }
    void ActivateGameOverlay(std::string_view) override {}

    void CreateLobby(int32_t type, int32_t maxMembers) override;
    void JoinLobby(uint64_t lobby) override;
    void LeaveLobby(uint64_t lobby) override;
    bool SetLobbyData(uint64_t lobby, std::string_view key, std::string_view value) override;
    bool DeleteLobbyData(uint64_t lobby, std::string_view key) override;
    std::string GetLobbyData(uint64_t lobby, std::string_view key) const override;
    int32_t GetNumLobbyMembers(uint64_t lobby) const override;
    uint64_t GetLobbyMemberByIndex(uint64_t lobby, int32_t index) const override;
    void SetLobbyMemberData(uint64_t lobby, std::string_view key, std::string_view value) override;
    std::string GetLobbyMemberData(uint64_t lobby, uint64_t user, std::string_view key) const override;
    bool SendLobbyChatMsg(uint64_t lobby, std::span<const uint8_t> bytes) override;
    size_t GetLobbyChatEntry(uint64_t lobby, int32_t entry, uint64_t& user,
                             std::span<uint8_t> buffer) const override;
    bool InviteUserToLobby(uint64_t lobby, uint64_t user) override;
    void RequestLobbyList() override;
    uint64_t GetLobbyByIndex(int32_t index) const override;
    void SetLobbyGameServer(uint64_t lobby, uint32_t address, uint16_t port, uint64_t server) override;
    bool SetLobbyJoinable(uint64_t lobby, bool joinable) override;
    uint64_t GetLobbyOwner(uint64_t lobby) const override;
    bool SetLobbyMemberLimit(uint64_t lobby, int32_t limit) override;
    int32_t GetLobbyMemberLimit(uint64_t lobby) const override;

    bool SendP2PPacket(uint64_t user, std::span<const uint8_t> bytes, SendType type) override;
    bool ReadP2PPacket(std::span<uint8_t> buffer, ReceivedPacket& packet) override;

protected:
    void BeforeCallbacks() override { Poll(); }

private:
    struct Mirror
    {
        bool member = false;
        uint64_t owner = 0;
        int32_t limit = 0;
        bool joinable = true;
        std::vector<uint64_t> members;
        LobbyValues data;
        std::map<uint64_t, LobbyValues> memberData;
        LobbyChatRing chat;
    };
    struct Packet
    {
        uint64_t sender;
        std::vector<uint8_t> bytes;
    };

    bool Handle(uint16_t type, wire::FrameReader& reader);
    bool HandleLobbyState(wire::FrameReader& reader);
    bool HandleData(wire::MessageType type, wire::FrameReader& reader);
    bool HandleList(wire::FrameReader& reader);
    bool HandlePacket(wire::FrameReader& reader);
    bool HandlePersona(wire::FrameReader& reader);
    // Connected, greeted and not backed up.
    bool CanSend() const;
    void Flush();
    void Lost(std::string_view why);
    const Mirror* MemberMirror(uint64_t lobby) const;
    Mirror* OwnedMirror(uint64_t lobby);
    void Meet(uint64_t peer);

    std::string server_;
    std::function<void()> startStep_;
    net::Sockets& net_;
    LobbyLogSink log_;
    net::Handle socket_ = net::kInvalidHandle;
    wire::FrameSplitter frames_;
    std::vector<uint8_t> out_;
    uint64_t id_ = 0;
    std::string name_;
    std::vector<std::pair<uint64_t, std::string>> friends_;
    std::vector<uint64_t> knownPeers_;
    std::map<uint64_t, Mirror> lobbies_;
    // Lobbies left here: what the service sent before it heard of the leave
    // must not bring them back.
    std::vector<uint64_t> left_;
    std::vector<uint64_t> lobbyList_;
    std::deque<Packet> packets_;
    // Packets the open pass may still read; the rest came after it began.
    size_t passLeft_ = 0;
    bool passOpen_ = false;
};

} // namespace lobby
