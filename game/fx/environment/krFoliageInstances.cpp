#include "game/fx/environment/krFoliageInstances.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr uint32_t kFoliageLcgMultiplier = 1664525u;
constexpr uint32_t kFoliageLcgIncrement = 1013904223u;
// Coordinates and normals below this keep every product and sum of a plane
// test finite, so the test is monotone in the cell's position and height.
constexpr float kFoliageMonotoneLimit = 1e9f;

// Two and three generator steps at once (s -> a s + c, composed modulo 2^32),
// so an instance's three states come from its first one side by side.
constexpr uint32_t kFoliageLcgMultiplier2 = kFoliageLcgMultiplier * kFoliageLcgMultiplier;
constexpr uint32_t kFoliageLcgIncrement2 =
    kFoliageLcgMultiplier * kFoliageLcgIncrement + kFoliageLcgIncrement;
constexpr uint32_t kFoliageLcgMultiplier3 = kFoliageLcgMultiplier2 * kFoliageLcgMultiplier;
constexpr uint32_t kFoliageLcgIncrement3 =
    kFoliageLcgMultiplier * kFoliageLcgIncrement2 + kFoliageLcgIncrement;

// n % d without a division, exact for every 32-bit n and d >= 1: the low 64
// bits of n * ceil(2^64 / d), times d, shifted down by 64 (Lemire's direct
// remainder).
struct FoliageRemainder
{
    explicit FoliageRemainder(uint32_t divisor) : factor(~uint64_t(0) / divisor + 1), divisor(divisor) {}

    uint32_t Of(uint32_t n) const
    {
        using Wide = unsigned __int128;
        return uint32_t((Wide(factor * n) * divisor) >> 64);
    }

    uint64_t factor;
    uint64_t divisor;
};

bool FoliageCellVisible(const krFoliageCameraSlot& slot, const krVertex& point)
{
    for (int i = 0; i < 6; ++i)
        if (slot.distances[i] >= Dot(slot.normals[i], point)) return false;
    return true;
}

bool FoliageWithinMonotoneLimit(float value)
{
    return std::fabs(value) <= kFoliageMonotoneLimit;
}

float FoliageCellX(const krFoliageGenerator& layer, int32_t column)
{
    return float(2 * column + 1) * layer.halfCellWidth;
}

// The columns of [first, end) of one row whose cells every plane accepts at
// any height, so their own tests can be skipped. Each plane's test rounds
// monotonically in x and in y, so for its lowest value over the heights the
// accepted columns are a prefix or a suffix of the range, found by halving.
// Nothing is skipped when a value could overflow (the rounding would no
// longer be monotone); the cells then take their own tests.
struct FoliageSureColumns
{
    int32_t first = 0;
    int32_t end = 0;
};

FoliageSureColumns FoliageSurelyVisibleColumns(const krFoliageGenerator& layer,
                                               const krFoliageCameraSlot& slot, float z, int32_t first,
                                               int32_t end)
{
    if (first >= end) return {};
    const float yHigh = float(layer.heightMask & 0xFFFFu) * layer.heightStep;
    const float yLow = 0.0f * layer.heightStep;
    for (const float value : {FoliageCellX(layer, first), FoliageCellX(layer, end - 1), yLow, yHigh, z})
        if (!FoliageWithinMonotoneLimit(value)) return {};
    FoliageSureColumns sure{first, end};
    for (int i = 0; i < 6; ++i)
    {
        const krVertex& normal = slot.normals[i];
        if (!FoliageWithinMonotoneLimit(normal.x) || !FoliageWithinMonotoneLimit(normal.y) ||
            !FoliageWithinMonotoneLimit(normal.z))
            return {};
        // The height at which this plane's value is lowest.
        const float y = normal.y >= 0.0f ? std::min(yLow, yHigh) : std::max(yLow, yHigh);
        const auto accepts = [&](int32_t column) {
            return slot.distances[i] < Dot(normal, krVertex{FoliageCellX(layer, column), y, z, 0.0f});
        };
        const bool atFirst = accepts(first);
        const bool atLast = accepts(end - 1);
        if (atFirst && atLast) continue;
        if (!atFirst && !atLast) return {};
        // The boundary lies between lo (on the first's side) and hi.
        int32_t lo = first;
        int32_t hi = end - 1;
        while (hi - lo > 1)
        {
            const int32_t mid = lo + (hi - lo) / 2;
            (accepts(mid) == atFirst ? lo : hi) = mid;
        }
        if (atFirst)
            sure.end = std::min(sure.end, hi);
        else
            sure.first = std::max(sure.first, hi);
    }
    if (sure.first >= sure.end) return {};
    return sure;
}
// Where a cell's instances go: its corner heights and its first position.
struct FoliageCellPlacing
{
    int32_t h00, h10, h01, h11;
    int32_t x0, z0;
    int32_t columnStep, rowStep;
};

// The cell's instances from its generator: a position in the cell, the height
// between its corners and an object. Level is true only when the four corners
// are one height, which every bilinear step then gives back.
template <bool Level>
void PlaceFoliageCell(const FoliageCellPlacing& cell, uint32_t state, const int16_t* objects,
                      const FoliageRemainder& objectIndex, krFoliageInstance* written, size_t take)
{
    for (size_t k = 0; k < take; ++k)
    {
        const uint32_t t1 = state * kFoliageLcgMultiplier + kFoliageLcgIncrement;
        const auto fx = int32_t(t1 & 1023u);
        const uint32_t t2 = state * kFoliageLcgMultiplier2 + kFoliageLcgIncrement2;
        const auto fz = int32_t(t2 & 1023u);
        state = state * kFoliageLcgMultiplier3 + kFoliageLcgIncrement3;
        int32_t y = cell.h00;
        if constexpr (!Level)
        {
            const int32_t a = (cell.h00 + (cell.h10 - cell.h00) * fx / 1024) & 0xFFFF;
            const int32_t b = (cell.h01 + (cell.h11 - cell.h01) * fx / 1024) & 0xFFFF;
            y = a + (b - a) * fz / 1024;
        }
        written[k] = {int16_t(cell.x0 + ((fx * cell.columnStep) >> 10)), int16_t(y >> 1),
                      int16_t(cell.z0 + ((fz * cell.rowStep) >> 10)), objects[objectIndex.Of(state)]};
    }
}

// The columns of [first, end) in the circle of squared radius rr around the
// camera's column on a row dr away. The squared distance rounds monotonically
// in |dc|, so the circle holds a run of columns around the camera's.
FoliageSureColumns FoliageColumnsInCircle(const krFoliageCameraSlot& slot, float dr, int32_t rr,
                                          int32_t first, int32_t end)
{
    const auto inside = [&](int32_t dc) { return int64_t(float(dc) * float(dc) + dr * dr) < rr; };
    if (first >= end || !inside(0)) return {};
    // dc stays within the range's columns: at most 2 x 8,192 either way.
    int32_t lo = 0;
    int32_t hi = std::max(std::abs(first - slot.column), std::abs(end - 1 - slot.column)) + 1;
    while (hi - lo > 1)
    {
        const int32_t mid = lo + (hi - lo) / 2;
        (inside(mid) ? lo : hi) = mid;
    }
    const FoliageSureColumns in{std::max(first, slot.column - lo), std::min(end, slot.column + lo + 1)};
    if (in.first >= in.end) return {};
    return in;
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
    const int32_t columnFirst = int32_t(std::max<int64_t>(int64_t(slot.column) - r, 1));
    const int32_t columnEnd = int32_t(std::min<int64_t>(int64_t(slot.column) + r, layer.width - 1));
    const int32_t rowEnd = int32_t(std::min<int64_t>(int64_t(slot.row) + r, layer.height - 1));
    const FoliageRemainder objectIndex(uint32_t(layer.weightedObjects.size()));
    const int16_t* const objects = layer.weightedObjects.data();
    const size_t amountCount = layer.amounts.size();
    const size_t width = size_t(layer.width);
    size_t count = 0;
    for (int32_t row = int32_t(std::max<int64_t>(int64_t(slot.row) - r, 1)); row < rowEnd; ++row)
    {
        const float dr = float(row - slot.row);
        const FoliageSureColumns circle = FoliageColumnsInCircle(slot, dr, rr, columnFirst, columnEnd);
        const float z = float(2 * row + 1) * layer.halfCellDepth;
        const FoliageSureColumns sure = FoliageSurelyVisibleColumns(layer, slot, z, circle.first, circle.end);
        const uint32_t* const cells = layer.map + size_t(row) * width;
        const uint32_t* const below = cells + width;
        // The generator's seed for a cell is seed * multiplier * row * word *
        // column; all but the word step along the row (products modulo 2^32).
        const uint32_t rowSeed = layer.seed * kFoliageLcgMultiplier * uint32_t(row);
        uint32_t columnSeed = rowSeed * uint32_t(circle.first);
        for (int32_t column = circle.first; column < circle.end; ++column, columnSeed += rowSeed)
        {
            const uint32_t word = cells[column];
            const uint32_t level = (word & layer.layerMask) >> layer.shift;
            if (level >= amountCount) continue;
            const int32_t amount = layer.amounts[level];
            if (amount <= 0) continue;
            const int32_t h00 = int32_t(word & layer.heightMask & 0xFFFFu);
            if (column < sure.first || column >= sure.end)
            {
                const krVertex centre{FoliageCellX(layer, column), float(h00) * layer.heightStep, z, 0.0f};
                if (!FoliageCellVisible(slot, centre)) continue;
            }
            const uint32_t state = columnSeed * word + kFoliageLcgIncrement;
            const int32_t h10 = int32_t(cells[column + 1] & layer.heightMask & 0xFFFFu);
            const int32_t h01 = int32_t(below[column] & layer.heightMask & 0xFFFFu);
            const int32_t h11 = int32_t(below[column + 1] & layer.heightMask & 0xFFFFu);
            const size_t take = std::min(size_t(amount), out.size() - count);
            const FoliageCellPlacing cell{h00,           h10,        h01,    h11, column * columnStep,
                                          row * rowStep, columnStep, rowStep};
            // On level ground every instance takes the corners' height.
            if (h00 == h10 && h00 == h01 && h00 == h11)
                PlaceFoliageCell<true>(cell, state, objects, objectIndex, out.data() + count, take);
            else
                PlaceFoliageCell<false>(cell, state, objects, objectIndex, out.data() + count, take);
            count += take;
            if (count == out.size()) return int32_t(count);
        }
    }
    return int32_t(count);
}
