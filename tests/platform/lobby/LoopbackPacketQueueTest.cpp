// The loopback queue keeps order, senders and bytes whether it empties at
// every read or never does, hands empty packets on as empty, keeps a packet
// read where it is while others arrive, and lays every record aligned with
// room to read past it.
#include "platform/lobby/LoopbackPacketQueue.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

using lobby::LoopbackPacketQueue;

namespace
{
// Packet n: n % 23 + 1 bytes (none when n % 13 == 0), each n's low byte.
std::vector<uint8_t> QueueTestBytes(uint64_t n)
{
    return std::vector<uint8_t>(n % 13 == 0 ? 0 : n % 23 + 1, uint8_t(n));
}

bool QueueTestHolds(std::span<const uint8_t> bytes, uint64_t n)
{
    const std::vector<uint8_t> expected = QueueTestBytes(n);
    return std::equal(bytes.begin(), bytes.end(), expected.begin(), expected.end());
}

// Reads packet n, then checks its bytes survive the pushes that follow
// (until the next read), and that its record lies aligned.
void ExpectQueueReads(LoopbackPacketQueue& queue, uint64_t n, uint64_t& sent)
{
    const LoopbackPacketQueue::Packet* front = queue.Front();
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(front->sequence, n);
    EXPECT_EQ(front->sender, n * 3);
    const std::span<const uint8_t> bytes = queue.BytesOf(*front);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(bytes.data() + lobby::kP2PHeaderBytes) % alignof(std::max_align_t),
              0u);
    // Readable well past the packet (the sanitizer watches this).
    [[maybe_unused]] const volatile uint8_t past = bytes.data()[bytes.size() + 511];
    queue.Pop();
    for (int k = 0; k < 3; ++k, ++sent)
        queue.Push(sent, sent * 3, QueueTestBytes(sent));
    EXPECT_TRUE(QueueTestHolds(bytes, n)) << n;
}
} // namespace

TEST(LoopbackPacketQueue, KeepsOrderAndReadPacketsInPlace)
{
    LoopbackPacketQueue queue;
    EXPECT_EQ(queue.Front(), nullptr);
    queue.Pop(); // nothing to take: no harm
    uint64_t sent = 0;
    uint64_t read = 0;
    // Three in for each one out: the queue never empties and keeps growing.
    queue.Push(sent, sent * 3, QueueTestBytes(sent));
    ++sent;
    for (int round = 0; round < 3000; ++round)
        ExpectQueueReads(queue, read++, sent);
    EXPECT_EQ(queue.Size(), size_t(sent - read));
    // Read dry, then used again.
    for (; read < sent; ++read)
    {
        const LoopbackPacketQueue::Packet* front = queue.Front();
        ASSERT_NE(front, nullptr);
        EXPECT_TRUE(QueueTestHolds(queue.BytesOf(*front), read)) << read;
        queue.Pop();
    }
    EXPECT_EQ(queue.Front(), nullptr);
    EXPECT_EQ(queue.Size(), 0u);
    queue.Push(sent, sent * 3, QueueTestBytes(sent));
    ++sent;
    ExpectQueueReads(queue, read, sent);
}

TEST(LoopbackPacketQueue, TakesBatchesBeforeTheHorizonThatStayWhileOthersArrive)
{
    LoopbackPacketQueue queue;
    uint64_t sent = 0;
    for (; sent < 10; ++sent)
        queue.Push(sent, sent * 3, QueueTestBytes(sent));
    struct Step
    {
        uint64_t horizon;
        size_t limit;
        std::vector<uint64_t> taken;
    };
    // The limit, the horizon, and a batch that ends where the arrivals begin.
    const Step steps[] = {{8, 3, {0, 1, 2}},
                          {8, 100, {3, 4, 5, 6, 7}},
                          {8, 100, {}},
                          {UINT64_MAX, 100, {8, 9}},
                          {UINT64_MAX, 2, {10, 11}}};
    for (const Step& step : steps)
    {
        const std::span<const LoopbackPacketQueue::Packet> batch = queue.Take(step.horizon, step.limit);
        ASSERT_EQ(batch.size(), step.taken.size()) << step.taken.size();
        for (int k = 0; k < 5; ++k, ++sent)
            queue.Push(sent, sent * 3, QueueTestBytes(sent));
        for (size_t i = 0; i < batch.size(); ++i)
        {
            EXPECT_EQ(batch[i].sequence, step.taken[i]);
            EXPECT_EQ(batch[i].sender, step.taken[i] * 3);
            EXPECT_TRUE(QueueTestHolds(queue.BytesOf(batch[i]), step.taken[i])) << step.taken[i];
        }
    }
}
