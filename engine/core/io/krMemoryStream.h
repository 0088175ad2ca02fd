#pragma once
// Streams over bytes in memory: received packets, data built in place, and
// files read whole.
#include "engine/core/io/krReadStream.h"
#include "engine/core/io/krWriteStream.h"

#include <cstdint>
#include <vector>

class krMemoryReadStream : public krReadStream
{
public:
    // Streams of more than 2^31 - 1 bytes hold only that many.
    explicit krMemoryReadStream(std::vector<uint8_t> bytes, const krString& name = krString());

    int32_t Tell() const override { return position_; }
    std::span<const uint8_t> InMemory() const override { return {bytes_.data(), size_t(GetSize())}; }

protected:
    int32_t ReadBytes(void* buffer, int32_t count) override;
    bool SeekTo(int32_t position) override;

private:
    std::vector<uint8_t> bytes_;
    int32_t position_ = 0;
};

class krMemoryWriteStream : public krWriteStream
{
public:
    explicit krMemoryWriteStream(const krString& name = krString());

    int32_t Tell() const override { return position_; }
    const std::vector<uint8_t>& GetBytes() const { return bytes_; }

protected:
    // Overwrites from the position and grows the bytes past the end; stops at 2^31 - 1 bytes.
    int32_t WriteBytes(const void* buffer, int32_t count) override;
    int32_t End() const override { return int32_t(bytes_.size()); }
    bool SeekTo(int32_t position) override;

private:
    std::vector<uint8_t> bytes_;
    int32_t position_ = 0;
};
