/*
 * Batches non-blocking socket reads through an io_uring. ReadEach splits the reads into batches no
 * larger than the ring, and ReadBatch queues one recv per read, submits them together and copies
 * each completion back by its tag. When there is no ring, because it never opened or was closed
 * after a failed submit, each read is made with recv directly.
 */
#include "platform/net/ReadRing.h"

#include <algorithm>
#include <cerrno>
#include <liburing.h>
#include <sys/socket.h>

namespace net
{
namespace
{

constexpr unsigned kReadRingEntries = 64;

// Retries on EINTR and returns the negated errno, the same form a ring completion uses.
int32_t ReadOnItsOwn(const IncomingRead& read)
{
    ssize_t result;
    do
        result = recv(read.socket, read.into.data(), read.into.size(), MSG_DONTWAIT);
    while (result < 0 && errno == EINTR);
    return result < 0 ? -errno : static_cast<int32_t>(result);
}

} // namespace

ReadRing::ReadRing()
{
    auto* ring = new io_uring{};
    if (io_uring_queue_init(kReadRingEntries, ring, 0) < 0)
    {
        delete ring;
        return;
    }
    ring_ = ring;
    // Batches are sized by the entry count the ring really has, read back after setup.
    entries_ = ring->sq.ring_entries;
}

ReadRing::~ReadRing()
{
    Close();
}

void ReadRing::Close()
{
    if (!ring_) return;
    io_uring_queue_exit(ring_);
    delete ring_;
    ring_ = nullptr;
}

void ReadRing::ReadEach(std::span<const IncomingRead> reads, std::span<int32_t> results)
{
    const size_t count = std::min(reads.size(), results.size());
    for (size_t first = 0; first < count;)
    {
        if (!IsOpen())
        {
            results[first] = ReadOnItsOwn(reads[first]);
            ++first;
            continue;
        }
        // With 64 entries, 150 reads go as batches of 64, 64 and 22; if a batch closes the ring,
        // the remaining reads go one by one.
        const size_t batch = std::min<size_t>(entries_, count - first);
        ReadBatch(reads.subspan(first, batch), results.subspan(first, batch));
        first += batch;
    }
}

void ReadRing::ReadBatch(std::span<const IncomingRead> reads, std::span<int32_t> results)
{
    // Answers left over from an earlier batch are told apart by their batch number.
    ++batch_;
    unsigned wanted = 0;
    for (size_t i = 0; i < reads.size(); ++i)
    {
        // Nothing waits in the ring: a result the kernel never gives stays "would block".
        results[i] = -EAGAIN;
        io_uring_sqe* entry = io_uring_get_sqe(ring_);
        if (!entry) break;
        // Answered at once, never left waiting in the ring for data.
        io_uring_prep_recv(entry, reads[i].socket, reads[i].into.data(), reads[i].into.size(), MSG_DONTWAIT);
        // The tag holds the batch number in its high 32 bits and the index within the batch in its
        // low 32 bits.
        io_uring_sqe_set_data64(entry, uint64_t(batch_) << 32 | i);
        ++wanted;
    }
    int submitted;
    do
        submitted = io_uring_submit_and_wait(ring_, wanted);
    while (submitted == -EINTR);
    io_uring_cqe* completion;
    unsigned head, seen = 0;
    // Every waiting completion is read and marked consumed, stale ones from an older batch number
    // included.
    io_uring_for_each_cqe(ring_, head, completion)
    {
        const uint64_t tag = io_uring_cqe_get_data64(completion);
        const uint64_t index = tag & 0xFFFFFFFFu;
        if (tag >> 32 == batch_ && index < results.size()) results[index] = completion->res;
        ++seen;
    }
    io_uring_cq_advance(ring_, seen);
    if (submitted < 0) Close();
}

} // namespace net
