#include "platform/net/ReadRing.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <linux/io_uring.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace net
{
namespace
{

constexpr unsigned kReadRingEntries = 64;

int32_t ReadOnItsOwn(const IncomingRead& read)
{
    ssize_t result;
    do
        result = recv(read.socket, read.into.data(), read.into.size(), MSG_DONTWAIT);
    while (result < 0 && errno == EINTR);
    return result < 0 ? -errno : static_cast<int32_t>(result);
}

template <class T> T* At(void* map, unsigned offset)
{
    return reinterpret_cast<T*>(static_cast<uint8_t*>(map) + offset);
}

unsigned LoadAcquire(const unsigned* word)
{
    return std::atomic_ref<const unsigned>(*word).load(std::memory_order_acquire);
}

void StoreRelease(unsigned* word, unsigned value)
{
    std::atomic_ref<unsigned>(*word).store(value, std::memory_order_release);
}

} // namespace

ReadRing::ReadRing()
{
    io_uring_params params{};
    const long ring = syscall(__NR_io_uring_setup, long(kReadRingEntries), &params);
    if (ring < 0) return;
    ring_ = static_cast<int>(ring);
    entries_ = params.sq_entries;
    submissionMapSize_ = params.sq_off.array + params.sq_entries * sizeof(unsigned);
    completionMapSize_ = params.cq_off.cqes + params.cq_entries * sizeof(io_uring_cqe);
    const bool oneMap = (params.features & IORING_FEAT_SINGLE_MMAP) != 0;
    if (oneMap) submissionMapSize_ = completionMapSize_ = std::max(submissionMapSize_, completionMapSize_);
    submissionMap_ = mmap(nullptr, submissionMapSize_, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE,
                          ring_, IORING_OFF_SQ_RING);
    if (submissionMap_ == MAP_FAILED) submissionMap_ = nullptr;
    completionMap_ = oneMap ? submissionMap_
                            : mmap(nullptr, completionMapSize_, PROT_READ | PROT_WRITE,
                                   MAP_SHARED | MAP_POPULATE, ring_, IORING_OFF_CQ_RING);
    if (completionMap_ == MAP_FAILED) completionMap_ = nullptr;
    entriesMapSize_ = params.sq_entries * sizeof(io_uring_sqe);
    entriesMap_ = mmap(nullptr, entriesMapSize_, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, ring_,
                       IORING_OFF_SQES);
    if (entriesMap_ == MAP_FAILED) entriesMap_ = nullptr;
    if (!submissionMap_ || !completionMap_ || !entriesMap_)
    {
        Close();
        return;
    }
    submissionTail_ = At<unsigned>(submissionMap_, params.sq_off.tail);
    submissionMask_ = *At<unsigned>(submissionMap_, params.sq_off.ring_mask);
    submissionArray_ = At<unsigned>(submissionMap_, params.sq_off.array);
    completionHead_ = At<unsigned>(completionMap_, params.cq_off.head);
    completionTail_ = At<unsigned>(completionMap_, params.cq_off.tail);
    completionMask_ = *At<unsigned>(completionMap_, params.cq_off.ring_mask);
    completions_ = At<void>(completionMap_, params.cq_off.cqes);
}

ReadRing::~ReadRing()
{
    Close();
}

void ReadRing::Close()
{
    if (entriesMap_) munmap(entriesMap_, entriesMapSize_);
    if (completionMap_ && completionMap_ != submissionMap_) munmap(completionMap_, completionMapSize_);
    if (submissionMap_) munmap(submissionMap_, submissionMapSize_);
    if (ring_ >= 0) close(ring_);
    ring_ = -1;
    submissionMap_ = completionMap_ = entriesMap_ = nullptr;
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
        const size_t batch = std::min<size_t>(entries_, count - first);
        ReadBatch(reads.subspan(first, batch), results.subspan(first, batch));
        first += batch;
    }
}

void ReadRing::ReadBatch(std::span<const IncomingRead> reads, std::span<int32_t> results)
{
    // Answers left over from an earlier batch are told apart by their batch number.
    ++batch_;
    auto* entries = static_cast<io_uring_sqe*>(entriesMap_);
    unsigned tail = *submissionTail_;
    for (size_t i = 0; i < reads.size(); ++i, ++tail)
    {
        const unsigned slot = tail & submissionMask_;
        io_uring_sqe& entry = entries[slot];
        std::memset(&entry, 0, sizeof entry);
        entry.opcode = IORING_OP_RECV;
        entry.fd = reads[i].socket;
        entry.addr = reinterpret_cast<uintptr_t>(reads[i].into.data());
        entry.len = static_cast<uint32_t>(reads[i].into.size());
        // Answered at once, never left waiting in the ring for data.
        entry.msg_flags = MSG_DONTWAIT;
        entry.user_data = uint64_t(batch_) << 32 | i;
        submissionArray_[slot] = slot;
        // Nothing waits in the ring: a result the kernel never gives stays "would block".
        results[i] = -EAGAIN;
    }
    StoreRelease(submissionTail_, tail);
    const auto wanted = static_cast<unsigned>(reads.size());
    unsigned submitted = 0;
    bool failed = false;
    while (submitted < wanted)
    {
        const long entered =
            syscall(__NR_io_uring_enter, long(ring_), long(wanted - submitted), long(wanted - submitted),
                    long(IORING_ENTER_GETEVENTS), static_cast<void*>(nullptr), size_t(0));
        if (entered < 0 && errno == EINTR) continue;
        if (entered <= 0)
        {
            failed = true;
            break;
        }
        submitted += static_cast<unsigned>(entered);
    }
    auto* completions = static_cast<io_uring_cqe*>(completions_);
    unsigned head = *completionHead_;
    for (const unsigned last = LoadAcquire(completionTail_); head != last; ++head)
    {
        const io_uring_cqe& completion = completions[head & completionMask_];
        const uint64_t index = completion.user_data & 0xFFFFFFFFu;
        if (completion.user_data >> 32 == batch_ && index < results.size()) results[index] = completion.res;
    }
    StoreRelease(completionHead_, head);
    if (failed) Close();
}

} // namespace net
