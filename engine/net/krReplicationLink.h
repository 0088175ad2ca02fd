#pragma once
// The words of replication: who is to hear a record, how reliably, over which
// kinds of session, who sent one, and the transport and session the service
// sends through.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

enum class krReliability : uint8_t
{
    Reliable,
    Unreliable,
    // Reliable between a lobby's peers, unreliable over direct connections:
    // the relayed controls, which each transport has always sent so.
    ReliableOverLobby,
};

// Who hears a record, as seen from the machine that sends it.
enum class krAudience : uint8_t
{
    // The machine that runs the game; a record of that machine goes nowhere.
    Authority,
    // Every machine that does not run the game, from the one that does; a
    // client's record goes nowhere.
    Clients,
    // The other side: a client's record to the machine that runs the game,
    // that machine's to its clients.
    Session,
    // This machine's own receiver, through the transport as a peer's record
    // arrives: a lobby's loopback; direct connections have none.
    Own,
};

// The kinds of session a record travels in.
enum class krOver : uint8_t
{
    AnySession,
    LobbyOnly,
    DirectOnly,
};

enum class krSessionKind : uint8_t
{
    None,
    Lobby,
    Direct,
};

// Where a record came from. A lobby peer is named by its user id, a direct
// one by its connection pair; a client's server, which has no connection on
// the client, is a peer with a zero pair.
struct krSender
{
    enum class Kind : uint8_t
    {
        Local,
        Peer,
        Unknown,
    };
    Kind kind = Kind::Local;
    int32_t connection1 = 0;
    int32_t connection2 = 0;

    static krSender Peer(int32_t connection1, int32_t connection2)
    {
        return {Kind::Peer, connection1, connection2};
    }
    bool IsLocal() const { return kind == Kind::Local; }
    bool IsPeer() const { return kind == Kind::Peer; }
    bool IsUnknown() const { return kind == Kind::Unknown; }
    // From another machine, known to the session or not.
    bool IsRemote() const { return kind != Kind::Local; }
    // The pair as one id, low word first: a lobby peer's user id, a direct
    // peer's connection.
    uint64_t Id() const { return uint64_t(uint32_t(connection1)) | uint64_t(uint32_t(connection2)) << 32; }
    bool operator==(const krSender&) const = default;
};

// The wire form of a message whose record is its bytes, at one size.
template <size_t N> struct krBytesCodec
{
    using Record = std::array<uint8_t, N>;
    static const Record& Encode(const Record& record) { return record; }
    static std::optional<Record> Decode(std::span<const uint8_t> bytes)
    {
        if (bytes.size() != N) return std::nullopt;
        Record record;
        std::copy(bytes.begin(), bytes.end(), record.begin());
        return record;
    }
};

// The wire form of a one-byte record.
struct krByteCodec
{
    using Record = uint8_t;
    static std::array<uint8_t, 1> Encode(Record record) { return {record}; }
    static std::optional<Record> Decode(std::span<const uint8_t> bytes)
    {
        if (bytes.size() != 1) return std::nullopt;
        return bytes[0];
    }
};

// A wire form given by an encoder and a decoder of a record.
template <class R, auto EncodeRecord, auto DecodeRecord> struct krCodecOf
{
    using Record = R;
    static auto Encode(const Record& record) { return EncodeRecord(record); }
    static std::optional<Record> Decode(std::span<const uint8_t> bytes) { return DecodeRecord(bytes); }
};

template <class Record> struct krReceived
{
    Record record;
    krSender sender;
};

// A message class's wire form: { using Record; static Encode(const Record&)
// -> bytes; static Decode(std::span<const uint8_t>) -> std::optional<Record>; },
// specialised beside the message or handed to the service's calls itself.
template <class M> struct krWireCodec;

// A session's transport.
class krReplicationLink
{
public:
    virtual ~krReplicationLink() = default;
    virtual krSessionKind Kind() const = 0;
    // From a client to the machine that runs the game.
    virtual void ToAuthority(int32_t target, int32_t messageId, std::span<const uint8_t> bytes,
                             krReliability reliability) = 0;
    // From the machine that runs the game to its clients, but the one excepted.
    virtual void ToClients(int32_t target, int32_t messageId, std::span<const uint8_t> bytes,
                           krReliability reliability, const krSender& except) = 0;
    // To one peer of the session, at once: an answer to what it sent.
    virtual void ToPeer(const krSender& peer, int32_t target, int32_t messageId,
                        std::span<const uint8_t> bytes, krReliability reliability) = 0;
    // To this machine itself, reliably; false when the transport cannot.
    virtual bool ToSelf(int32_t target, int32_t messageId, std::span<const uint8_t> bytes) = 0;
    virtual bool LoopsBack() const = 0;
    // Whether a peer's record with that pair comes from a machine of the
    // session; the zero pair is the server of a client.
    virtual bool Knows(int32_t connection1, int32_t connection2) const = 0;
};

// What the service asks of the session it sends for, at every send.
class krReplicationSession
{
public:
    virtual ~krReplicationSession() = default;
    // The transport of the session this machine is in; null outside one.
    virtual krReplicationLink* SessionLink() const = 0;
    // This machine runs the game: a lobby's host, a direct session's server.
    virtual bool RunsTheGame() const = 0;
};
