#pragma once
// The meeting place of loopback platforms in one process: the users, their
// lobbies with data, member data and chat, and the packets between them. It
// behaves as the online platform does for the calls the game makes, and
// deterministically: events and packets wait for their receiver's next
// RunCallbacks or packet pass. For tests. Not thread-safe.
#include "platform/lobby/LobbyPlatform.h"
#include "platform/lobby/LobbyRecord.h"
#include "platform/lobby/LoopbackIdTable.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace lobby
{

class LoopbackLobbyPlatform;

class LoopbackLobbyHub
{
public:
    // The share of unreliable packets dropped (0 = none, 1 = all), decided by
    // a generator of the given seed so that a run repeats.
    void SetUnreliableDropRate(double rate, uint32_t seed = 1);
    // Whether an invited user accepts at once (the default).
    bool autoAcceptInvites = true;
    // A platform that is refused when it starts.
    bool refuseStart = false;

    // The id the next user gets: the individual-account layout, odd users with
    // the low word's top bit set.
    uint64_t NextUserId();

    // What the platforms of the hub call.
    void Join(LoopbackLobbyPlatform& user);
    void Depart(LoopbackLobbyPlatform& user);
    LoopbackLobbyPlatform* FindUser(uint64_t id) const;
    const std::vector<LoopbackLobbyPlatform*>& Users() const { return users_; }

    // Into the receiver's queue; false when the receiver is not on the hub.
    bool Send(uint64_t sender, uint64_t receiver, std::span<const uint8_t> bytes, SendType type);
    // The same to a receiver on the hub that knows the sender already; inline
    // with the receiver's queue (LoopbackLobbyPlatform.h), as it runs for every
    // packet and receiver.
    inline void SendKnown(uint64_t sender, LoopbackLobbyPlatform& receiver, std::span<const uint8_t> bytes,
                          SendType type);
    uint64_t Sequence() const { return sequence_; }

    using Lobby = LobbyRecord;
    Lobby* FindLobby(uint64_t id);
    const Lobby* FindLobby(uint64_t id) const;
    bool IsMember(const Lobby& lobby, uint64_t user) const;

    void CreateLobby(uint64_t creator, int32_t type, int32_t maxMembers);
    void JoinLobby(uint64_t user, uint64_t lobby);
    // Tells the remaining members with the bits (left or disconnected).
    void LeaveLobby(uint64_t user, uint64_t lobby, uint32_t bits);
    bool SetLobbyData(uint64_t user, uint64_t lobby, std::string_view key, const std::string* value);
    void SetMemberData(uint64_t user, uint64_t lobby, std::string_view key, std::string_view value);
    bool SendChat(uint64_t user, uint64_t lobby, std::span<const uint8_t> bytes);
    bool Invite(uint64_t user, uint64_t lobby, uint64_t invitee);
    // The lobbies a list request finds: joinable, not full, in creation order.
    std::vector<uint64_t> ListLobbies() const;
    void SetGameServer(uint64_t user, uint64_t lobby, uint64_t server);
    // Every other user hears that the user's name or state changed.
    void TellPersonaChange(uint64_t user);

    // Gives the user a small avatar: width x height pixels, red, green, blue,
    // alpha.
    void SetAvatar(uint64_t user, uint32_t width, uint32_t height, std::vector<uint8_t> pixels);
    // The user's avatar image handle; 0 when the user has none.
    int32_t AvatarOf(uint64_t user) const;
    struct Image
    {
        uint32_t width = 0;
        uint32_t height = 0;
        std::vector<uint8_t> pixels;
    };
    const Image* FindImage(int32_t handle) const;

private:
    void TellMembers(const Lobby& lobby, const Event& event, uint64_t except = 0);
    void PostTo(uint64_t user, const Event& event);
    bool DropUnreliable() { return dropRate_ > 0.0 && DrawUnreliableDrop(); }
    bool DrawUnreliableDrop();
    void Index(LoopbackLobbyPlatform& user);

    std::vector<LoopbackLobbyPlatform*> users_;
    LoopbackIdTable<LoopbackLobbyPlatform*> byId_; // of users_
    std::map<uint64_t, Lobby> lobbies_;
    std::map<uint64_t, int32_t> avatars_;
    std::vector<Image> images_;
    uint64_t sequence_ = 0;
    uint32_t nextUser_ = 1;
    uint32_t nextLobby_ = 1;
    double dropRate_ = 0.0;
    uint32_t dropState_ = 1;
};

} // namespace lobby
