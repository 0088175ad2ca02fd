/*
 * Bounds-checked field reads over a read stream. Each read first goes through Has, which compares
 * the size against the bytes left. The first failure records its offset and whether the file ran
 * out; from then on every read returns zero or empty and reads nothing.
 */
#include "engine/core/io/krFieldReader.h"

int32_t krFieldReader::BytesLeft() const
{
    const int32_t left = stream_.GetSize() - stream_.Tell();
    return left > 0 ? left : 0;
}

void krFieldReader::FailAt(int32_t offset)
{
    if (!ok_) return;
    ok_ = false;
    failedAt_ = offset;
}

bool krFieldReader::Has(int64_t count)
{
    // The check runs only while ok, so ranOut_ describes the first failure; a negative count is a
    // bad value, not a cut file.
    if (ok_ && (count < 0 || count > BytesLeft()))
    {
        ranOut_ = count >= 0;
        FailAt(Tell());
    }
    return ok_;
}

int32_t krFieldReader::Int32()
{
    return Has(4) ? stream_.ReadInt32() : 0;
}

int8_t krFieldReader::Int8()
{
    return Has(1) ? int8_t(stream_.ReadInt8()) : 0;
}

uint8_t krFieldReader::Byte()
{
    return uint8_t(Int8());
}

int16_t krFieldReader::Int16()
{
    return Has(2) ? int16_t(stream_.ReadInt16()) : 0;
}

uint16_t krFieldReader::UInt16()
{
    return uint16_t(Int16());
}

bool krFieldReader::Bytes(void* out, int64_t count)
{
    if (!Has(count)) return false;
    stream_.Read(out, int32_t(count));
    return true;
}

float krFieldReader::Float()
{
    return Has(4) ? stream_.ReadFloat() : 0.0f;
}

krVertex krFieldReader::Point()
{
    krVertex p;
    p.x = Float();
    p.y = Float();
    p.z = Float();
    return p;
}

krVertex krFieldReader::Vector4()
{
    krVertex p = Point();
    p.w = Float();
    return p;
}

krString krFieldReader::CountedText(int32_t unitBytes, krString (krReadStream::*read)())
{
    const int32_t at = Tell();
    const int32_t count = Int32();
    if (!ok_) return krString();
    // The size is taken in 64 bits so a huge count cannot wrap: a wide text of 10 units needs 20
    // bytes.
    if (count < 0 || int64_t(count) * unitBytes > BytesLeft())
    {
        FailAt(at);
        return krString();
    }
    // The stream's own text reader takes the count again, so the reader steps back over it.
    stream_.Skip(-4);
    return (stream_.*read)();
}

krString krFieldReader::String()
{
    return CountedText(1, &krReadStream::ReadString);
}

krString krFieldReader::WideString()
{
    return CountedText(2, &krReadStream::ReadWideString);
}

void krFieldReader::Skip(int32_t count)
{
    if (Has(count)) stream_.Skip(count);
}

int32_t krFieldReader::Count(int64_t minBytes, int32_t* stored)
{
    const int32_t at = Tell();
    const int32_t count = Int32();
    if (stored) *stored = count;
    // Dividing the bytes left avoids overflow: with 100 bytes left and minBytes 12, at most 8
    // records fit. A minBytes of 0 or less checks only the sign.
    if (!ok_ || count < 0 || (minBytes > 0 && count > BytesLeft() / minBytes))
    {
        FailAt(at);
        return 0;
    }
    return count;
}
