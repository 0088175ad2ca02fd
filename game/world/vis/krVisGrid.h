#pragma once
// The nested cell array of a visible set, which is the world render's batch
// set: one column per vertex pool of the world render (a batch group), one row
// per material of that pool, one cell per draw item of that material (a
// batch). Visible objects append their transforms to the cells; the world
// render copies them into its instance buffer and draws each cell at once.
#include "engine/core/base/krArray.h"

#include <cstdint>
#include <vector>

class krGameLayer;
struct krBufferHandle;
struct krMatrix34;

struct krVisGridCell
{
    // In submission order; they point into stores that outlive the pass.
    std::vector<const krMatrix34*> transforms;
    // The batch's first instance in the current fill; -1 after a clear.
    int32_t startIndex = -1;
};

using krVisGridRow = krArray<krVisGridCell>;

struct krVisGridColumn
{
    krArray<krVisGridRow> rows;
    // The materials that hold instances in the current fill, in order.
    std::vector<int32_t> usedMaterials;
};

struct krVisGrid
{
    krArray<krVisGridColumn> columns;
    // Instances submitted since the last clear.
    int32_t instanceCount = 0;
    // Open fills of currentBuffer.
    int32_t fillCount = 0;
    // The instance buffer of the current fill; null when not filled.
    krBufferHandle* currentBuffer = nullptr;
    // Recorded when the world sizes the grid.
    krGameLayer* layer = nullptr;
};
