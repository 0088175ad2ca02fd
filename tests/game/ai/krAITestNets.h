#pragma once
// Car nets the AI tests plan over: from records as the level reader hands them
// over, and generated grids.
#include "tests/game/roadnets/krNetTestSupport.h"

#include <memory>
#include <vector>

// A grid of columns x rows nodes, spacing apart on x and z, node index
// x + z * columns; each node linked to its neighbours in the order +x, +z,
// -x, -z.
inline std::vector<krLevelCarNode> GridRecords(int32_t columns, int32_t rows, float spacing)
{
    std::vector<krLevelCarNode> records;
    for (int32_t z = 0; z < rows; ++z)
        for (int32_t x = 0; x < columns; ++x)
        {
            std::vector<int32_t> links;
            const int32_t i = x + z * columns;
            if (x + 1 < columns) links.push_back(i + 1);
            if (z + 1 < rows) links.push_back(i + columns);
            if (x > 0) links.push_back(i - 1);
            if (z > 0) links.push_back(i - columns);
            records.push_back(NetRecord({float(x) * spacing, 0.0f, float(z) * spacing}, links));
        }
    return records;
}
