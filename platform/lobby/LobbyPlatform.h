#pragma once
// The online platform the game's lobbies and peer-to-peer packets run on: the
// local user, friends, lobbies (matchmaking), packets between users,
// statistics and images. What the platform answers later arrives as events,
// queued in a bounded queue and handed to the registered callbacks only inside
// RunCallbacks, on the thread that calls it. Backends: the null platform (no
// user, lobby calls fail), the loopback platform of tests (several users in
// one process) and the LAN platform (instances meeting at a lobby service). Not thread-safe: one thread
// drives a platform.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>

namespace lobby
{

// The platform's callback ids, which name the events.
enum EventId : int32_t
{
    kPersonaStateChange = 304,
    kGameLobbyJoinRequested = 333,
    kLobbyEnter = 504,
    kLobbyDataUpdate = 505,
    kLobbyChatUpdate = 506,
    kLobbyChatMsg = 507,
    kLobbyGameCreated = 509,
    kLobbyMatchList = 510,
    kLobbyKicked = 512,
    kLobbyCreated = 513,
    kP2PSessionRequest = 1202,
    kP2PSessionConnectFail = 1203,
};

// Results and states the events carry.
inline constexpr int32_t kResultOk = 1;
inline constexpr int32_t kResultFail = 2;
inline constexpr int32_t kResultNoConnection = 3;
inline constexpr int32_t kEnterSuccess = 1;
inline constexpr int32_t kEnterDoesNotExist = 2;
inline constexpr int32_t kEnterNotAllowed = 3;
inline constexpr int32_t kEnterFull = 4;
inline constexpr uint32_t kMemberEntered = 1;
inline constexpr uint32_t kMemberLeft = 2;
inline constexpr uint32_t kMemberDisconnected = 4;
inline constexpr int32_t kSessionErrorTimeout = 4;

// Packet send types.
enum class SendType : int32_t
{
    UnreliableNoDelay = 1,
    Reliable = 2,
};

// The relationship GetFriendCount and GetFriendByIndex take: regular friends.
inline constexpr int32_t kRegularFriends = 4;

// One event. Which fields mean what depends on the id:
// kLobbyCreated: result, lobby. kLobbyEnter: lobby, result (an enter response).
// kLobbyKicked: lobby, user (the admin). kLobbyDataUpdate: lobby, user (the
// member, or the lobby itself for lobby data). kPersonaStateChange: user.
// kGameLobbyJoinRequested: lobby, user (the friend who invited).
// kLobbyChatUpdate: lobby, user (changed), other (making the change), bits.
// kLobbyChatMsg: lobby, user, result (the chat entry id).
// kLobbyMatchList: result (the count). kLobbyGameCreated: lobby, other (the
// game server). kP2PSessionRequest: user. kP2PSessionConnectFail: user, result
// (the session error).
struct Event
{
    EventId id = kLobbyEnter;
    uint64_t lobby = 0;
    uint64_t user = 0;
    uint64_t other = 0;
    int32_t result = 0;
    uint32_t bits = 0;
};

using Callback = std::function<void(const Event&)>;

// A packet taken off the queue: its true length may exceed the buffer, and
// then only the buffer's worth of bytes were copied.
struct ReceivedPacket
{
    size_t length = 0;
    uint64_t sender = 0;
};

// A packet taken off the queue as it lies: bytes holds all of its length, or
// the buffer's worth when it was copied into a shorter buffer.
struct PacketInPlace
{
    size_t length = 0;
    uint64_t sender = 0;
    std::span<uint8_t> bytes;
};

// The game's packets begin with this many bytes of address before their
// record; a platform that hands packets where they lie puts the record on a
// boundary fit for any type.
inline constexpr size_t kP2PHeaderBytes = 8;

class LobbyPlatform
{
public:
    // Events waiting at once beyond this many are dropped (and counted).
    static constexpr size_t kEventQueueLimit = 4096;

    LobbyPlatform() = default;
    LobbyPlatform(const LobbyPlatform&) = delete;
    LobbyPlatform& operator=(const LobbyPlatform&) = delete;
    virtual ~LobbyPlatform() = default;

    // False when the platform cannot run.
    virtual bool Start() = 0;

    // Events: one callback per id; a later registration replaces it.
    void RegisterCallback(EventId id, Callback callback);
    // Hands every queued event, oldest first, to its callback; events queued
    // meanwhile wait for the next run. Returns how many events were dropped
    // for a full queue since the last run.
    size_t RunCallbacks();
    size_t PendingEvents() const { return events_.size(); }

    // User and friends.
    virtual uint64_t GetSteamID() const = 0;
    virtual std::string GetPersonaName() const = 0;
    virtual void SetPersonaName(std::string_view name) = 0;
    virtual std::string GetFriendPersonaName(uint64_t user) const = 0;
    virtual int32_t GetFriendCount(int32_t relationship) const = 0;
    virtual uint64_t GetFriendByIndex(int32_t index, int32_t relationship) const = 0;
    // 0: no picture, -1: not loaded yet, else an image handle.
    virtual int32_t GetSmallFriendAvatar(uint64_t user) const = 0;
    virtual void ActivateGameOverlay(std::string_view dialog) = 0;

    // Lobbies.
    virtual void CreateLobby(int32_t type, int32_t maxMembers) = 0;
    virtual void JoinLobby(uint64_t lobby) = 0;
    virtual void LeaveLobby(uint64_t lobby) = 0;
    virtual bool SetLobbyData(uint64_t lobby, std::string_view key, std::string_view value) = 0;
    virtual bool DeleteLobbyData(uint64_t lobby, std::string_view key) = 0;
    virtual std::string GetLobbyData(uint64_t lobby, std::string_view key) const = 0;
    virtual int32_t GetNumLobbyMembers(uint64_t lobby) const = 0;
    virtual uint64_t GetLobbyMemberByIndex(uint64_t lobby, int32_t index) const = 0;
    virtual void SetLobbyMemberData(uint64_t lobby, std::string_view key, std::string_view value) = 0;
    virtual std::string GetLobbyMemberData(uint64_t lobby, uint64_t user, std::string_view key) const = 0;
    virtual bool SendLobbyChatMsg(uint64_t lobby, std::span<const uint8_t> bytes) = 0;
    // The entry's bytes copied into the buffer; its count (0 for no entry).
    virtual size_t GetLobbyChatEntry(uint64_t lobby, int32_t entry, uint64_t& user,
                                     std::span<uint8_t> buffer) const = 0;
    virtual bool InviteUserToLobby(uint64_t lobby, uint64_t user) = 0;
    virtual void RequestLobbyList() = 0;
    virtual uint64_t GetLobbyByIndex(int32_t index) const = 0;
    virtual void SetLobbyGameServer(uint64_t lobby, uint32_t address, uint16_t port, uint64_t server) = 0;
    virtual bool SetLobbyJoinable(uint64_t lobby, bool joinable) = 0;
    virtual uint64_t GetLobbyOwner(uint64_t lobby) const = 0;
    virtual bool SetLobbyMemberLimit(uint64_t lobby, int32_t limit) = 0;
    virtual int32_t GetLobbyMemberLimit(uint64_t lobby) const = 0;

    // Packets, on channel 0 only.
    virtual bool SendP2PPacket(uint64_t user, std::span<const uint8_t> bytes, SendType type) = 0;
    // The same packet to each user in turn, as a SendP2PPacket call for each
    // would send it: one call for a whole broadcast.
    virtual void SendP2PPacketToEach(std::span<const uint64_t> users, std::span<const uint8_t> bytes,
                                     SendType type);
    // Takes the next packet off the queue into the buffer; false when none.
    virtual bool ReadP2PPacket(std::span<uint8_t> buffer, ReceivedPacket& packet) = 0;
    // Takes up to packets.size() of the next packets off the queue; gives the
    // count, 0 when none waits. Each packet's bytes lie where the platform
    // keeps them, whole, when it can (the reader may overwrite them), else in
    // the buffer's copy, and then only one is taken; all stay valid until the
    // next read.
    virtual size_t ReadP2PPacketsInPlace(std::span<uint8_t> buffer, std::span<PacketInPlace> packets);

    // Statistics; without an interface for them every call does nothing.
    virtual bool HasStats() const = 0;
    virtual bool GetStat(std::string_view name, float& value) const = 0;
    virtual bool SetStat(std::string_view name, float value) = 0;
    virtual bool SetAchievement(std::string_view name) = 0;
    virtual bool ResetAllStats(bool achievementsToo) = 0;
    virtual bool StoreStats() = 0;

    // Images: size and 32-bit pixels (red, green, blue, alpha) of a handle.
    virtual bool GetImageSize(int32_t image, uint32_t& width, uint32_t& height) const = 0;
    virtual bool GetImageRGBA(int32_t image, std::span<uint8_t> pixels) const = 0;

    // The language the user plays the game in, as the platform names it
    // (lower-case English words, UTF-8); the backends here all play in English.
    virtual std::string GetCurrentGameLanguage() const { return "english"; }

protected:
    // What a backend does first in each RunCallbacks: takes in what its
    // service sent, so that the events it brings run in this one.
    virtual void BeforeCallbacks() {}
    // Queues an event for the next RunCallbacks.
    void Post(const Event& event);

private:
    std::deque<Event> events_;
    std::map<int32_t, Callback> callbacks_;
    size_t dropped_ = 0;
};

} // namespace lobby
