/*
 * Appends the fields that the mesh, skeleton and animation writers share to the given write
 * stream, each value in the order it is called. Callers must call these in the file's exact field
 * sequence.
 */
#include "tools/mesh/Kr2FieldWriter.h"

namespace kr2
{

void WriteHeader(krWriteStream& out, int32_t formatWord, int32_t kind, int32_t version)
{
    out.Write("KR2", 3);
    out.WriteInt32(formatWord);
    out.WriteInt32(kind);
    out.WriteInt32(version);
}

void WritePoint(krWriteStream& out, const krVertex& p)
{
    out.WriteFloat(p.x);
    out.WriteFloat(p.y);
    out.WriteFloat(p.z);
}

void WriteQuaternion(krWriteStream& out, const krQuaternion& q)
{
    out.WriteFloat(q.x);
    out.WriteFloat(q.y);
    out.WriteFloat(q.z);
    out.WriteFloat(q.w);
}

void WriteName(krWriteStream& out, const std::string& name)
{
    // The length word comes first and no terminator follows, so an empty name is just a zero
    // count.
    out.WriteInt32(int32_t(name.size()));
    out.Write(name.data(), int32_t(name.size()));
}

} // namespace kr2
