// The loopback queue keeps order, senders and bytes whether it empties at
// every read or never does, and hands empty packets on as empty.
#include "platform/lobby/LoopbackPacketQueue.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

using lobby::LoopbackPacketQueue;

namespace
{
// Packet n: n % 7 + 1 bytes (none when n % 13 == 0), each n's low byte.
std::vector<uint8_t> QueueTestBytes(uint64_t n)
{
    return std::vector<uint8_t>(n % 13 == 0 ? 0 : n % 7 + 1, uint8_t(n));
}

void ExpectQueueFront(const LoopbackPacketQueue& queue, uint64_t n)
{
    const LoopbackPacketQueue::Packet* front = queue.Front();
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(front->sequence, n);
    EXPECT_EQ(front->sender, n * 3);
    const std::span<const uint8_t> bytes = queue.BytesOf(*front);
    const std::vector<uint8_t> expected = QueueTestBytes(n);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), expected.begin(), expected.end())) << n;
}
} // namespace

TEST(LoopbackPacketQueue, KeepsOrderAcrossEmptyingAndMovingDown)
{
    LoopbackPacketQueue queue;
    EXPECT_EQ(queue.Front(), nullptr);
    queue.Pop(); // nothing to take: no harm
    uint64_t sent = 0;
    uint64_t read = 0;
    // Two in, one out: the queue never empties, so its front is moved down
    // many times; then it is read dry and used again.
    for (int round = 0; round < 5000; ++round)
    {
        for (int k = 0; k < 2; ++k, ++sent)
            queue.Push(sent, sent * 3, QueueTestBytes(sent));
        ExpectQueueFront(queue, read++);
        queue.Pop();
    }
    EXPECT_EQ(queue.Size(), size_t(sent - read));
    for (; read < sent; ++read)
    {
        ExpectQueueFront(queue, read);
        queue.Pop();
    }
    EXPECT_EQ(queue.Front(), nullptr);
    queue.Push(sent, sent * 3, QueueTestBytes(sent));
    ExpectQueueFront(queue, sent);
}
