/*
 * Gives each distinct transform one index in a caller-owned vector. Intern finds candidates by a
 * hash of the twelve floats and confirms each with an exact compare; when none matches, it appends
 * the matrix. Reserve sizes both the vector and the hash index ahead of a known count.
 */
#include "game/level/krLevelMatrixTable.h"

#include <cmath>
#include <cstring>

namespace
{

bool HasNaN(const krMatrix34& matrix)
{
    for (const auto& row : matrix.m)
        for (float value : row)
            if (std::isnan(value)) return true;
    return false;
}

bool Equal(const krMatrix34& a, const krMatrix34& b)
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            if (!(a.m[r][c] == b.m[r][c])) return false;
    return true;
}

// Equal matrices hash alike: -0.0 is hashed as 0.0.
uint64_t Hash(const krMatrix34& matrix)
{
    uint64_t hash = 1469598103934665603ull;
    for (const auto& row : matrix.m)
        for (float value : row)
        {
            const float folded = value == 0.0f ? 0.0f : value;
            uint32_t bits = 0;
            std::memcpy(&bits, &folded, sizeof bits);
            hash = (hash ^ bits) * 1099511628211ull;
        }
    return hash;
}

} // namespace

void krLevelMatrixTable::Reserve(size_t count)
{
    matrices_.reserve(count);
    byHash_.reserve(count);
}

int32_t krLevelMatrixTable::Intern(const krMatrix34& matrix)
{
    // The vector only grows here, so its size is the index the next appended matrix gets:
    // interning A, B, A yields 0, 1, 0.
    const int32_t next = int32_t(matrices_.size());
    if (HasNaN(matrix))
    {
        // Not added to byHash_, so no later call ever returns this entry.
        matrices_.push_back(matrix);
        return next;
    }
    const uint64_t hash = Hash(matrix);
    const auto [first, last] = byHash_.equal_range(hash);
    for (auto it = first; it != last; ++it)
        if (Equal(matrices_[size_t(it->second)], matrix)) return it->second;
    matrices_.push_back(matrix);
    byHash_.emplace(hash, next);
    return next;
}
