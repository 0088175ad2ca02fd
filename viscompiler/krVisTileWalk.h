#pragma once
// Walks the pixels a screen triangle covers tile by tile, so that a whole
// tile can be passed over on its depth bounds before any pixel is looked at.
#include "viscompiler/krVisTriangle.h"

#include <algorithm>
#include <climits>
#include <cstdint>

// The covered pixels of one band of rows, one tile high.
struct krVisBand
{
    static constexpr int32_t kMaxRows = 8;

    int32_t firstRow = 0;
    int32_t rowCount = 0;
    int32_t first[kMaxRows]; // covered columns of each row, first > last when none
    int32_t last[kMaxRows];
    float depth[kMaxRows]; // the triangle's RowDepth of each row
};

// Calls visit(tileX, tileY, band) for each tile of `tileSize` pixels in which
// the triangle covers a pixel centre and that skip(tileX, tileY) does not
// pass over, tile rows top to bottom and left to right within one, until
// visit returns true; returns whether one did.
template <class Skip, class Visit>
bool krVisWalkTiles(const krVisTriangle& t, int32_t tileSize, Skip&& skip, Visit&& visit)
{
    krVisBand band;
    for (int32_t tileY = t.rect.minY / tileSize; tileY <= t.rect.maxY / tileSize; ++tileY)
    {
        // A row of tiles passed over whole needs no spans.
        bool skipped = true;
        for (int32_t tileX = t.rect.minX / tileSize; tileX <= t.rect.maxX / tileSize && skipped; ++tileX)
            skipped = skip(tileX, tileY);
        if (skipped) continue;
        band.firstRow = std::max(t.rect.minY, tileY * tileSize);
        band.rowCount = std::min(t.rect.maxY, tileY * tileSize + tileSize - 1) - band.firstRow + 1;
        t.RowSpans(band.firstRow, band.rowCount, band.first, band.last);
        int32_t lo = INT_MAX, hi = INT_MIN;
        for (int32_t r = 0; r < band.rowCount; ++r)
        {
            band.depth[r] = t.RowDepth(band.firstRow + r);
            if (band.first[r] > band.last[r]) continue;
            lo = std::min(lo, band.first[r]);
            hi = std::max(hi, band.last[r]);
        }
        if (lo > hi) continue;
        for (int32_t tileX = lo / tileSize; tileX <= hi / tileSize; ++tileX)
            if (!skip(tileX, tileY) && visit(tileX, tileY, band)) return true;
    }
    return false;
}
