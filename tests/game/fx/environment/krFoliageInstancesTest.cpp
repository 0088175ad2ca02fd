// The worker's cycle skips work it can prove unneeded (the circle's and the
// frustum's sure runs of columns, the remainder without a division); these
// cases hold it to the cycle written cell by cell, instance for instance,
// over random maps, frustums that cut the map, and inputs that are no numbers.
#include "game/fx/environment/krFoliageInstances.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace
{
// The cycle as first written: every cell takes every test.
int32_t FoliageInstancesCellByCell(const krFoliageGenerator& layer, const krFoliageCameraSlot& slot,
                                   std::vector<krFoliageInstance>& out)
{
    // One step of a linear congruential generator; the unsigned arithmetic wraps modulo 2^32.
    const auto next = [](uint32_t s) { return s * 1664525u + 1013904223u; };
    const auto height = [&](int32_t column, int32_t row)
    {
        // A height is the low 16 bits that heightMask keeps, so the level bits from bit 16 up
        // never reach it.
        return int32_t(layer.map[size_t(row) * size_t(layer.width) + size_t(column)] & layer.heightMask &
                       0xFFFFu);
    };
    // Integer steps split 32768 across the map: width 64 gives 512 per column, and width 3 gives
    // 10922.
    const int32_t columnStep = 32768 / layer.width;
    const int32_t rowStep = 32768 / layer.height;
    const int32_t r = slot.range;
    const int32_t rr = int32_t(float(r) * float(r));
    // The bounds are computed in int64 so a far camera cannot overflow them. Ends are clamped to
    // width - 1 and excluded, and starts to 1, so border cells never draw and column + 1 stays
    // inside the map. Width 4, camera column 1 and range 4 give columns 1 and 2.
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
            // Levels beyond the amounts table, and zero or negative amounts, yield nothing.
            if (level >= layer.amounts.size()) continue;
            const int32_t amount = layer.amounts[level];
            if (amount <= 0) continue;
            const float dc = float(column - slot.column);
            const float dr = float(row - slot.row);
            // A cell must lie strictly inside the circle after truncation to int64: range 2 gives
            // rr 4, and a cell two columns away scores 4, so it is skipped.
            if (!(int64_t(dc * dc + dr * dr) < rr)) continue;
            const int32_t h00 = height(column, row);
            // The cell's centre in world units, at the height of its own corner.
            const krVertex centre{float(2 * column + 1) * layer.halfCellWidth, float(h00) * layer.heightStep,
                                  float(2 * row + 1) * layer.halfCellDepth, 0.0f};
            bool visible = true;
            for (int i = 0; i < 6; ++i)
                if (slot.distances[i] >= Dot(slot.normals[i], centre)) visible = false;
            if (!visible) continue;
            // The per-cell seed mixes the layer seed with the row, the column and the whole map
            // word, so the same cell yields the same instances on every cycle.
            uint32_t state = layer.seed * 1664525u * uint32_t(row) * word * uint32_t(column) + 1013904223u;
            const int32_t h10 = height(column + 1, row);
            const int32_t h01 = height(column, row + 1);
            const int32_t h11 = height(column + 1, row + 1);
            // Each instance takes three generator steps: the x fraction, the z fraction, then the
            // state that picks the object.
            for (int32_t k = 0; k < amount; ++k)
            {
                const uint32_t t1 = next(state);
                // Fractions are in 1024ths of a cell.
                const auto fx = int32_t(t1 & 1023u);
                const uint32_t t2 = next(t1);
                const auto fz = int32_t(t2 & 1023u);
                state = next(t2);
                // The height is bilinear: first along x on both rows, each wrapped to 16 bits,
                // then along z between them. The stored y is halved to fit int16.
                const int32_t a = (h00 + (h10 - h00) * fx / 1024) & 0xFFFF;
                const int32_t b = (h01 + (h11 - h01) * fx / 1024) & 0xFFFF;
                const int32_t y = a + (b - a) * fz / 1024;
                // A position is the cell's step plus its fraction of a step: column 2, step 512
                // and fx 512 give x 1280.
                out[count] = {int16_t(column * columnStep + ((fx * columnStep) >> 10)), int16_t(y >> 1),
                              int16_t(row * rowStep + ((fz * rowStep) >> 10)),
                              layer.weightedObjects[state % objectCount]};
                // Stops the moment the output is full, even midway through a cell, and returns how
                // many instances were written.
                if (++count == out.size()) return int32_t(count);
            }
        }
    return int32_t(count);
}

// Holds the vectors the generator is built over, together with it.
struct FoliageRandomLayer
{
    std::vector<uint32_t> map;
    std::vector<int32_t> amounts;
    std::vector<int16_t> objects;
    krFoliageGenerator generator;
    krFoliageCameraSlot slot;
};

// A map of random heights and levels, a camera somewhere over it (or off it)
// and six planes through random points of the map's box.
FoliageRandomLayer MakeFoliageRandomLayer(std::mt19937& random, uint32_t objectCount)
{
    // Map sides of 2 to 64 cells.
    std::uniform_int_distribution<int32_t> side(2, 64);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    FoliageRandomLayer layer;
    const int32_t width = side(random);
    const int32_t height = side(random);
    // A quarter of the maps keep only 12 height bits.
    const uint32_t heightMask = random() % 4 == 0 ? 0x0FFFu : 0xFFFFu;
    // Heights from one random gradient, so a frustum plane splits rows unevenly,
    // with some noise, or none (level ground) on a third of the maps.
    layer.map.resize(size_t(width) * size_t(height));
    // Level ground comes on a third of the maps: no tilt, and a noise modulus of 1, which always
    // adds 0.
    const bool levelGround = random() % 3 == 0;
    const float tilt = levelGround ? 0.0f : unit(random);
    const uint32_t noise = levelGround ? 1 : 2000;
    // Base heights of 29000 to 30999, near the middle of the 16-bit range.
    const float base = float(29000 + random() % 2000);
    for (int32_t row = 0; row < height; ++row)
        for (int32_t column = 0; column < width; ++column)
        {
            // The clamp keeps the tilt from leaving 0..65535.
            const auto ground =
                uint32_t(std::clamp(base + tilt * 300.0f * float(column - row), 0.0f, 65535.0f));
            // Levels 0..4 go in bits 16 and up, inside the 0x70000 layer mask with shift 16, so
            // every level indexes the five-entry amounts table.
            const uint32_t level = random() % 5;
            layer.map[size_t(row) * size_t(width) + size_t(column)] =
                (level << 16) | ((ground + random() % noise) & 0xFFFFu);
        }
    // Covers zero, positive and negative amounts, plus a random one from 0 to 5.
    layer.amounts = {0, 1, 3, -2, int32_t(random() % 6)};
    for (uint32_t i = 0; i < objectCount; ++i)
        layer.objects.push_back(int16_t(i % 32768u));
    // Half cells of 0.25 to 3.75 units serve as both the width and the depth below.
    const float halfCell = 0.25f + float(random() % 8) * 0.5f;
    const float heightStep = (random() % 2 ? 1.0f : 0.25f) / 256.0f;
    layer.generator = {layer.map.data(), width,    height, heightMask,    halfCell,           heightStep,
                       halfCell,         0x70000u, 16,     layer.amounts, uint32_t(random()), layer.objects};
    // The camera may sit up to 10 cells off any edge, and its range can reach past the map's
    // larger side.
    layer.slot.column = int32_t(random() % uint32_t(width + 20)) - 10;
    layer.slot.row = int32_t(random() % uint32_t(height + 20)) - 10;
    layer.slot.range = int32_t(random() % uint32_t(std::max(width, height) + 8));
    const float extentX = 2.0f * halfCell * float(width);
    const float extentZ = 2.0f * halfCell * float(height);
    for (int i = 0; i < 6; ++i)
    {
        krVertex normal{unit(random), unit(random), unit(random), 0.0f};
        // Half the planes accept everything, as a frustum seen from above would.
        if (random() % 2 == 0)
        {
            layer.slot.normals[i] = normal;
            // A distance of -1e30 is below any dot these bounded normals and centres give, so the
            // plane accepts every cell.
            layer.slot.distances[i] = -1e30f;
            continue;
        }
        const krVertex through{(unit(random) + 1.0f) * 0.5f * extentX, heightStep * 32768.0f,
                               (unit(random) + 1.0f) * 0.5f * extentZ, 0.0f};
        layer.slot.normals[i] = normal;
        // The offset of 1 puts the plane just behind a random point at height step × 32768, inside
        // the map's box, so it splits the map.
        layer.slot.distances[i] = Dot(normal, through) - 1.0f;
    }
    return layer;
}

void ExpectFoliageSameAsCellByCell(const FoliageRandomLayer& layer, size_t capacity, int round)
{
    // Both outputs start filled with -1, so the slots past the count must stay untouched in both
    // for the comparison to pass.
    std::vector<krFoliageInstance> ours(capacity, krFoliageInstance{-1, -1, -1, -1});
    std::vector<krFoliageInstance> expected(capacity, krFoliageInstance{-1, -1, -1, -1});
    const int32_t count = GenerateFoliageInstances(layer.generator, layer.slot, ours);
    // An ASSERT failure returns from this helper only, and the round number names the failing
    // layer.
    ASSERT_EQ(count, FoliageInstancesCellByCell(layer.generator, layer.slot, expected)) << "round " << round;
    const auto same = [](const krFoliageInstance& a, const krFoliageInstance& b)
    { return a.x == b.x && a.y == b.y && a.z == b.z && a.object == b.object; };
    const auto differ = std::mismatch(ours.begin(), ours.end(), expected.begin(), same);
    ASSERT_TRUE(differ.first == ours.end())
        << "round " << round << ", instance " << (differ.first - ours.begin());
}
} // namespace

TEST(FoliageInstances, SameAsTheCycleWrittenCellByCell)
{
    // A fixed seed makes every failing round reproducible.
    std::mt19937 random(20261215u);
    // Object counts cycle per round. Objects hold i % 32768, so counts past 32768 repeat values.
    const uint32_t objectCounts[] = {1, 2, 3, 7, 10, 1000, 32768, 65536};
    for (int round = 0; round < 200; ++round)
    {
        const FoliageRandomLayer layer = MakeFoliageRandomLayer(random, objectCounts[round % 8]);
        // Room for everything, and a cap met midway through a cell.
        ExpectFoliageSameAsCellByCell(layer, 40000, round);
        // A cap of 1 to 50 instances.
        ExpectFoliageSameAsCellByCell(layer, 1 + random() % 50, round);
    }
}

TEST(FoliageInstances, PlanesAndStepsThatAreNoNumbersTakeEveryCellsOwnTest)
{
    std::mt19937 random(7u);
    // NaN, both infinities, a value whose square overflows to infinity, and negative zero.
    const float odd[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity(), 3e38f, -0.0f};
    for (int round = 0; round < 100; ++round)
    {
        FoliageRandomLayer layer = MakeFoliageRandomLayer(random, 3);
        const float value = odd[round % 5];
        // round % 5 picks the value, round / 5 % 4 picks the field and changes every five rounds,
        // and round % 6 picks the plane: round 7 sets normals[1].y to negative infinity.
        switch (round / 5 % 4)
        {
        case 0:
            layer.slot.distances[round % 6] = value;
            break;
        case 1:
            layer.slot.normals[round % 6].y = value;
            break;
        case 2:
            layer.generator.heightStep = value;
            break;
        default:
            layer.generator.halfCellWidth = value;
            break;
        }
        ExpectFoliageSameAsCellByCell(layer, 40000, round);
    }
}
