#include "game/fx/environment/krFoliageInstances.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr uint32_t kFoliageLcgMultiplier = 1664525u;
constexpr uint32_t kFoliageLcgIncrement = 1013904223u;

uint32_t NextFoliageState(uint32_t state)
{
    return state * kFoliageLcgMultiplier + kFoliageLcgIncrement;
}

int32_t FoliageCellHeight(const krFoliageGenerator& layer, int32_t column, int32_t row)
{
    return int32_t(layer.map[size_t(row) * size_t(layer.width) + size_t(column)] & layer.heightMask &
                   0xFFFFu);
}

bool FoliageCellVisible(const krFoliageCameraSlot& slot, const krVertex& point)
{
    for (int i = 0; i < 6; ++i)
        if (slot.distances[i] >= Dot(slot.normals[i], point)) return false;
    return true;
}
} // namespace

int32_t FoliageRangeInCells(float range, float halfCellWidth, float halfCellDepth, int32_t width,
                            int32_t height)
{
    const float cells = range / (halfCellWidth + halfCellDepth);
    const float longest = float(std::max(width, height));
    if (!(cells > 0.0f)) return 0;
    return int32_t(std::min(cells, longest));
}

int32_t GenerateFoliageInstances(const krFoliageGenerator& layer, const krFoliageCameraSlot& slot,
                                 std::span<krFoliageInstance> out)
{
    if (!layer.map || layer.width <= 0 || layer.height <= 0 || layer.weightedObjects.empty()) return 0;
    const int32_t columnStep = 32768 / layer.width;
    const int32_t rowStep = 32768 / layer.height;
    const int32_t r = slot.range;
    const int32_t rr = int32_t(float(r) * float(r));
    const int32_t columnEnd = int32_t(std::min<int64_t>(int64_t(slot.column) + r, layer.width - 1));
    const int32_t rowEnd = int32_t(std::min<int64_t>(int64_t(slot.row) + r, layer.height - 1));
    const auto objectCount = uint32_t(layer.weightedObjects.size());
    size_t count = 0;
    for (int32_t row = int32_t(std::max<int64_t>(int64_t(slot.row) - r, 1)); row < rowEnd; ++row)
        for (int32_t column = int32_t(std::max<int64_t>(int64_t(slot.column) - r, 1)); column < columnEnd;
             ++column)
        {
            const uint32_t word = layer.map[size_t(row) * size_t(layer.width) + size_t(column)];
            const uint32_t level = (word & layer.layerMask) >> layer.shift;
            if (level >= layer.amounts.size()) continue;
            const int32_t amount = layer.amounts[level];
            if (amount <= 0) continue;
            const float dc = float(column - slot.column);
            const float dr = float(row - slot.row);
            if (!(int64_t(dc * dc + dr * dr) < rr)) continue;
            const int32_t h00 = int32_t(word & layer.heightMask & 0xFFFFu);
            const krVertex centre{float(2 * column + 1) * layer.halfCellWidth, float(h00) * layer.heightStep,
                                  float(2 * row + 1) * layer.halfCellDepth, 0.0f};
            if (!FoliageCellVisible(slot, centre)) continue;
            uint32_t state = layer.seed * kFoliageLcgMultiplier * uint32_t(row) * word * uint32_t(column) +
                             kFoliageLcgIncrement;
            const int32_t h10 = FoliageCellHeight(layer, column + 1, row);
            const int32_t h01 = FoliageCellHeight(layer, column, row + 1);
            const int32_t h11 = FoliageCellHeight(layer, column + 1, row + 1);
            for (int32_t k = 0; k < amount; ++k)
            {
                const uint32_t t1 = NextFoliageState(state);
                const auto fx = int32_t(t1 & 1023u);
                const uint32_t t2 = NextFoliageState(t1);
                const auto fz = int32_t(t2 & 1023u);
                state = NextFoliageState(t2);
                const int32_t a = (h00 + (h10 - h00) * fx / 1024) & 0xFFFF;
                const int32_t b = (h01 + (h11 - h01) * fx / 1024) & 0xFFFF;
                const int32_t y = a + (b - a) * fz / 1024;
                out[count] = {int16_t(column * columnStep + ((fx * columnStep) >> 10)), int16_t(y >> 1),
                              int16_t(row * rowStep + ((fz * rowStep) >> 10)),
                              layer.weightedObjects[state % objectCount]};
                if (++count == out.size()) return int32_t(count);
            }
        }
    return int32_t(count);
}
