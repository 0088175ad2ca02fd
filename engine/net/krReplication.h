#pragma once
// The one way gameplay talks to the other machines of a session. An entity
// hands the service a typed record with the audience that is to hear it and
// how reliably; the service finds the session's transport (a lobby's
// peer-to-peer packets or a direct session's connections) and sends the
// record's wire bytes. Wire formats are the records' own. Receivers ask the
// service who sent what reached them: one answer for every transport, and a
// sender the session does not know is refused. Main thread only.
#include "engine/net/krReplicationLink.h"

#include <cstdint>
#include <optional>
#include <span>

class krReplication
{
public:
    explicit krReplication(krReplicationSession& session) : session_(session) {}

    // Whether this machine is in a session (a lobby or a direct one).
    bool InSession() const { return Link() != nullptr; }
    // Whether a record for the audience would leave this machine.
    bool Reaches(krAudience audience, krOver over = krOver::AnySession) const;

    // The record's bytes to the audience; nothing where it has no one in this
    // session. A relay names the sender it heard the record from as except,
    // so that the record does not go back there.
    void Send(int32_t target, int32_t messageId, std::span<const uint8_t> bytes, krAudience audience,
              krReliability reliability, krOver over = krOver::AnySession, const krSender& except = {}) const;
    // A record of message class M, written by its wire codec.
    template <class M, class Codec = krWireCodec<M>, class Record>
    void Send(int32_t target, const Record& record, krAudience audience, krReliability reliability,
              krOver over = krOver::AnySession, const krSender& except = {}) const
    {
        const auto bytes = Codec::Encode(record);
        Send(target, M::ClassId, std::span<const uint8_t>(bytes), audience, reliability, over, except);
    }

    // The bytes to the one peer that sent what they answer; nothing for a
    // sender of this machine or one the session does not know.
    void SendTo(const krSender& peer, int32_t target, int32_t messageId, std::span<const uint8_t> bytes,
                krReliability reliability) const;

    // Who sent the record a receiver was handed with that connection pair:
    // this machine, a peer of the session, or one it does not know.
    krSender SenderOf(const void* record, int32_t connection1, int32_t connection2) const;

    // What reached a receiver, decoded: a peer's from its wire bytes by the
    // message's codec; a record of this machine passes through its wire form,
    // so that it meets the same checks (finite numbers, ranges). Nothing for
    // a record from a machine the session does not know or one that does not
    // decode.
    template <class M, class Codec = krWireCodec<M>>
    std::optional<krReceived<typename Codec::Record>> Receive(const void* record, int32_t size,
                                                              int32_t connection1, int32_t connection2) const
    {
        using Record = typename Codec::Record;
        const krSender sender = SenderOf(record, connection1, connection2);
        if (size < 0 || (size > 0 && !record) || sender.IsUnknown()) return std::nullopt;
        if (sender.IsLocal())
        {
            if (!record || size_t(size) < sizeof(Record)) return std::nullopt;
            const auto bytes = Codec::Encode(*static_cast<const Record*>(record));
            std::optional<Record> checked = Codec::Decode(std::span<const uint8_t>(bytes));
            if (!checked) return std::nullopt;
            return krReceived<Record>{*checked, sender};
        }
        // An empty record is the codec's to refuse.
        std::optional<Record> decoded =
            Codec::Decode(record ? std::span(static_cast<const uint8_t*>(record), size_t(size))
                                 : std::span<const uint8_t>());
        if (!decoded) return std::nullopt;
        return krReceived<Record>{*decoded, sender};
    }

private:
    krReplicationLink* Link() const { return session_.SessionLink(); }

    krReplicationSession& session_;
};
