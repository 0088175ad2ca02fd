// The replication service: which transport call each audience makes from each
// side of each kind of session, records written and read by their codec, and
// who sent what a receiver was handed.
#include "engine/net/krReplication.h"
#include "engine/core/base/krClass.h"
#include "engine/net/krDeliveryGate.h"
#include "engine/net/krPeerDelivery.h"
#include "engine/net/krReplicatedReceiver.h"
#include "engine/net/krSessionLinks.h"
#include "engine/net/krSteamSession.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace
{
// A record whose wire form differs from its memory: a 2-byte count and a
// 4-byte float, packed, then 4 reserved bytes (the handler's size check asks
// for no fewer bytes than the record has).
struct ReplicaRecord
{
    // In memory the float follows the 2-byte count at whatever offset alignment gives it, so the
    // record's layout is not its 10-byte wire form.
    int16_t count = 0;
    float speed = 0.0f;
};
// Gives the record a message class; its ClassId is what the typed send must record and what the
// delivery row below is keyed on.
KR_MESSAGE_CLASS(ReplicaMessage, ReplicaRecord)
} // namespace

// The codec is the only place that knows the wire layout; the typed send, Receive and the
// TakeReplicated adapter all go through it.
template <> struct krWireCodec<ReplicaMessage>
{
    using Record = ReplicaRecord;
    // Count goes to bytes 0-1 and speed to bytes 2-5 in this machine's byte order; bytes 6-9 stay
    // zero from the value-initialised array. For {-2, 0.25f} the ten bytes are the two count
    // bytes, the four float bytes and four zeros.
    static std::array<uint8_t, 10> Encode(const ReplicaRecord& record)
    {
        std::array<uint8_t, 10> bytes{};
        std::memcpy(bytes.data(), &record.count, 2);
        std::memcpy(bytes.data() + 2, &record.speed, 4);
        return bytes;
    }
    static std::optional<ReplicaRecord> Decode(std::span<const uint8_t> bytes)
    {
        // Any length but exactly 10 is refused, so the 9-byte inputs later in this file end here
        // if the gate lets them through.
        if (bytes.size() != 10) return std::nullopt;
        ReplicaRecord record;
        std::memcpy(&record.count, bytes.data(), 2);
        std::memcpy(&record.speed, bytes.data() + 2, 4);
        return record;
    }
};

namespace
{
// Which link method a send reached; None stands for "the link recorded nothing".
enum class Call
{
    None,
    Authority,
    Clients,
    Self,
    Peer
};

// One recorded link call, with its own copy of the bytes so the caller's buffer may go away.
struct Sent
{
    Call call;
    int32_t target;
    int32_t messageId;
    std::vector<uint8_t> bytes;
    krReliability reliability;
    // The excepted sender; for a call to one peer, that peer.
    krSender except;
};

// Records each call instead of sending it, so a test can check which transport method the service
// picked.
class RecordingLink : public krReplicationLink
{
public:
    explicit RecordingLink(krSessionKind kind) : kind_(kind) {}
    krSessionKind Kind() const override { return kind_; }
    void ToAuthority(int32_t target, int32_t messageId, std::span<const uint8_t> bytes,
                     krReliability reliability) override
    {
        // A call to the authority names no peer and excepts no one, so except is left default.
        sent.push_back({Call::Authority, target, messageId, {bytes.begin(), bytes.end()}, reliability, {}});
    }
    void ToClients(int32_t target, int32_t messageId, std::span<const uint8_t> bytes,
                   krReliability reliability, const krSender& except) override
    {
        sent.push_back({Call::Clients, target, messageId, {bytes.begin(), bytes.end()}, reliability, except});
    }
    void ToPeer(const krSender& peer, int32_t target, int32_t messageId, std::span<const uint8_t> bytes,
                krReliability reliability) override
    {
        // The addressed peer goes in the except field, as the field's comment says.
        sent.push_back({Call::Peer, target, messageId, {bytes.begin(), bytes.end()}, reliability, peer});
    }
    bool ToSelf(int32_t target, int32_t messageId, std::span<const uint8_t> bytes) override
    {
        // Outside a lobby this returns false and records nothing, which is why no Direct case in
        // the route table ever expects Self.
        if (!LoopsBack()) return false;
        sent.push_back(
            {Call::Self, target, messageId, {bytes.begin(), bytes.end()}, krReliability::Reliable, {}});
        return true;
    }
    bool LoopsBack() const override { return kind_ == krSessionKind::Lobby; }
    bool Knows(int32_t connection1, int32_t connection2) const override
    {
        // Exactly two pairs are known: the zero pair and (5, 0). Connection 5 therefore plays a
        // known peer in these tests, and 6 or 7 a stranger.
        return (connection1 == 0 && connection2 == 0) || (connection1 == 5 && connection2 == 0);
    }
    std::vector<Sent> sent;

private:
    krSessionKind kind_;
};

// With link left null the service sees no session, as the second test relies on; authority picks
// which side of the session this machine is on.
class TestSession : public krReplicationSession
{
public:
    krReplicationLink* SessionLink() const override { return link; }
    bool RunsTheGame() const override { return authority; }
    krReplicationLink* link = nullptr;
    bool authority = false;
};

// One row of the route table: session kind, side, audience and carrier filter, and the link call
// the send must produce.
struct RouteCase
{
    krSessionKind kind;
    bool authority;
    krAudience audience;
    krOver over;
    Call expected;
};
} // namespace

// A client's Authority send goes to the authority, a host's to no one; Session resolves to
// Authority on a client and to Clients on the host; a carrier filter that does not match the
// session kind stops the send.
TEST(krReplication, EachAudienceGoesTheWayItsSideAndSessionKindAllow)
{
    using enum krAudience;
    constexpr auto Lobby = krSessionKind::Lobby;
    constexpr auto Direct = krSessionKind::Direct;
    constexpr auto Any = krOver::AnySession;
    const RouteCase cases[] = {
        {Lobby, false, Authority, Any, Call::Authority},
        {Lobby, true, Authority, Any, Call::None},
        {Lobby, true, Clients, Any, Call::Clients},
        {Lobby, false, Clients, Any, Call::None},
        {Direct, false, Session, Any, Call::Authority},
        {Direct, true, Session, Any, Call::Clients},
        {Lobby, true, Clients, krOver::LobbyOnly, Call::Clients},
        {Direct, true, Clients, krOver::LobbyOnly, Call::None},
        {Lobby, false, Session, krOver::DirectOnly, Call::None},
        {Direct, false, Authority, krOver::DirectOnly, Call::Authority},
        // A lobby's host reaches its own root through the loopback; direct
        // connections have none.
        {Lobby, true, Own, Any, Call::Self},
        {Lobby, false, Own, Any, Call::Self},
        {Direct, true, Own, Any, Call::None},
    };
    for (const RouteCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << int(c.kind) << " authority " << c.authority << " audience "
                                        << int(c.audience) << " over " << int(c.over));
        RecordingLink link(c.kind);
        TestSession session;
        session.link = &link;
        session.authority = c.authority;
        const krReplication replication(session);
        const uint8_t bytes[] = {1, 2, 3};
        // Reaches must predict exactly whether Send will make a call, so the two are checked
        // against the same row.
        EXPECT_EQ(replication.Reaches(c.audience, c.over), c.expected != Call::None);
        // Target 7 and message 99 are arbitrary; the untyped send must pass both through unchanged
        // with the three raw bytes.
        replication.Send(7, 99, bytes, c.audience, krReliability::Unreliable, c.over);
        if (c.expected == Call::None)
        {
            EXPECT_TRUE(link.sent.empty());
            continue;
        }
        ASSERT_EQ(link.sent.size(), 1u);
        EXPECT_EQ(link.sent[0].call, c.expected);
        EXPECT_EQ(link.sent[0].target, 7);
        EXPECT_EQ(link.sent[0].messageId, 99);
        // Untyped bytes are not re-encoded: what the link gets is what the caller passed.
        EXPECT_EQ(link.sent[0].bytes, std::vector<uint8_t>({1, 2, 3}));
        // The loopback is reliable whatever was asked.
        if (c.expected != Call::Self)
        {
            EXPECT_EQ(link.sent[0].reliability, krReliability::Unreliable);
        }
    }
}

TEST(krReplication, OutsideASessionNothingIsSentOrReached)
{
    // The link stays null, so InSession is false.
    TestSession session;
    const krReplication replication(session);
    EXPECT_FALSE(replication.InSession());
    for (krAudience audience :
         {krAudience::Authority, krAudience::Clients, krAudience::Session, krAudience::Own})
        EXPECT_FALSE(replication.Reaches(audience));
    // Records of no session are this machine's own, whatever they claim.
    const ReplicaRecord record{3, 1.5f};
    // Outside a session the zero pair still counts as local, while any other pair, such as (4, 0)
    // below, is unknown because no link can vouch for it.
    EXPECT_TRUE(replication.SenderOf(&record, 0, 0).IsLocal());
    EXPECT_TRUE(replication.SenderOf(&record, 4, 0).IsUnknown());
}

TEST(krReplication, ATypedRecordTravelsInItsWireFormWithItsReliabilityAndExcept)
{
    RecordingLink link(krSessionKind::Direct);
    TestSession session;
    session.link = &link;
    session.authority = true;
    const krReplication replication(session);
    const krSender relayedFrom = krSender::Peer(5, 0);
    // The record goes through the codec before it reaches the link; relayedFrom is handed to the
    // Clients call as its except sender.
    replication.Send<ReplicaMessage>(12, ReplicaRecord{-2, 0.25f}, krAudience::Clients,
                                     krReliability::Reliable, krOver::AnySession, relayedFrom);
    ASSERT_EQ(link.sent.size(), 1u);
    EXPECT_EQ(link.sent[0].messageId, ReplicaMessage::ClassId);
    // Ten is the codec's length, not sizeof(ReplicaRecord), which shows the encoded form was sent.
    EXPECT_EQ(link.sent[0].bytes.size(), 10u);
    const auto decoded = krWireCodec<ReplicaMessage>::Decode(link.sent[0].bytes);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->count, -2);
    EXPECT_EQ(decoded->speed, 0.25f);
    EXPECT_EQ(link.sent[0].reliability, krReliability::Reliable);
    EXPECT_EQ(link.sent[0].except, relayedFrom);
}

TEST(krReplication, AnAnswerGoesToTheOnePeerThatAskedAndToNoOneElse)
{
    RecordingLink link(krSessionKind::Direct);
    TestSession session;
    session.link = &link;
    session.authority = true;
    const krReplication replication(session);
    const uint8_t echo[] = {4};
    // This machine's own question and a stranger's get no answer.
    replication.SendTo(krSender{}, 1, 77, echo, krReliability::Reliable);
    // Peer (6, 0) is a pair the link does not know, so it gets no answer.
    replication.SendTo(krSender::Peer(6, 0), 1, 77, echo, krReliability::Reliable);
    // Kind Unknown is refused even with the known pair (5, 0): the kind is checked as well as the
    // pair.
    replication.SendTo({krSender::Kind::Unknown, 5, 0}, 1, 77, echo, krReliability::Reliable);
    EXPECT_TRUE(link.sent.empty());
    // Only a peer sender whose pair the link knows produces one Peer call addressed to that
    // sender.
    replication.SendTo(krSender::Peer(5, 0), 1, 77, echo, krReliability::Reliable);
    ASSERT_EQ(link.sent.size(), 1u);
    EXPECT_EQ(link.sent[0].call, Call::Peer);
    EXPECT_EQ(link.sent[0].except, krSender::Peer(5, 0));
    EXPECT_EQ(link.sent[0].target, 1);
    EXPECT_EQ(link.sent[0].bytes, std::vector<uint8_t>({4}));
    // Outside a session nothing leaves.
    TestSession none;
    const krReplication alone(none);
    alone.SendTo(krSender::Peer(5, 0), 1, 77, echo, krReliability::Reliable);
    // The count is still the one call from above; the service without a link sent nothing.
    EXPECT_EQ(link.sent.size(), 1u);
}

namespace
{
// Hands what it is given to the service and keeps the answer.
class ReplicaProbe : public krMessageReceiver
{
    KR_CLASS(ReplicaProbe, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<ReplicaProbe>& messages)
    {
        messages.Handle<ReplicaMessage, &ReplicaProbe::OnReplica>();
    }
    // The handler gets the payload typed as a record, plus its size and pair; Receive decodes it
    // and finds the sender, and leaves heard empty when it refuses.
    void OnReplica(const ReplicaRecord& record, int32_t size, int32_t connection1, int32_t connection2)
    {
        heard = replication->Receive<ReplicaMessage>(&record, size, connection1, connection2);
        // Counts every handler run, refused or not, so the test can tell a gate drop (no run) from
        // a refusal in Receive (a run with no record).
        ++calls;
    }
    const krReplication* replication = nullptr;
    std::optional<krReceived<ReplicaRecord>> heard;
    int32_t calls = 0;
};
} // namespace

TEST(krReplication, AReceiverGetsTheDecodedRecordAndItsSenderAndNothingFromAStranger)
{
    // Sizes 10 to 10 in both directions match the codec's wire length.
    const krDeliveryRule rule{ReplicaMessage::ClassId, 10, 10,
                              krDeliveryClientToHost | krDeliveryHostToClient, true};
    DeclareDeliveryRules({&rule, 1});
    // Checked first so that any later failure is not caused by the gate.
    ASSERT_TRUE(PassesDeliveryGate(ReplicaMessage::ClassId, 10, krDeliveryClientToHost));
    RecordingLink link(krSessionKind::Direct);
    TestSession session;
    session.link = &link;
    // Authority stays false: this machine plays a client.
    const krReplication replication(session);
    ReplicaProbe probe;
    probe.replication = &replication;
    // The wire form of {9, -4.0f}, ten bytes long.
    const auto wire = krWireCodec<ReplicaMessage>::Encode({9, -4.0f});

    struct Case
    {
        const char* name;
        int32_t connection1;
        std::span<const uint8_t> bytes;
        std::optional<krSender> sender;
    };
    // One byte short of the row's 10, for the gate test below.
    const uint8_t shortBytes[9] = {};
    const Case cases[] = {
        // A client's server: no connection pair, yet from another machine.
        {"server of a client", 0, wire, krSender::Peer(0, 0)},
        {"known connection", 5, wire, krSender::Peer(5, 0)},
        {"unknown connection", 6, wire, std::nullopt},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        probe.heard.reset();
        const int32_t calls = probe.calls;
        // DeliverFromPeer marks its input as coming from a peer, so the zero pair reads as Peer(0,
        // 0) here, while HandleMessage with the zero pair below reads as local.
        DeliverFromPeer(&probe, ReplicaMessage::ClassId, c.bytes, krDeliveryClientToHost, c.connection1, 0);
        // The handler runs in every case, the stranger's too; the refusal happens inside Receive.
        EXPECT_EQ(probe.calls, calls + 1);
        EXPECT_EQ(probe.heard.has_value(), c.sender.has_value());
        // Refused cases have no record to check.
        if (!c.sender || !probe.heard) continue;
        EXPECT_EQ(probe.heard->sender, *c.sender);
        EXPECT_EQ(probe.heard->record.count, 9);
        EXPECT_EQ(probe.heard->record.speed, -4.0f);
    }
    // The gate keeps out what does not fit the row; the codec what a local
    // caller mislabels as a peer's.
    DeliverFromPeer(&probe, ReplicaMessage::ClassId, shortBytes, krDeliveryClientToHost, 5, 0);
    // The gate drops the 9-byte packet, so the handler never runs and heard stays empty from the
    // stranger case.
    EXPECT_FALSE(probe.heard);
    probe.heard.reset();
    std::array<uint8_t, 9> wrongSize{};
    // HandleMessage skips the gate, so the 9 bytes from a known pair reach Receive and fail
    // Decode's length check.
    probe.HandleMessage(ReplicaMessage::ClassId, wrongSize.data(), 9, 5, 0);
    EXPECT_FALSE(probe.heard);

    // This machine's own record is taken through its wire form, not read as bytes.
    ReplicaRecord own{-1, 2.5f};
    // Size is sizeof(own), not 10; a local record is encoded and then decoded rather than having
    // its raw bytes read.
    probe.HandleMessage(ReplicaMessage::ClassId, &own, int32_t(sizeof(own)), 0, 0);
    ASSERT_TRUE(probe.heard);
    EXPECT_TRUE(probe.heard->sender.IsLocal());
    EXPECT_EQ(probe.heard->record.count, -1);
    EXPECT_EQ(probe.heard->record.speed, 2.5f);
}

namespace
{
// A fixed two-player lobby in which this machine is the host.
class TwoPlayerLobby : public krSteamSession
{
public:
    uint64_t GetLocalSteamId() const override { return 0x0110000100000001ull; }
    uint64_t GetHostSteamId() const override { return 0x0110000100000001ull; }
    size_t GetPlayerCount() const override { return 2; }
    uint64_t GetPlayerSteamId(size_t index) const override
    {
        // Index 0 is the host's id, index 1 the other player's.
        return index == 0 ? 0x0110000100000001ull : 0x0110000100000002ull;
    }
    krMessageReceiver* GetSessionRoot() override { return nullptr; }
    krScene* GetGameScene() override { return nullptr; }
};
} // namespace

TEST(krReplication, ALobbyKnowsItsPlayersAndADirectServerItsConnectionsOnly)
{
    TwoPlayerLobby lobby;
    const krLobbyLink lobbyLink(nullptr, &lobby);
    // The zero pair is known even though this lobby has no session root.
    EXPECT_TRUE(lobbyLink.Knows(0, 0));
    // Pair (2, 0x01100001) is the low and high half of 0x0110000100000002, the player at index 1.
    EXPECT_TRUE(lobbyLink.Knows(2, 0x01100001));
    // Low half 3 matches no player, so the pair is unknown.
    EXPECT_FALSE(lobbyLink.Knows(3, 0x01100001));

    // A direct link without a scene knows no one, not even the zero pair.
    const krDirectLink unbound;
    // Bound to no scene, a direct link has no connections to know, the zero pair included.
    EXPECT_FALSE(unbound.Knows(0, 0));
    EXPECT_FALSE(unbound.Knows(5, 0));
}

namespace
{
// Messages with no fixed record type, handed to adapters that take raw bytes or only the
// connection.
KR_MESSAGE_CLASS(ReplicaText, void)
KR_MESSAGE_CLASS(ReplicaJoined, void)

std::string SenderText(const krSender& sender)
{
    // Kind plus connection1, enough to tell peer 5 from unknown 6 in the log.
    const char* kind = sender.IsLocal() ? "local" : sender.IsPeer() ? "peer" : "unknown";
    return std::string(kind) + " " + std::to_string(sender.connection1);
}

// A receiver of its own service through the three adapters; it writes down
// what each handler heard.
class AdaptedProbe : public krMessageReceiver, public krReplicatedReceiver<AdaptedProbe>
{
    KR_CLASS(AdaptedProbe, krMessageReceiver)
public:
    // Each message goes through a different adapter: ReplicaMessage through the codec with
    // OnRefused for failures, ReplicaText as a raw byte span, and ReplicaJoined as a connection
    // event that ignores its payload.
    static void DeclareMessages(krMessageDeclarer<AdaptedProbe>& messages)
    {
        messages
            .Handle<ReplicaMessage,
                    &AdaptedProbe::TakeReplicated<ReplicaMessage, &AdaptedProbe::OnReplica,
                                                  krWireCodec<ReplicaMessage>, &AdaptedProbe::OnRefused>>();
        messages.Handle<ReplicaText, &AdaptedProbe::TakeBytes<&AdaptedProbe::OnText>>();
        messages.Handle<ReplicaJoined, &AdaptedProbe::TakeConnectionEvent<&AdaptedProbe::OnJoined>>();
    }
    // The service is held by reference, so it must outlive the probe.
    explicit AdaptedProbe(const krReplication& service) : service_(service) {}
    const krReplication& Replication() const { return service_; }

    void OnReplica(const ReplicaRecord& record, const krSender& sender)
    {
        log.push_back("replica " + std::to_string(record.count) + " from " + SenderText(sender));
    }
    // A refusal reports the message's name, the sender as resolved and the size that arrived.
    void OnRefused(const krString& message, const krSender& sender, int32_t size)
    {
        log.push_back("refused " + message.ToUtf8() + " of " + std::to_string(size) + " from " +
                      SenderText(sender));
    }
    void OnText(std::span<const uint8_t> bytes, const krSender& sender)
    {
        log.push_back("text '" + std::string(bytes.begin(), bytes.end()) + "' from " + SenderText(sender));
    }
    void OnJoined(const krSender& connection) { log.push_back("joined " + SenderText(connection)); }

    std::vector<std::string> log;

private:
    const krReplication& service_;
};
} // namespace

TEST(krReplication, TheAdaptersHandRecordsWithTheirSenderAndRefusalsWithTheirReason)
{
    RecordingLink link(krSessionKind::Direct);
    TestSession session;
    session.link = &link;
    session.authority = true;
    const krReplication replication(session);
    AdaptedProbe probe(replication);
    // Records lie where any record may: the handler's size check asks for alignment.
    alignas(8) std::array<uint8_t, 16> wire{};
    const auto encoded = krWireCodec<ReplicaMessage>::Encode({9, -4.0f});
    std::copy(encoded.begin(), encoded.end(), wire.begin());
    // Ten bytes from known connection 5 decode into "replica 9 from peer 5".
    probe.HandleMessage(ReplicaMessage::ClassId, wire.data(), 10, 5, 0);
    // Nine bytes fail the codec and reach OnRefused with size 9.
    probe.HandleMessage(ReplicaMessage::ClassId, wire.data(), 9, 5, 0);
    // A correct record from unknown connection 6 is refused too, and its sender is logged as
    // unknown 6.
    probe.HandleMessage(ReplicaMessage::ClassId, wire.data(), 10, 6, 0);

    alignas(8) std::array<uint8_t, 2> text{'h', 'i'};
    probe.HandleMessage(ReplicaText::ClassId, text.data(), 2, 5, 0);
    // Text from an unknown connection adds no log entry at all: this adapter has no refusal hook.
    probe.HandleMessage(ReplicaText::ClassId, text.data(), 2, 6, 0);
    // An empty payload is allowed and arrives as an empty span.
    probe.HandleMessage(ReplicaText::ClassId, nullptr, 0, 5, 0);
    // A null pointer with a nonzero size adds no entry.
    probe.HandleMessage(ReplicaText::ClassId, nullptr, 3, 5, 0);

    // A connection event names its connection, known to the session or not.
    probe.HandleMessage(ReplicaJoined::ClassId, text.data(), 1, 7, 0);
    // The log holds six entries in call order; the two stranger or broken text calls left nothing.
    EXPECT_EQ(probe.log,
              (std::vector<std::string>{"replica 9 from peer 5", "refused ReplicaMessage of 9 from peer 5",
                                        "refused ReplicaMessage of 10 from unknown 6",
                                        "text 'hi' from peer 5", "text '' from peer 5", "joined peer 7"}));
}
