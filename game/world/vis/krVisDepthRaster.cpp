#include "game/world/vis/krVisDepthRaster.h"

#include "game/world/vis/krVisClip.h"
#include "game/world/vis/krVisTileWalk.h"
#include "game/world/vis/krVisTriangle.h"
#include "game/world/vis/krVisUnitBox.h"

#include <algorithm>

namespace
{
constexpr int32_t kMaxSize = 8192;
static_assert(krVisDepthRaster::kTileSize <= krVisBand::kMaxRows);

// The same arithmetic for every draw, so equal vertices give equal depths.
void TransformPoint(const krMatrix44& t, const float p[3], float out[4])
{
    for (int32_t i = 0; i < 4; ++i)
        out[i] = t.m[i][0] * p[0] + t.m[i][1] * p[1] + t.m[i][2] * p[2] + t.m[i][3];
}

// Calls draw(triangle) for every screen triangle of the mesh until it
// returns true.
template <class Draw> void ForEachScreenTriangle(const krVisMeshView& mesh, const krMatrix44& transform,
                                                 int32_t size, Draw&& draw)
{
    bool stopped = false;
    mesh.ForEachTriangle(
        [&](uint32_t a, uint32_t b, uint32_t c)
        {
            if (stopped) return;
            float clip[3][4];
            const uint32_t corners[3] = {a, b, c};
            for (int32_t i = 0; i < 3; ++i)
            {
                float p[3];
                mesh.PositionAt(corners[i], p);
                TransformPoint(transform, p, clip[i]);
            }
            krVisScreenVertex polygon[kVisMaxClippedVertices];
            const int32_t count = krVisClipTriangle(clip, size, polygon);
            for (int32_t i = 1; i + 1 < count && !stopped; ++i)
            {
                krVisTriangle triangle;
                if (triangle.Setup(polygon[0], polygon[i], polygon[i + 1], size)) stopped = draw(triangle);
            }
        });
}

// Runs of one row of a tile: the triangle's covered columns there and its
// depth at each, which Fill and Test compute alike.
struct RowRun
{
    int32_t first;
    int32_t last;
    float rowDepth;
    int32_t originX;
    float step;
    float minZ;
    float maxZ;

    float DepthAt(int32_t x) const { return std::clamp(rowDepth + step * float(x - originX), minZ, maxZ); }
};

template <class Row> void ForEachRowOfTile(const krVisTriangle& t, const krVisBand& band, int32_t tileX,
                                           int32_t tileSize, Row&& row)
{
    const int32_t left = tileX * tileSize;
    const int32_t right = left + tileSize - 1;
    for (int32_t r = 0; r < band.rowCount; ++r)
    {
        const RowRun run{std::max(band.first[r], left), std::min(band.last[r], right), band.depth[r], t.minX,
                         t.DepthStep(), t.minZ, t.maxZ};
        if (run.first <= run.last) row(band.firstRow + r, run);
    }
}
} // namespace

krVisDepthRaster::krVisDepthRaster(int32_t size)
{
    size_ = std::clamp(size, 1, kMaxSize);
    tilesPerRow_ = (size_ + kTileSize - 1) / kTileSize;
    depth_.assign(size_t(size_) * size_t(size_), 1.0f);
    tileMax_.assign(size_t(tilesPerRow_) * size_t(tilesPerRow_), 1.0f);
}

void krVisDepthRaster::Clear()
{
    std::fill(depth_.begin(), depth_.end(), 1.0f);
    std::fill(tileMax_.begin(), tileMax_.end(), 1.0f);
}

float krVisDepthRaster::DepthAt(int32_t x, int32_t y) const
{
    if (x < 0 || y < 0 || x >= size_ || y >= size_) return 1.0f;
    return depth_[size_t(y) * size_t(size_) + size_t(x)];
}

float krVisDepthRaster::TileMaxOf(int32_t tileX, int32_t tileY) const
{
    const int32_t x0 = tileX * kTileSize, x1 = std::min(x0 + kTileSize, size_);
    const int32_t y0 = tileY * kTileSize, y1 = std::min(y0 + kTileSize, size_);
    float highest = 0.0f;
    for (int32_t y = y0; y < y1; ++y)
    {
        const float* row = depth_.data() + size_t(y) * size_t(size_);
        for (int32_t x = x0; x < x1; ++x)
            highest = std::max(highest, row[x]);
    }
    return highest;
}

bool krVisDepthRaster::AllTilesNearer(const krVisTriangle& t) const
{
    if (!tilesEnabled_) return false;
    for (int32_t tileY = t.minY / kTileSize; tileY <= t.maxY / kTileSize; ++tileY)
    {
        const float* tiles = tileMax_.data() + size_t(tileY) * size_t(tilesPerRow_);
        for (int32_t tileX = t.minX / kTileSize; tileX <= t.maxX / kTileSize; ++tileX)
            if (tiles[tileX] >= t.minZ) return false;
    }
    return true;
}

void krVisDepthRaster::Fill(const krVisMeshView& mesh, const krMatrix44& transform)
{
    ForEachScreenTriangle(
        mesh, transform, size_,
        [&](const krVisTriangle& t)
        {
            krVisWalkTiles(t, kTileSize,
                           [&](int32_t tileX, int32_t tileY, const krVisBand& band)
                           {
                               float& tileMax = tileMax_[size_t(tileY) * size_t(tilesPerRow_) + size_t(tileX)];
                               // Every depth here is already at or below the triangle's nearest.
                               if (tilesEnabled_ && t.minZ >= tileMax) return false;
                               ForEachRowOfTile(t, band, tileX, kTileSize,
                                                [&](int32_t y, const RowRun& run)
                                                {
                                                    float* row = depth_.data() + size_t(y) * size_t(size_);
                                                    for (int32_t x = run.first; x <= run.last; ++x)
                                                        row[x] = std::min(row[x], run.DepthAt(x));
                                                });
                               tileMax = TileMaxOf(tileX, tileY);
                               return false;
                           });
            return false;
        });
}

int32_t krVisDepthRaster::Test(const krVisMeshView& mesh, const krMatrix44& transform, int32_t stopAt) const
{
    if (stopAt <= 0) return 0;
    int32_t passed = 0;
    ForEachScreenTriangle(
        mesh, transform, size_,
        [&](const krVisTriangle& t)
        {
            if (AllTilesNearer(t)) return false;
            return krVisWalkTiles(
                t, kTileSize,
                [&](int32_t tileX, int32_t tileY, const krVisBand& band)
                {
                    // Every depth here is nearer than all of the triangle.
                    if (tilesEnabled_ && t.minZ > tileMax_[size_t(tileY) * size_t(tilesPerRow_) + size_t(tileX)])
                        return false;
                    ForEachRowOfTile(t, band, tileX, kTileSize,
                                     [&](int32_t y, const RowRun& run)
                                     {
                                         const float* row = depth_.data() + size_t(y) * size_t(size_);
                                         for (int32_t x = run.first; x <= run.last; ++x)
                                             passed += run.DepthAt(x) <= row[x] ? 1 : 0;
                                     });
                    return passed >= stopAt;
                });
        });
    return std::min(passed, stopAt);
}

int32_t krVisDepthRaster::TestBox(const krMatrix44& transform, int32_t stopAt) const
{
    return Test(krVisUnitBoxMesh(), transform, stopAt);
}
