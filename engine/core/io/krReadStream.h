#pragma once
// Reads the engine's binary primitives, little-endian, field by field. A read past
// the end gives zero bytes, so typed reads there return 0 and strings come back empty.
#include "engine/core/io/krStream.h"

#include <cstdint>
#include <span>

class krReadStream : public krStream
{
public:
    // The bytes the stream holds; -1 when there is no file behind it.
    int32_t GetSize() const { return size_; }
    int32_t GetFlags() const override { return 3; }
    // Every byte of the stream when they already lie in memory (readers may use
    // them in place instead of copying); empty otherwise.
    virtual std::span<const uint8_t> InMemory() const { return {}; }

    // Returns the bytes read; whatever of the buffer they do not fill is zeroed.
    int32_t Read(void* buffer, int32_t count);
    int32_t ReadBlock(void* buffer, int32_t count) { return Read(buffer, count); }

    int32_t ReadInt8();
    int32_t ReadInt16();
    int32_t ReadInt32();
    float ReadFloat();
    // int32 count, then one byte per character, sign-extended to 16 bits as stored
    // files expect. A negative count or one beyond what the stream still holds gives
    // an empty string and consumes only the count.
    krString ReadString();
    // int32 count, then that many UTF-16 code units, least significant byte first.
    krString ReadWideString();

protected:
    krReadStream() = default;

    // May deliver fewer bytes than asked (at the end, or on an error).
    virtual int32_t ReadBytes(void* buffer, int32_t count) = 0;

    int32_t End() const override { return size_ < 0 ? 0 : size_; }
    void SetSize(int32_t size) { size_ = size; }

private:
    // Reads a count and checks it against what is left, bytesPerUnit each.
    int32_t ReadCount(int32_t bytesPerUnit);

    int32_t size_ = -1;
};
