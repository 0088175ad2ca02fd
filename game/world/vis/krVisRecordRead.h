#pragma once
// Counts and value lists of the visibility file. A count is checked against the
// bytes left (each counted item taking at least bytesEach) before anything is
// allocated; lists come as one block into int32 scratch.
#include <cstdint>
#include <vector>

class krReadStream;

// A stored entity id or key moved by the id base; wraps instead of
// overflowing (an id out of range matches no entity either way).
inline int32_t MoveVisId(int32_t id, int32_t idBase)
{
    return int32_t(uint32_t(id) + uint32_t(idBase));
}

// Reads a count; false when the stream ends before it, or when it is negative
// or more than the bytes left hold.
bool ReadVisCount(krReadStream& in, int32_t bytesEach, int32_t& count);
// A count, then that many int32 values; false (nothing allocated) when the
// count does not fit.
bool ReadVisValues(krReadStream& in, std::vector<int32_t>& values);
