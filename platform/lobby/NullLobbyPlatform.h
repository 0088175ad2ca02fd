/*
 * NullLobbyPlatform gives most of the lobby interface fixed empty answers inline. It leaves to its
 * .cpp only the calls that post events, fill the chat out-parameter, or loop packets back. Stats
 * and images come from NoStatsLobbyPlatform.
 */
#pragma once
// The platform when none is configured: it always starts, has no user (id 0),
// no friends, no statistics and no peers. Lobby calls are answered by their
// failure events; a packet sent to oneself comes back, any other goes nowhere.
#include "platform/lobby/NoStatsLobbyPlatform.h"

#include <vector>

namespace lobby
{

// Deriving from NoStatsLobbyPlatform makes every stats, achievement and image call fail.
class NullLobbyPlatform final : public NoStatsLobbyPlatform
{
public:
    bool Start() override { return true; }

    // Id 0 is also the only target SendP2PPacket accepts, so a packet to oneself must be sent to
    // this value.
    uint64_t GetSteamID() const override { return 0; }
    std::string GetPersonaName() const override { return {}; }
    void SetPersonaName(std::string_view) override {}
    std::string GetFriendPersonaName(uint64_t) const override { return {}; }
    int32_t GetFriendCount(int32_t) const override { return 0; }
    // With a friend count of 0 no index is valid, and 0 comes back for any index.
    uint64_t GetFriendByIndex(int32_t, int32_t) const override { return 0; }
    int32_t GetSmallFriendAvatar(uint64_t) const override { return 0; }
    void ActivateGameOverlay(std::string_view) override {}

    // These post their failure events, so a caller waiting on the event still gets an answer.
    void CreateLobby(int32_t type, int32_t maxMembers) override;
    void JoinLobby(uint64_t lobby) override;
    void LeaveLobby(uint64_t) override {}
    bool SetLobbyData(uint64_t, std::string_view, std::string_view) override { return false; }
    bool DeleteLobbyData(uint64_t, std::string_view) override { return false; }
    std::string GetLobbyData(uint64_t, std::string_view) const override { return {}; }
    int32_t GetNumLobbyMembers(uint64_t) const override { return 0; }
    uint64_t GetLobbyMemberByIndex(uint64_t, int32_t) const override { return 0; }
    void SetLobbyMemberData(uint64_t, std::string_view, std::string_view) override {}
    std::string GetLobbyMemberData(uint64_t, uint64_t, std::string_view) const override { return {}; }
    bool SendLobbyChatMsg(uint64_t, std::span<const uint8_t>) override { return false; }
    // Defined out of line because it must clear the user out-parameter; it reports no entry.
    size_t GetLobbyChatEntry(uint64_t, int32_t, uint64_t& user, std::span<uint8_t>) const override;
    bool InviteUserToLobby(uint64_t, uint64_t) override { return false; }
    void RequestLobbyList() override;
    uint64_t GetLobbyByIndex(int32_t) const override { return 0; }
    void SetLobbyGameServer(uint64_t, uint32_t, uint16_t, uint64_t) override {}
    bool SetLobbyJoinable(uint64_t, bool) override { return false; }
    uint64_t GetLobbyOwner(uint64_t) const override { return 0; }
    bool SetLobbyMemberLimit(uint64_t, int32_t) override { return false; }
    int32_t GetLobbyMemberLimit(uint64_t) const override { return 0; }

    bool SendP2PPacket(uint64_t user, std::span<const uint8_t> bytes, SendType type) override;
    // Reads the packet sent to oneself earliest, and false once none waits.
    bool ReadP2PPacket(std::span<uint8_t> buffer, ReceivedPacket& packet) override;

private:
    // Packets to the user of id 0, oneself.
    std::deque<std::vector<uint8_t>> selfPackets_;
};

} // namespace lobby
