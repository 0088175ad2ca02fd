#pragma once
// The one way tests read what a stream holds.
#include "engine/core/io/krReadStream.h"

#include <algorithm>
#include <string>

// The stream's bytes from where it stands to its end (all of a fresh stream).
inline std::string ReadRest(krReadStream& stream)
{
    std::string bytes(size_t(std::max(stream.GetSize() - stream.Tell(), 0)), '\0');
    const int32_t got = stream.Read(bytes.data(), int32_t(bytes.size()));
    bytes.resize(size_t(std::max(got, 0)));
    return bytes;
}
