#pragma once
// One user of a loopback hub: a platform whose lobbies, friends and peers are
// the hub's other users in the same process. Packets reach any user of the
// hub, oneself too, without a session being accepted; a packet is read in the
// receiver's first packet pass that begins after it was sent. Leaving (the
// destructor) tells the others it became unreachable.
#include "platform/lobby/LobbyPlatform.h"
#include "platform/lobby/LoopbackIdTable.h"
#include "platform/lobby/LoopbackLobbyHub.h"
#include "platform/lobby/LoopbackPacketQueue.h"
#include "platform/lobby/LoopbackReachedTable.h"

#include <map>
#include <vector>

namespace lobby
{

class LoopbackLobbyPlatform final : public LobbyPlatform
{
public:
    // id 0 takes the hub's next id.
    explicit LoopbackLobbyPlatform(LoopbackLobbyHub& hub, uint64_t id = 0);
    ~LoopbackLobbyPlatform() override;

    bool Start() override;
    // What the hub tells this user.
    void Receive(const Event& event) { Post(event); }

    uint64_t GetSteamID() const override { return id_; }
    std::string GetPersonaName() const override { return name_; }
    void SetPersonaName(std::string_view name) override;
    std::string GetFriendPersonaName(uint64_t user) const override;
    int32_t GetFriendCount(int32_t relationship) const override;
    uint64_t GetFriendByIndex(int32_t index, int32_t relationship) const override;
    int32_t GetSmallFriendAvatar(uint64_t user) const override;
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
    void SendP2PPacketToEach(std::span<const uint64_t> users, std::span<const uint8_t> bytes,
                             SendType type) override;
    bool ReadP2PPacket(std::span<uint8_t> buffer, ReceivedPacket& packet) override;
    // Always in place.
    size_t ReadP2PPacketsInPlace(std::span<uint8_t> buffer, std::span<PacketInPlace> packets) override;

    bool HasStats() const override { return true; }
    bool GetStat(std::string_view name, float& value) const override;
    bool SetStat(std::string_view name, float value) override;
    bool SetAchievement(std::string_view name) override;
    bool ResetAllStats(bool achievementsToo) override;
    bool StoreStats() override { return true; }
    // The achievements set so far.
    const std::vector<std::string>& Achievements() const { return achievements_; }

    bool GetImageSize(int32_t image, uint32_t& width, uint32_t& height) const override;
    bool GetImageRGBA(int32_t image, std::span<uint8_t> pixels) const override;

    // Whether this user has sent to or heard from the peer.
    bool Knows(uint64_t peer) const;
    void Meet(uint64_t peer);
    // The user leaves the hub: packets to its id look it up afresh.
    void Forget(const LoopbackLobbyPlatform& user);
    // The packets sent to this user; they leave with it.
    LoopbackPacketQueue& Inbox() { return inbox_; }

private:
    LoopbackLobbyHub& hub_;
    uint64_t id_;
    std::string name_;
    bool started_ = false;
    // Packets sent from this sequence on wait for the next pass.
    uint64_t horizon_ = 0;
    bool passOpen_ = false;
    LoopbackPacketQueue inbox_;
    std::vector<uint64_t> lobbyList_;
    LoopbackIdTable<bool> knownPeers_;
    // Receivers on the hub that this user has met and that know it: a packet
    // to one of them goes straight to its queue.
    LoopbackReachedTable reached_;
    // The receivers a fan-out found, gathered for reached_ to keep.
    std::vector<LoopbackLobbyPlatform*> fanOutFound_;
    std::map<std::string, float, std::less<>> stats_;
    std::vector<std::string> achievements_;
};

void LoopbackLobbyHub::SendKnown(uint64_t sender, LoopbackLobbyPlatform& receiver,
                                 std::span<const uint8_t> bytes, SendType type)
{
    if (type == SendType::UnreliableNoDelay && DropUnreliable()) return;
    receiver.Inbox().Push(sequence_++, sender, bytes);
}

} // namespace lobby
