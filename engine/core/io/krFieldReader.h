#pragma once
// Reads the fields of a binary file and remembers whether the file
// ran out: every read first checks the bytes left, and once one fails the reader
// stays failed and gives zeros, so the caller checks Ok() once at the end and
// never trusts a field that was not in the file.
#include "engine/core/base/krString.h"
#include "engine/core/io/krReadStream.h"
#include "engine/core/math/krVertex.h"

#include <cstdint>

class krFieldReader
{
public:
    explicit krFieldReader(krReadStream& stream) : stream_(stream) {}

    bool Ok() const { return ok_; }
    // Fails at the current position; FailAt names the start of a field read
    // before, for a value that was read whole but is wrong.
    void Fail() { FailAt(Tell()); }
    void FailAt(int32_t offset);
    // Where the first failing field starts; -1 while the reader is ok.
    int32_t FailedAt() const { return failedAt_; }
    // The first failure was a field running past the end of the file (not a
    // count or value that does not fit): the file was cut short.
    bool RanOut() const { return ranOut_; }
    int32_t Tell() const { return stream_.Tell(); }
    int32_t BytesLeft() const;

    int32_t Int32();
    int8_t Int8();
    uint8_t Byte();
    int16_t Int16();
    uint16_t UInt16();
    float Float();
    // count bytes into out (which must hold them); nothing is written on failure.
    bool Bytes(void* out, int64_t count);
    // Three floats, w = 0.
    krVertex Point();
    // Four floats.
    krVertex Vector4();
    // int32 count, then one byte per character, sign-extended to 16 bits as the
    // streams read them.
    krString String();
    // int32 count, then that many UTF-16 code units.
    krString WideString();
    void Skip(int32_t count);
    // A count of records of at least minBytes each: fails for a negative count and
    // for one that the bytes left cannot hold, so nothing is sized beyond the file.
    // stored, when given, receives the count as the file holds it, for a message.
    int32_t Count(int64_t minBytes, int32_t* stored = nullptr);

private:
    bool Has(int64_t count);
    // A count of units of unitBytes each that fits, then the text read by read.
    krString CountedText(int32_t unitBytes, krString (krReadStream::*read)());

    krReadStream& stream_;
    bool ok_ = true;
    int32_t failedAt_ = -1;
    bool ranOut_ = false;
};
