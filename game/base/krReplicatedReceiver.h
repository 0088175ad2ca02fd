#pragma once
// Message-map handlers of replicated records for a game member: the handler
// gets the record decoded (a peer's from its wire bytes, this machine's as it
// is) and who sent it, through its game's replication service. A record that
// does not decode, or that comes from a machine the session does not know,
// never reaches it. Register as
// messages.Handle<M, &C::template TakeReplicated<M, &C::OnRecord, Codec>>() with
// void OnRecord(const Record&, const krSender&).
#include "engine/net/krReplication.h"

#include <cstdint>

template <class C> class krReplicatedReceiver
{
public:
    template <class M, auto Handler, class Codec = krWireCodec<M>>
    void TakeReplicated(void* data, int32_t size, int32_t connection1, int32_t connection2)
    {
        C& self = static_cast<C&>(*this);
        if (auto received =
                self.Game().Replication().template Receive<M, Codec>(data, size, connection1, connection2))
            (self.*Handler)(received->record, received->sender);
    }
};
