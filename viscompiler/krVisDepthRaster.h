#pragma once
// A square float depth buffer that the visibility compiler draws its occluders
// into and tests candidates against, counting the samples that are not hidden.
//
// Rasterisation follows the device's rules so that counts agree with what a
// card would report: pixel centres at integer + 0.5, the top-left fill rule
// (triangles sharing an edge cover each pixel once), clipping against the near
// and far planes in homogeneous space, no back-face culling, and clip x, y of
// -1..1 mapped to the whole square with y down. Edge functions are exact
// integers on a 1/256-pixel grid and every result depends only on the input,
// so filling a mesh and testing it with the same transform sees equal depths.
#include "engine/core/math/krMatrix.h"
#include "viscompiler/krVisClip.h"
#include "viscompiler/krVisMeshView.h"

#include <cstdint>
#include <memory>
#include <vector>

struct krVisPixelRect;

// The transform from object to clip space for a camera's view-projection
// (krCamera::GetViewProjection) and an object's world matrix: clip = P V W p
// with p = (x, y, z, 1) as a column, so row i of the result gives clip
// coordinate i; depth is z / w in 0..1.
inline krMatrix44 krVisObjectToClip(const krMatrix44& viewProjection, const krMatrix34& world)
{
    return viewProjection * world;
}

class krVisDepthRaster
{
public:
    // Pixels per side of a depth tile that keeps its farthest depth.
    static constexpr int32_t kTileSize = 8;
    static constexpr size_t kTilePixels = size_t(kTileSize) * size_t(kTileSize);

    // size is clamped to 1..8192.
    explicit krVisDepthRaster(int32_t size = 1024);

    int32_t Size() const { return size_; }

    // Depth 1.0 everywhere. Only marks the tiles: a tile's pixels are written
    // when something is first drawn into it, so an untouched tile costs nothing.
    void Clear();

    // Draws the mesh's triangles with the depth test "less", writing depth.
    void Fill(const krVisMeshView& mesh, const krMatrix44& transform);

    // Counts the mesh's samples that pass "less or equal" without writing,
    // stopping at stopAt; the result is at most stopAt (0 when stopAt <= 0).
    int32_t Test(const krVisMeshView& mesh, const krMatrix44& transform, int32_t stopAt = 2) const;

    // Test for the box spanning -1..1 on each axis (12 triangles).
    int32_t TestBox(const krMatrix44& transform, int32_t stopAt = 2) const;

    // The depth at pixel (x, y), y down; 1.0 outside the buffer.
    float DepthAt(int32_t x, int32_t y) const;

    // Tiles only skip work that cannot change a result; turning them off is
    // for checking exactly that.
    void SetTilesEnabled(bool enabled) { tilesEnabled_ = enabled; }

private:
    // Whether every tile the pixels touch holds only depths below `nearest`.
    bool AllTilesNearer(const krVisPixelRect& rect, float nearest) const;
    // Writes the depths of a tile still marked cleared.
    void RestoreTile(int32_t tileX, int32_t tileY);
    size_t TileIndex(int32_t tileX, int32_t tileY) const
    {
        return size_t(tileY) * size_t(tilesPerRow_) + size_t(tileX);
    }
    // Row r of a tile's pixels.
    float* TileRow(int32_t tileX, int32_t tileY, int32_t r) const
    {
        return depth_.get() + TileIndex(tileX, tileY) * kTilePixels + size_t(r) * kTileSize;
    }

    krVisViewport viewport_;
    int32_t size_ = 0;
    int32_t tilesPerRow_ = 0;
    bool tilesEnabled_ = true;
    // Tile after tile, each row after row, so that a tile is a few whole cache
    // lines; past the edge depth 0; stale in cleared tiles.
    std::unique_ptr<float[]> depth_;
    std::vector<float> tileMax_;
    std::vector<uint8_t> tileCleared_;          // 1: the tile's depths are 1.0 whatever its pixels hold
    std::vector<krVisClipVertex> fillVertices_; // a large occluder's vertices, kept between draws
};
