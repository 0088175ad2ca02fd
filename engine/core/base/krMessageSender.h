#pragma once
// Sends records of one message through the handler the receiver's table holds,
// looked up once for a run of sends to the same receiver: a sender offering
// many records to one receiver in a row (the collision pass, a pair's points)
// saves the lookup of every send but the first. The handler that runs and its
// answer are HandleMessage's. Keep one only while the receivers it saw live.
#include "engine/core/base/krMessageMap.h"
#include "engine/core/base/krMessageReceiver.h"

#include <cstdint>

template <class M> class krMessageSender
{
public:
    // As krSendMessage<M>(receiver, payload).
    int32_t Send(krMessageReceiver& receiver, typename M::Payload& payload)
    {
        if (&receiver != receiver_) [[unlikely]]
        {
            receiver_ = &receiver;
            handler_ = receiver.GetMessageMap()->Find(M::ClassId);
        }
        return handler_ ? handler_(&receiver, M::ClassId, &payload, int32_t(sizeof(payload)), 0, 0) : 0;
    }

private:
    krMessageReceiver* receiver_ = nullptr;
    krMessageHandler handler_ = nullptr;
};
