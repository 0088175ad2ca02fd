/*
 * A depth buffer kept as 8x8 tiles, each stored contiguously with its farthest depth in tileMax_
 * and a cleared flag. Fill and Test clip every mesh triangle, split what remains into a fan, and
 * walk the covered tiles band by band, skipping tiles whose maximum already decides the outcome.
 * Clear only sets flags; a tile's pixels are written on the first fill that reaches it. Fill keeps
 * tileMax_ exact, and Test only reads it.
 */
#include "viscompiler/krVisDepthRaster.h"

#include "viscompiler/krVisClip.h"
#include "viscompiler/krVisTileRows.h"
#include "viscompiler/krVisTileWalk.h"
#include "viscompiler/krVisTriangle.h"
#include "viscompiler/krVisUnitBox.h"
#include "viscompiler/krVisVertexSource.h"

#include <algorithm>
#include <cstddef>

namespace
{
constexpr int32_t kMaxSize = 8192;
// Tile rows are processed in whole vector lanes, and a band holds at most one tile's rows.
static_assert(krVisDepthRaster::kTileSize % krVisTileRows::kLanes == 0);
static_assert(krVisDepthRaster::kTileSize == krVisBand::kMaxRows);
// The pixels of one row of a cleared tile.
constexpr float kFarRow[krVisDepthRaster::kTileSize] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};

// Calls draw(triangle) for every screen triangle of the mesh until it
// returns true.
template <class Draw>
void ForEachScreenTriangle(const krVisMeshView& mesh, const krVisVertexSource& vertices, const krVisViewport& viewport,
                           Draw&& draw)
{
    // The mesh iteration cannot be left early, so once draw asks to stop the remaining triangles
    // return at once.
    bool stopped = false;
    mesh.ForEachTriangle(
        [&](uint32_t a, uint32_t b, uint32_t c)
        {
            if (stopped) return;
            krVisClipVertex scratch[3];
            krVisScreenVertex polygon[kVisMaxClippedVertices];
            const int32_t count = krVisClipTriangle(vertices.Get(a, scratch[0]), vertices.Get(b, scratch[1]),
                                                    vertices.Get(c, scratch[2]), viewport, polygon);
            // A count below 3 draws nothing; a count of 5 draws (0,1,2), (0,2,3) and (0,3,4).
            for (int32_t i = 1; i + 1 < count && !stopped; ++i)
            {
                krVisTriangle triangle;
                // Triangles that Setup rejects are not drawn.
                if (triangle.Setup(polygon[0], polygon[i], polygon[i + 1], viewport.size)) stopped = draw(triangle);
            }
        });
}
} // namespace

krVisDepthRaster::krVisDepthRaster(int32_t size) : viewport_(std::clamp(size, 1, kMaxSize))
{
    size_ = viewport_.size;
    // Tiles per side, rounded up: a size of 1001 gives 126 tiles, the last with seven columns of
    // padding.
    tilesPerRow_ = (size_ + kTileSize - 1) / kTileSize;
    // Left unwritten: pages are only touched by tiles that are drawn into.
    tileMax_.resize(size_t(tilesPerRow_) * size_t(tilesPerRow_));
    depth_ = std::make_unique_for_overwrite<float[]>(tileMax_.size() * kTilePixels);
    tileCleared_.resize(tileMax_.size());
    Clear();
}

void krVisDepthRaster::Clear()
{
    std::fill(tileMax_.begin(), tileMax_.end(), 1.0f);
    std::fill(tileCleared_.begin(), tileCleared_.end(), uint8_t(1));
}

// Pixels inside the buffer get 1.0 and padding gets 0.0. With size 1001, tile x 125 covers columns
// 1000 to 1007, and only column 1000 is inside.
void krVisDepthRaster::RestoreTile(int32_t tileX, int32_t tileY)
{
    // The padding past the buffer's edge is never drawn; at depth 0 it never
    // raises a tile's farthest depth.
    for (int32_t r = 0; r < kTileSize; ++r)
    {
        const int32_t y = tileY * kTileSize + r;
        float* pixels = TileRow(tileX, tileY, r);
        for (int32_t c = 0; c < kTileSize; ++c)
            pixels[c] = y < size_ && tileX * kTileSize + c < size_ ? 1.0f : 0.0f;
    }
    tileCleared_[TileIndex(tileX, tileY)] = 0;
}

float krVisDepthRaster::DepthAt(int32_t x, int32_t y) const
{
    // A cleared tile reads as 1.0, whatever its memory holds.
    if (x < 0 || y < 0 || x >= size_ || y >= size_ || tileCleared_[TileIndex(x / kTileSize, y / kTileSize)])
        return 1.0f;
    return TileRow(x / kTileSize, y / kTileSize, y % kTileSize)[x % kTileSize];
}

bool krVisDepthRaster::AllTilesNearer(const krVisPixelRect& rect, float nearest) const
{
    // With tiles off there is no early rejection, so every triangle is rasterised.
    if (!tilesEnabled_) return false;
    // The rect is inclusive. A tile maximum equal to nearest fails the check, because "less or
    // equal" lets a sample at exactly that depth pass.
    for (int32_t tileY = rect.minY / kTileSize; tileY <= rect.maxY / kTileSize; ++tileY)
    {
        const float* tiles = tileMax_.data() + size_t(tileY) * size_t(tilesPerRow_);
        for (int32_t tileX = rect.minX / kTileSize; tileX <= rect.maxX / kTileSize; ++tileX)
            if (tiles[tileX] >= nearest) return false;
    }
    return true;
}

void krVisDepthRaster::Fill(const krVisMeshView& mesh, const krMatrix44& transform)
{
    using namespace krVisTileRows;
    const krVisVertexSource vertices(mesh, transform, viewport_, &fillVertices_);
    ForEachScreenTriangle(
        mesh, vertices, viewport_,
        [&](const krVisTriangle& t)
        {
            // Tiles whose every depth is already at or below the triangle's nearest.
            const auto skip = [&](int32_t tileX, int32_t tileY)
            { return tilesEnabled_ && t.minZ >= tileMax_[TileIndex(tileX, tileY)]; };
            krVisWalkTiles(
                t, kTileSize, skip,
                [&](int32_t tileX, int32_t tileY, const krVisBand& band)
                {
                    // Pixels are written before the first draw into a tile, since its memory is
                    // stale.
                    if (tileCleared_[TileIndex(tileX, tileY)]) RestoreTile(tileX, tileY);
                    const int32_t left = tileX * kTileSize;
                    const DepthRow depth(t, left);
                    Floats highest = Splat(0.0f);
                    for (int32_t r = 0; r < kTileSize; ++r)
                    {
                        float* pixels = TileRow(tileX, tileY, r);
                        // The band row for tile row r; rows outside the band, or with an empty
                        // span, are only read.
                        const int32_t b = tileY * kTileSize + r - band.firstRow;
                        const bool drawn = b >= 0 && b < band.rowCount && band.first[b] <= band.last[b];
                        for (int32_t offset = 0; offset < kTileSize; offset += kLanes)
                        {
                            Floats d = Load(pixels + offset);
                            if (drawn)
                            {
                                const Floats z = depth.At(band.depth[b], offset);
                                // Lanes covered by the span and nearer than the stored depth take
                                // the triangle's depth.
                                d = (Covered(band.first[b], band.last[b], left, offset) & (z < d)) ? z : d;
                                Store(pixels + offset, d);
                            }
                            // Every pixel of the tile is included, not just those drawn, so
                            // tileMax_ becomes the tile's exact farthest depth; padding at 0 never
                            // raises it.
                            highest = Max(highest, d);
                        }
                    }
                    tileMax_[TileIndex(tileX, tileY)] = Highest(highest);
                    return false;
                });
            // Fill never stops early.
            return false;
        });
}

int32_t krVisDepthRaster::Test(const krVisMeshView& mesh, const krMatrix44& transform, int32_t stopAt) const
{
    using namespace krVisTileRows;
    if (stopAt <= 0) return 0;
    const krVisVertexSource vertices(mesh, transform, viewport_, nullptr);
    krVisPixelRect bounds;
    float nearest = 0.0f;
    // When Bounds succeeds, an empty rect or a region whose tiles are all nearer yields 0 before
    // any triangle is set up.
    if (vertices.Bounds(bounds, nearest) && (bounds.minX > bounds.maxX || AllTilesNearer(bounds, nearest))) return 0;
    int64_t passed = 0; // a whole mesh of large triangles may count past 2^31
    ForEachScreenTriangle(
        mesh, vertices, viewport_,
        [&](const krVisTriangle& t)
        {
            // Tiles whose every depth is nearer than all of the triangle.
            const auto skip = [&](int32_t tileX, int32_t tileY)
            { return tilesEnabled_ && t.minZ > tileMax_[TileIndex(tileX, tileY)]; };
            return krVisWalkTiles(
                t, kTileSize, skip,
                [&](int32_t tileX, int32_t tileY, const krVisBand& band)
                {
                    const bool cleared = tileCleared_[TileIndex(tileX, tileY)] != 0;
                    const int32_t left = tileX * kTileSize;
                    const DepthRow depth(t, left);
                    Ints passing = Splat(0);
                    for (int32_t b = 0; b < band.rowCount; ++b)
                    {
                        if (band.first[b] > band.last[b]) continue;
                        // The row within the tile follows from the band's first row.
                        const float* pixels = cleared ? kFarRow : TileRow(tileX, tileY, (band.firstRow + b) % kTileSize);
                        for (int32_t offset = 0; offset < kTileSize; offset += kLanes)
                            passing += Covered(band.first[b], band.last[b], left, offset) &
                                       (depth.At(band.depth[b], offset) <= Load(pixels + offset));
                    }
                    // Each passing sample accumulates as a negative lane count, hence the
                    // subtraction.
                    passed -= Sum(passing);
                    // Returning true stops the walk, and through stopped, the remaining triangles.
                    return passed >= stopAt;
                });
        });
    // With stopAt 2 and 37 samples passing in one tile, the result is 2.
    return int32_t(std::min<int64_t>(passed, stopAt));
}

int32_t krVisDepthRaster::TestBox(const krMatrix44& transform, int32_t stopAt) const
{
    // The same path as a mesh, with the 12-triangle unit box.
    return Test(krVisUnitBoxMesh(), transform, stopAt);
}
