#pragma once
// The fields that the mesh, skeleton and animation writers share, little-endian
// through the engine's write stream.
#include "engine/core/io/krWriteStream.h"
#include "engine/core/math/krQuaternion.h"
#include "engine/core/math/krVertex.h"

#include <cstdint>
#include <string>

namespace kr2
{

// "KR2", the format word, the file kind and the version: the header of mesh and
// skeleton files.
void WriteHeader(krWriteStream& out, int32_t formatWord, int32_t kind, int32_t version);
// x, y, z.
void WritePoint(krWriteStream& out, const krVertex& p);
void WriteQuaternion(krWriteStream& out, const krQuaternion& q);
// int32 byte count, then the bytes.
void WriteName(krWriteStream& out, const std::string& name);

} // namespace kr2
