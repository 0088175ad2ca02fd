#pragma once
// The messages between a LAN platform and the lobby service. A frame is an
// unsigned 32-bit length (of what follows it), a 16-bit type and the fields,
// each little-endian; strings and byte runs carry a 32-bit count first. Both
// ends read the other's frames as outside input: every length, count and
// string is held to the caps below, and a frame that breaks one is bad.
#include "platform/lobby/LobbyPlatform.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace lobby::wire
{

// Sent in the first message; lobbies are listed only to their own version.
inline constexpr uint32_t kProtocolVersion = 1;

inline constexpr size_t kMaxKeyBytes = 256;
inline constexpr size_t kMaxValueBytes = 8 * 1024;
inline constexpr size_t kMaxChatBytes = 4096;
inline constexpr size_t kMaxPacketBytes = 16384;
// Keys and values of one lobby (or of one member) together.
inline constexpr size_t kMaxDataBytes = 64 * 1024;
inline constexpr size_t kMaxMembers = 250;
inline constexpr size_t kMaxNameBytes = 128;
// Lobbies one list answer names.
inline constexpr size_t kMaxListedLobbies = 256;

inline constexpr size_t kLengthBytes = 4;
inline constexpr size_t kTypeBytes = 2;
// The largest length field: a packet frame with a little room, so that a
// packet a little too long is still read and dropped whole.
inline constexpr size_t kMaxFrameLength = kMaxPacketBytes + 256;

enum class MessageType : uint16_t
{
    // From a platform to the service.
    Hello = 1, // version, name
    SetName,
    CreateLobby,     // type, member limit
    JoinLobby,       // lobby
    LeaveLobby,      // lobby
    SetLobbyData,    // lobby, key, value
    DeleteLobbyData, // lobby, key
    SetMemberData,   // lobby, key, value
    Chat,            // lobby, bytes
    Invite,          // lobby, user
    ListLobbies,
    SetGameServer, // lobby, address, port, server
    SetJoinable,   // lobby, flag
    SetLimit,      // lobby, limit
    SendPacket,    // receiver, send type, bytes

    // From the service to a platform.
    Welcome = 100, // the user's id
    Event,         // the fields of one event, to be posted
    LobbyState,    // lobby, owner, limit, joinable, member flag, members
    LobbyData,     // lobby, key, value
    LobbyDataGone, // lobby, key
    MemberData,    // lobby, user, key, value
    ChatEntry,     // lobby, entry id, user, bytes
    LobbyList,     // lobby ids
    Packet,        // sender, bytes
    Persona,       // user, changed flag, name
    UserGone,      // user
};

// Appends one frame to a buffer; the length is filled in by Finish.
class FrameWriter
{
public:
    FrameWriter(std::vector<uint8_t>& out, MessageType type);
    FrameWriter& U8(uint8_t value);
    FrameWriter& U16(uint16_t value);
    FrameWriter& U32(uint32_t value);
    FrameWriter& I32(int32_t value) { return U32(uint32_t(value)); }
    FrameWriter& U64(uint64_t value);
    FrameWriter& Bytes(std::span<const uint8_t> bytes);
    FrameWriter& Text(std::string_view text);
    void Finish();

private:
    std::vector<uint8_t>& out_;
    size_t start_;
};

// Reads the fields of one frame's body; once a read runs past the end or a
// count past its cap, every later read gives zero and Done is false.
class FrameReader
{
public:
    explicit FrameReader(std::span<const uint8_t> body) : body_(body) {}
    uint8_t U8();
    uint16_t U16();
    uint32_t U32();
    int32_t I32() { return int32_t(U32()); }
    uint64_t U64();
    std::span<const uint8_t> Bytes(size_t cap);
    std::string_view Text(size_t cap);
    // Every field read and nothing left over.
    bool Done() const { return ok_ && at_ == body_.size(); }
    bool Ok() const { return ok_; }

private:
    bool Take(size_t count);
    std::span<const uint8_t> body_;
    size_t at_ = 0;
    bool ok_ = true;
};

// Cuts a byte stream into frames.
class FrameSplitter
{
public:
    enum class Result
    {
        Waiting, // no whole frame yet
        Frame,
        Bad, // a length outside its bounds: the stream cannot be read further
    };
    void Append(std::span<const uint8_t> bytes);
    // The next frame; its body stays valid until the next Append or Next.
    Result Next(uint16_t& type, std::span<const uint8_t>& body);

private:
    std::vector<uint8_t> buffer_;
    size_t read_ = 0;
};

// An event as the service sends it for the platform to post.
void WriteEvent(std::vector<uint8_t>& out, const Event& event);
// False when the fields do not make an event this platform knows.
bool ReadEvent(FrameReader& reader, Event& event);

} // namespace lobby::wire
