#include "platform/gfxcpu/RasterTile.h"

#include "platform/gfxcpu/RasterVector.h"

#include <algorithm>
#include <cstring>

namespace gfx::raster
{
namespace
{

// Where an edge lets a row begin or end: floor((b * y + c) / |a|), stepped
// exactly from row to row.
struct EdgeWalk
{
    int64_t quotient = 0;
    int64_t remainder = 0;
    int64_t value = 0; // b * y + c, for edges with a == 0

    void Start(const Edge& e, int32_t y)
    {
        value = e.b * y + e.c;
        if (e.absA == 0) return;
        quotient = FloorDiv(value, e.absA);
        remainder = value - quotient * e.absA;
    }

    void Step(const Edge& e)
    {
        value += e.b;
        if (e.absA == 0) return;
        quotient += e.rowQuotient;
        remainder += e.rowRemainder;
        if (remainder >= e.absA)
        {
            remainder -= e.absA;
            ++quotient;
        }
    }
};

// Writes `count` copies of the word in each lane of `four` from p on, in
// blocks of sixteen.
void RepeatWord(uint8_t* p, U32x4 four, size_t count)
{
    size_t i = 0;
    for (; i + 16 <= count; i += 16)
    {
        StoreQuad(p + i * 4, four);
        StoreQuad(p + i * 4 + 16, four);
        StoreQuad(p + i * 4 + 32, four);
        StoreQuad(p + i * 4 + 48, four);
    }
    for (; i + 4 <= count; i += 4)
        StoreQuad(p + i * 4, four);
    for (; i < count; ++i)
        std::memcpy(p + i * 4, &four, 4);
}

// Writes `rows` rows of `count` copies of a value of `unit` bytes.
void RepeatRows(uint8_t* p, size_t pitch, int32_t rows, const uint8_t* value, size_t unit, size_t count)
{
    if (unit == 4) // the common case
    {
        uint32_t word;
        std::memcpy(&word, value, 4);
        const U32x4 four = QuadOf(word);
        for (int32_t y = 0; y < rows; ++y, p += pitch)
            RepeatWord(p, four, count);
        return;
    }
    for (int32_t y = 0; y < rows; ++y, p += pitch)
        for (size_t i = 0; i < count; ++i)
            std::memcpy(p + i * unit, value, unit);
}

} // namespace

namespace
{

// A rectangle covers the same pixels on each of its rows: the bounds come
// straight from its edges, vertical ones for the columns, horizontal ones for
// the rows.
void DrawRectangleInTile(const Primitive& p, int64_t top, int64_t bottom, int64_t left, int64_t right,
                         SpanScratch& s)
{
    // A bound whose pixel is already inside the edge stays: the division is
    // needed only where the edge cuts it.
    for (int e = 0; e < 4; ++e)
    {
        const Edge& edge = p.edges[e];
        if (edge.a > 0)
        {
            if (edge.a * left + edge.c < 0) left = std::max(left, -FloorDiv(edge.c, edge.absA));
        }
        else if (edge.a < 0)
        {
            if (edge.a * right + edge.c < 0) right = std::min(right, FloorDiv(edge.c, edge.absA));
        }
        else if (edge.b > 0) // b * y + c >= 0
        {
            if (edge.b * top + edge.c < 0) top = std::max(top, -FloorDiv(edge.c, edge.b));
        }
        else if (edge.b < 0 && edge.b * bottom + edge.c < 0)
            bottom = std::min(bottom, FloorDiv(edge.c, -edge.b));
    }
    if (top <= bottom && left <= right)
        p.program->shadeRows(*p.program, p, int32_t(top), int32_t(bottom), int32_t(left),
                             int32_t(right - left + 1), s);
}

} // namespace

void DrawPrimitiveInTile(const Primitive& p, const Rect& tile, SpanScratch& s)
{
    const int32_t top = std::max(p.minY, tile.top);
    const int32_t bottom = std::min(p.maxY, tile.bottom - 1);
    const int32_t left = std::max(p.minX, tile.left);
    const int32_t right = std::min(p.maxX, tile.right - 1);
    if (top > bottom || left > right) return;
    if (p.rectangle && p.program->shadeRows) return DrawRectangleInTile(p, top, bottom, left, right, s);
    EdgeWalk walks[4];
    for (int e = 0; e < p.edgeCount; ++e)
        walks[e].Start(p.edges[e], top);
    const SpanRoutine shade = p.program->shade;
    for (int32_t y = top; y <= bottom; ++y)
    {
        int64_t from = left, to = right;
        for (int e = 0; e < p.edgeCount; ++e)
        {
            const Edge& edge = p.edges[e];
            const EdgeWalk& w = walks[e];
            if (edge.a > 0)
                from = std::max(from, -w.quotient); // a * x + v >= 0: x >= ceil(-v / a)
            else if (edge.a < 0)
                to = std::min(to, w.quotient); // x <= floor(v / |a|)
            else if (w.value < 0)
                to = from - 1;
        }
        if (from <= to) shade(*p.program, p, y, int32_t(from), int32_t(to - from + 1), s);
        for (int e = 0; e < p.edgeCount; ++e)
            walks[e].Step(p.edges[e]);
    }
}

void ClearInTile(const ClearCommand& c, const Rect& tile)
{
    const int32_t left = std::max(c.rect.left, tile.left), right = std::min(c.rect.right, tile.right);
    const int32_t top = std::max(c.rect.top, tile.top), bottom = std::min(c.rect.bottom, tile.bottom);
    if (left >= right || top >= bottom) return;
    const size_t width = size_t(right - left);
    if (c.colorBits)
        RepeatRows(c.colorBits + size_t(top) * size_t(c.colorPitch) + size_t(left) * size_t(c.colorBytes),
                   size_t(c.colorPitch), bottom - top, c.colorValue, size_t(c.colorBytes), width);
    if (!c.depthBits) return;
    uint8_t* const depthRows =
        c.depthBits + size_t(top) * size_t(c.depthPitch) + size_t(left) * size_t(c.depthBytes);
    if (c.depthKeep == 0)
    {
        uint8_t depth[4];
        std::memcpy(depth, &c.depthValue, 4);
        RepeatRows(depthRows, size_t(c.depthPitch), bottom - top, depth, size_t(c.depthBytes), width);
        return;
    }
    for (int32_t y = top; y < bottom; ++y)
    {
        uint8_t* p = depthRows + size_t(y - top) * size_t(c.depthPitch);
        for (int32_t x = left; x < right; ++x, p += c.depthBytes)
        {
            uint32_t word = 0;
            std::memcpy(&word, p, size_t(c.depthBytes));
            word = (word & c.depthKeep) | (c.depthValue & ~c.depthKeep);
            std::memcpy(p, &word, size_t(c.depthBytes));
        }
    }
}

} // namespace gfx::raster
