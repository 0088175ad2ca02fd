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
    void Fail() { ok_ = false; }
    int32_t BytesLeft() const;

    int32_t Int32();
    float Float();
    // Three floats, w = 0.
    krVertex Point();
    // Four floats.
    krVertex Vector4();
    // int32 count, then one byte per character.
    krString String();
    void Skip(int32_t count);
    // A count of records of at least minBytes each: fails for a negative count and
    // for one that the bytes left cannot hold, so nothing is sized beyond the file.
    int32_t Count(int64_t minBytes);

private:
    bool Has(int32_t count);

    krReadStream& stream_;
    bool ok_ = true;
};
