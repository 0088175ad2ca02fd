#pragma once
// Several socket reads handed to the kernel in one call through a submission
// ring, each a non-blocking read that answers at once. Each read leaves the
// ring with its own result, as a read of its own would. Where the system
// offers no ring the reads are made one by one. Not thread-safe.
#include "platform/net/Sockets.h"

#include <cstddef>
#include <cstdint>
#include <span>

struct io_uring;

namespace net
{

class ReadRing
{
public:
    ReadRing();
    ~ReadRing();
    ReadRing(const ReadRing&) = delete;
    ReadRing& operator=(const ReadRing&) = delete;

    // False when the reads go one by one.
    bool IsOpen() const { return ring_ != nullptr; }
    // results[i] answers reads[i]; raw answers: bytes moved (0: the peer's
    // close) or the negated error number.
    void ReadEach(std::span<const IncomingRead> reads, std::span<int32_t> results);

private:
    // Hands one batch to the kernel and takes its answers; a read the kernel
    // did not take is told as "would block". A failed ring stays closed.
    void ReadBatch(std::span<const IncomingRead> reads, std::span<int32_t> results);
    void Close();

    io_uring* ring_ = nullptr;
    uint32_t batch_ = 0;
    unsigned entries_ = 0;
};

} // namespace net
