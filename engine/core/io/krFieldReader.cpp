#include "engine/core/io/krFieldReader.h"

int32_t krFieldReader::BytesLeft() const
{
    const int32_t left = stream_.GetSize() - stream_.Tell();
    return left > 0 ? left : 0;
}

bool krFieldReader::Has(int32_t count)
{
    if (ok_ && (count < 0 || count > BytesLeft())) ok_ = false;
    return ok_;
}

int32_t krFieldReader::Int32()
{
    return Has(4) ? stream_.ReadInt32() : 0;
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

krString krFieldReader::String()
{
    const int32_t count = Int32();
    if (!Has(count)) return krString();
    stream_.Skip(-4);
    return stream_.ReadString();
}

void krFieldReader::Skip(int32_t count)
{
    if (Has(count)) stream_.Skip(count);
}

int32_t krFieldReader::Count(int64_t minBytes)
{
    const int32_t count = Int32();
    if (!ok_ || count < 0 || (minBytes > 0 && count > BytesLeft() / minBytes))
    {
        ok_ = false;
        return 0;
    }
    return count;
}
