#pragma once
// Message-map handlers of replicated records: the handler gets the record
// decoded (a peer's from its wire bytes, this machine's through its wire form)
// and who sent it, through the receiver's replication service. A record that
// does not decode, or that comes from a machine the session does not know,
// never reaches it. Register as
// messages.Handle<M, &C::template TakeReplicated<M, &C::OnRecord, Codec>>() with
// void OnRecord(const Record&, const krSender&). The service is the one of
// the receiver's Game(), or the receiver's own Replication(). A receiver that
// answers a refused record names its member as the fourth argument:
// void Refused(const krString& message, const krSender& sender, int32_t size).
#include "engine/core/base/krString.h"
#include "engine/net/krReplication.h"

#include <cstdint>
#include <span>

template <class C> class krReplicatedReceiver
{
public:
    template <class M, auto Handler, class Codec = krWireCodec<M>, auto Refused = nullptr>
    void TakeReplicated(void* data, int32_t size, int32_t connection1, int32_t connection2)
    {
        C& self = static_cast<C&>(*this);
        const krReplication& service = ServiceOf(self);
        if (auto received = service.template Receive<M, Codec>(data, size, connection1, connection2))
            (self.*Handler)(received->record, received->sender);
        else if constexpr (Refused != nullptr)
            (self.*Refused)(M::ClassName(), service.SenderOf(data, connection1, connection2), size);
    }

    // A message whose record is its bytes, of any length (text): the handler
    // gets them, as void OnBytes(std::span<const uint8_t>, const krSender&).
    template <auto Handler> void TakeBytes(void* data, int32_t size, int32_t connection1, int32_t connection2)
    {
        C& self = static_cast<C&>(*this);
        if (size < 0 || (size > 0 && !data)) return;
        const krSender sender = ServiceOf(self).SenderOf(data, connection1, connection2);
        if (sender.IsUnknown()) return;
        (self.*Handler)(std::span(static_cast<const uint8_t*>(data), size_t(size)), sender);
    }

    // An event this machine's transport raises about one of its connections
    // (joined or gone): the handler gets that connection as a peer, the zero
    // pair for a client's server, as void OnEvent(const krSender&). No peer
    // raises one: the delivery gate has no row for such events.
    template <auto Handler> void TakeConnectionEvent(void*, int32_t, int32_t connection1, int32_t connection2)
    {
        (static_cast<C&>(*this).*Handler)(krSender::Peer(connection1, connection2));
    }

private:
    static const krReplication& ServiceOf(C& self)
    {
        if constexpr (requires { self.Game().Replication(); })
            return self.Game().Replication();
        else
            return self.Replication();
    }
};
