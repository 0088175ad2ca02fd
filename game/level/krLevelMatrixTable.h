#pragma once
// The level's node transforms, each distinct one stored once. Matrices are
// equal when all twelve floats compare equal (0.0 equals -0.0, a NaN equals
// nothing, so a matrix holding one always gets an entry of its own); a hash
// finds the candidates, so interning stays linear in the node count.
#include "engine/core/math/krMatrix.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

class krLevelMatrixTable
{
public:
    explicit krLevelMatrixTable(std::vector<krMatrix34>& matrices) : matrices_(matrices) {}

    void Reserve(size_t count);
    // The index of the first equal entry, appending the matrix when there is none.
    int32_t Intern(const krMatrix34& matrix);

private:
    std::vector<krMatrix34>& matrices_;
    std::unordered_multimap<uint64_t, int32_t> byHash_;
};
