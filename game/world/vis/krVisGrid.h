#pragma once
// The nested cell array of a visible set: one column per mesh of the world
// render, one row per part of that mesh, one cell per instance of that part.
// What the lists and values hold is the world render's business.
#include "engine/core/base/krArray.h"

#include <cstdint>
#include <vector>

class krGameLayer;

struct krVisGridCell
{
    std::vector<int32_t> list;
    int32_t value = 0;
};

using krVisGridRow = krArray<krVisGridCell>;

struct krVisGridColumn
{
    krArray<krVisGridRow> rows;
    std::vector<int32_t> list;
};

struct krVisGrid
{
    krArray<krVisGridColumn> columns;
    // The world render resets the first before each collection.
    int32_t counters[3] = {};
    // Recorded when the world sizes the grid.
    krGameLayer* layer = nullptr;
};

// The grid of the visible set whose pass is being drawn (or queried); null
// outside passes.
extern krVisGrid* CurrentVisGrid;
