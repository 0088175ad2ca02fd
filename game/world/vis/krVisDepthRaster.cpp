/*
 * Keeps a square software depth buffer, where 1.0 means far, for visibility tests. Fill and Test
 * both run a mesh through ForEachScreenTriangle: corners are transformed to clip space, clipped
 * and mapped to pixels by krVisClipTriangle, split into a fan and set up as krVisTriangle, whose
 * row spans and depth steps give a depth per pixel. Fill keeps the nearest depth per pixel. Test
 * counts pixels at or in front of the stored depth and can stop early, and TestBox does the same
 * for a transformed unit box. Clear resets every depth to far, since Fill only ever lowers them.
 */
#include "game/world/vis/krVisDepthRaster.h"

#include "game/world/vis/krVisClip.h"
#include "game/world/vis/krVisTriangle.h"

#include <algorithm>

namespace
{
// Bounds the buffer: 8192 squared floats take 256 MiB.
constexpr int32_t kMaxSize = 8192;

// The unit box: corners by bits (x, y, z) and its faces as two triangles each.
constexpr float kBoxCorners[8][3] = {{-1, -1, -1}, {1, -1, -1}, {-1, 1, -1}, {1, 1, -1},
                                     {-1, -1, 1},  {1, -1, 1},  {-1, 1, 1},  {1, 1, 1}};
constexpr uint16_t kBoxIndices[36] = {0, 2, 3, 0, 3, 1, 4, 5, 7, 4, 7, 6, 0, 1, 5, 0, 5, 4,
                                      2, 6, 7, 2, 7, 3, 0, 4, 6, 0, 6, 2, 1, 3, 7, 1, 7, 5};

// The same arithmetic for every draw, so equal vertices give equal depths.
void TransformPoint(const krMatrix44& t, const float p[3], float out[4])
{
    // Multiplies row i of the matrix by (p, 1), giving x, y, z and w in turn.
    for (int32_t i = 0; i < 4; ++i)
        out[i] = t.m[i][0] * p[0] + t.m[i][1] * p[1] + t.m[i][2] * p[2] + t.m[i][3];
}

float DepthOf(float rowDepth, float step, int32_t i, float lo, float hi)
{
    // Clamping to the triangle's depth range stops the step from minX overshooting the vertex
    // depths at the ends of a span.
    return std::clamp(rowDepth + step * float(i), lo, hi);
}

// Calls draw(triangle) for every screen triangle of the mesh until it
// returns true.
template <class Draw> void ForEachScreenTriangle(const krVisMeshView& mesh, const krMatrix44& transform,
                                                 int32_t size, Draw&& draw)
{
    // ForEachTriangle cannot be halted, so once draw returns true this flag makes every remaining
    // triangle return at once.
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
            // The clipped polygon is drawn as a fan: 5 vertices give (0,1,2), (0,2,3) and (0,3,4),
            // and a count of 0 draws nothing.
            for (int32_t i = 1; i + 1 < count && !stopped; ++i)
            {
                krVisTriangle triangle;
                // Triangles that Setup rejects are skipped.
                if (triangle.Setup(polygon[0], polygon[i], polygon[i + 1], size)) stopped = draw(triangle);
            }
        });
}
} // namespace

// Computes viewProjection times world, treating world's missing fourth row as (0, 0, 0, 1). For j
// = 3 the sum therefore starts from viewProjection's own column 3, then adds its products with
// world's translation column.
krMatrix44 krVisObjectToClip(const krMatrix44& viewProjection, const krMatrix34& world)
{
    krMatrix44 c;
    for (int32_t i = 0; i < 4; ++i)
        for (int32_t j = 0; j < 4; ++j)
        {
            float sum = j == 3 ? viewProjection.m[i][3] : 0.0f;
            for (int32_t k = 0; k < 3; ++k)
                sum += viewProjection.m[i][k] * world.m[k][j];
            c.m[i][j] = sum;
        }
    return c;
}

krVisDepthRaster::krVisDepthRaster(int32_t size)
{
    // Sizes of 0 or less become 1 and sizes above 8192 become 8192. Tiles per row round up, so a
    // partial tile at the edge still counts.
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
    // Anything outside the buffer reads as far.
    if (x < 0 || y < 0 || x >= size_ || y >= size_) return 1.0f;
    return depth_[size_t(y) * size_t(size_) + size_t(x)];
}

void krVisDepthRaster::Fill(const krVisMeshView& mesh, const krMatrix44& transform)
{
    ForEachScreenTriangle(mesh, transform, size_,
                          [&](const krVisTriangle& t)
                          {
                              const float step = t.DepthStep();
                              for (int32_t y = t.minY; y <= t.maxY; ++y)
                              {
                                  int32_t first, last;
                                  t.RowSpan(y, first, last);
                                  const float rowDepth = t.RowDepth(y);
                                  float* row = depth_.data() + size_t(y) * size_t(size_);
                                  for (int32_t x = first; x <= last; ++x)
                                  {
                                      const float z = DepthOf(rowDepth, step, x - t.minX, t.minZ, t.maxZ);
                                      // A smaller z is nearer, so only nearer depths are written.
                                      if (z < row[x]) row[x] = z;
                                  }
                              }
                              return false;
                          });
}

int32_t krVisDepthRaster::Test(const krVisMeshView& mesh, const krMatrix44& transform, int32_t stopAt) const
{
    // A limit of 0 or less returns 0 without rasterising anything.
    if (stopAt <= 0) return 0;
    int32_t passed = 0;
    ForEachScreenTriangle(mesh, transform, size_,
                          [&](const krVisTriangle& t)
                          {
                              const float step = t.DepthStep();
                              for (int32_t y = t.minY; y <= t.maxY; ++y)
                              {
                                  int32_t first, last;
                                  t.RowSpan(y, first, last);
                                  const float rowDepth = t.RowDepth(y);
                                  const float* row = depth_.data() + size_t(y) * size_t(size_);
                                  for (int32_t x = first; x <= last; ++x)
                                  {
                                      const float z = DepthOf(rowDepth, step, x - t.minX, t.minZ, t.maxZ);
                                      // Equal depths pass, so a mesh tested against its own fill
                                      // counts as seen. Reaching stopAt ends the whole walk, not
                                      // just this triangle.
                                      if (z <= row[x] && ++passed >= stopAt) return true;
                                  }
                              }
                              return false;
                          });
    // Caps the count at stopAt.
    return std::min(passed, stopAt);
}

int32_t krVisDepthRaster::TestBox(const krMatrix44& transform, int32_t stopAt) const
{
    krVisMeshView box;
    // kBoxCorners supplies the 8 positions of a box spanning -1 to 1 on each axis, so transform
    // must carry that box onto the bounds being tested.
    box.positions = reinterpret_cast<const uint8_t*>(kBoxCorners);
    box.vertexCount = 8;
    box.indices = kBoxIndices;
    box.indexCount = 36;
    return Test(box, transform, stopAt);
}
