// A sender that keeps a receiver's handler runs what HandleMessage runs, for
// each receiver in turn, and nothing for a message the receiver lacks.
#include "engine/core/base/krMessageSender.h"
#include "engine/core/base/krClass.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
KR_MESSAGE_CLASS(SenderPing, int32_t)
KR_MESSAGE_CLASS(SenderPong, int32_t)

class SenderBase : public krMessageReceiver
{
    KR_CLASS(SenderBase, krMessageReceiver)
public:
    // Registers OnPing as this class's handler for SenderPing.
    static void DeclareMessages(krMessageDeclarer<SenderBase>& messages)
    {
        messages.Handle<SenderPing, &SenderBase::OnPing>();
    }
    void OnPing(const int32_t& value) { log.push_back(value); }
    std::vector<int32_t> log;
};

// Its own ping handler replaces the base's.
class SenderDerived : public SenderBase
{
    KR_CLASS(SenderDerived, SenderBase)
public:
    static void DeclareMessages(krMessageDeclarer<SenderDerived>& messages)
    {
        messages.Handle<SenderPing, &SenderDerived::OnOwnPing>();
    }
    // Logs the negated value, so the expected logs show which of the two handlers ran.
    void OnOwnPing(const int32_t& value) { log.push_back(-value); }
};

// Declares no messages, so for this receiver both sending paths must agree on a send that finds no
// handler.
class SenderDeaf : public krMessageReceiver
{
    KR_CLASS(SenderDeaf, krMessageReceiver)
};
} // namespace

TEST(krMessageSender, RunsWhatHandleMessageRunsForEachReceiverInTurn)
{
    SenderBase base;
    SenderDerived derived;
    SenderDeaf deaf;
    krMessageSender<SenderPing> sender;
    krMessageSender<SenderPong> unhandled;
    // base is listed twice so the sender meets the same receiver twice in a row, and the mixed
    // classes make it switch receiver class between sends.
    krMessageReceiver* const receivers[] = {&base, &base, &derived, &deaf};
    for (int32_t value : {1, 2, 3})
    {
        int32_t direct = value;
        int32_t sent = value;
        for (krMessageReceiver* receiver : receivers)
            EXPECT_EQ(sender.Send(*receiver, sent), krSendMessage<SenderPing>(*receiver, direct));
        // base has no SenderPong handler, so Send returns 0 and nothing is logged.
        EXPECT_EQ(unhandled.Send(base, sent), 0);
    }
    // Each value reaches base four times: two listings of base times two paths (the sender and
    // krSendMessage).
    EXPECT_EQ(base.log, (std::vector<int32_t>{1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3}));
    // derived runs only OnOwnPing, once per path for each value, so each value appears twice and
    // negated.
    EXPECT_EQ(derived.log, (std::vector<int32_t>{-1, -1, -2, -2, -3, -3}));
}
