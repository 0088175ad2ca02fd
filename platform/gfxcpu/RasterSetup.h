#pragma once
// Setup: turns polygons in screen space into primitives. Positions snap to 1/256
// pixel; edges follow the platform's fill rule (pixel centres on integers, a
// pixel on an edge belongs to the polygon only when the edge is a top or a left
// one). Triangles are culled by their winding. Two triangles of one draw that
// form a convex quad with the same planes (a sprite's two halves) become one
// primitive, so each row of the quad is one span.
#include "platform/gfxcpu/RasterPrimitive.h"

#include <array>
#include <cstdint>

namespace gfx::raster
{

// A vertex after the viewport mapping: pixel x and y, depth, 1/w, and the
// program's attributes (not divided by w).
struct ScreenVertex
{
    double x = 0;
    double y = 0;
    double z = 0;
    double q = 1;
    const float* attributes = nullptr;
};

class PrimitiveSink
{
public:
    virtual Primitive* Allocate(size_t bytes) = 0;
    virtual void Submit(Primitive* primitive) = 0;

protected:
    ~PrimitiveSink() = default;
};

class Setup
{
public:
    // `cullMode` is the CullMode value; `mergeQuads` lets neighbouring
    // triangles join.
    Setup(const Program& program, PrimitiveSink& sink, uint32_t cullMode, bool mergeQuads);

    // Vertices in drawing order. `flat` (with flat shading) holds the
    // attributes whose colours the whole triangle takes.
    void Triangle(const std::array<ScreenVertex, 3>& v, const float* flat);
    // The same with the vertices held elsewhere.
    void Triangle(std::array<const ScreenVertex*, 3> v, const float* flat);
    // A convex quad in either winding that is never culled (lines and points).
    void Quad(const std::array<ScreenVertex, 4>& v);
    // Emits a triangle still held back for joining; call at the end of a draw.
    void Flush();

    // The winding a triangle would be culled by: true when it is culled.
    static bool Culled(uint32_t cullMode, int64_t doubleArea);

private:
    struct Snapped
    {
        int64_t x = 0, y = 0; // 1/256 pixel
    };
    struct Held
    {
        Primitive* primitive = nullptr;
        std::array<Snapped, 3> corners;
        std::array<const float*, 3> attributes{};
    };

    // A primitive with its bounds and planes; its edges wait until it is
    // known whether it stays a triangle or joins another.
    Primitive* Build(const Snapped* corners, const ScreenVertex* const* v, int count, bool back,
                     const float* flat);
    void Emit(Primitive* p, const Snapped* corners, int count);
    void SetEdges(Primitive& p, const Snapped* corners, int count) const;
    void SetBounds(Primitive& p, const Snapped* corners, int count) const;
    void SetPlanes(Primitive& p, const Snapped* corners, const ScreenVertex* const* v,
                   const float* flat) const;
    // Whether a held primitive's planes give vertex r at corner rc.
    bool Predicts(const Primitive& held, const ScreenVertex& r, const Snapped& rc) const;
    bool TryJoin(const Snapped* corners, const ScreenVertex* const* v, bool back);
    void NoteFlatDiffuse(Primitive& p) const;
    // The depth bias of a primitive with this depth plane.
    double DepthOffset(const Plane& depth) const;

    const Program& program_;
    PrimitiveSink& sink_;
    uint32_t cullMode_;
    bool mergeQuads_;
    int32_t planeCount_;
    Held held_;
};

} // namespace gfx::raster
