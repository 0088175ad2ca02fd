// Primitive assembly: a draw's vertices and indices become triangles, lines and
// points; they are clipped where they leave the guard band, mapped to the
// viewport, culled, drawn by the fill mode, and handed to setup.
#include "platform/gfxcpu/Rasterizer.h"

#include "platform/gfx/Buffers.h"
#include "platform/gfx/RenderStates.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace gfx::raster
{
namespace
{

// Pixels of guard band around the viewport inside which nothing is clipped.
constexpr double kGuardPixels = 8192.0;
// Primitives assembled between checks of the queue's size.
constexpr uint32_t kCheckEvery = 4096;
constexpr uint32_t kNoVertex = 0xFFFFFFFFu;

bool IsSwitchWord(uint32_t bits)
{
    return bits == kInstancingSwitch || bits == kAlphaToCoverageSwitch || bits == kDepthResolveSwitch;
}

class Assembler
{
public:
    Assembler(const DrawCall& call, const Program& program, const ClipVertices& v, Clipper& clipper,
              Setup& setup, AssemblyScratch& scratch)
        : call_(call), program_(program), v_(v), clipper_(clipper), setup_(setup), state_(*call.state),
          converted_(scratch.converted), direct_(scratch.direct), extra_(scratch.extra)
    {
        const Viewport& vp = state_.viewport;
        vpX_ = vp.x, vpY_ = vp.y;
        halfW_ = vp.width * 0.5, halfH_ = vp.height * 0.5;
        minZ_ = vp.minZ, depthRange_ = double(vp.maxZ) - vp.minZ;
        fill_ = state_.Get(RenderState::FillMode);
        cull_ = state_.Get(RenderState::CullMode);
        lastPixel_ = state_.Get(RenderState::LastPixel) != 0;
        clipper_.Configure(v.stride, v.ClipOffset(), v.clipPlaneCount, !v.pretransformed,
                           1 + kGuardPixels / halfW_, 1 + kGuardPixels / halfH_);
        if (v.pretransformed) ConvertPretransformed();
        // Made attributes are written whole before they are read: grow only.
        if (extra_.size() < size_t(6 * std::max(v.attributeCount, 1)))
            extra_.resize(size_t(6 * std::max(v.attributeCount, 1)));
        // Whether each vertex maps without clipping, found once per vertex.
        const size_t count = v.data.size() / size_t(v.stride);
        direct_.resize(count);
        for (size_t i = 0; i < count; ++i)
            direct_[i] = FindDirect(uint32_t(i));
    }

    // The vertex of element k of the draw, or kNoVertex.
    uint32_t VertexOf(uint32_t k) const
    {
        if (!call_.indices) return k < call_.vertexCount ? k : kNoVertex;
        const uint32_t index = ReadIndex(call_.indices, call_.indexSize, k);
        const int64_t local = int64_t(index) + call_.indexBias - int64_t(call_.firstVertex);
        return local >= 0 && local < int64_t(call_.vertexCount) ? uint32_t(local) : kNoVertex;
    }

    void Triangle(uint32_t a, uint32_t b, uint32_t c)
    {
        if (a == kNoVertex || b == kNoVertex || c == kNoVertex) return;
        const uint32_t ids[3] = {a, b, c};
        const float* flat = program_.flatShading ? v_.At(a) + 4 : nullptr;
        const float* in[3];
        bool direct = true;
        for (int i = 0; i < 3; ++i)
        {
            in[i] = Homogeneous(ids[i]);
            direct = direct && Direct(ids[i]);
        }
        std::span<const float* const> polygon(in, 3);
        if (!direct) polygon = clipper_.Clip(polygon);
        if (polygon.size() < 3) return;
        if (fill_ == uint32_t(FillMode::Solid) || fill_ < 1 || fill_ > 3)
        {
            for (size_t k = 1; k + 1 < polygon.size(); ++k)
                setup_.Triangle(
                    {Screen(polygon[0], direct), Screen(polygon[k], direct), Screen(polygon[k + 1], direct)},
                    flat);
            return;
        }
        ScreenVertex s[16];
        const size_t n = std::min<size_t>(polygon.size(), 16);
        double area = 0;
        for (size_t k = 0; k < n; ++k)
            s[k] = Screen(polygon[k], direct);
        for (size_t k = 0; k < n; ++k)
            area += s[k].x * s[(k + 1) % n].y - s[(k + 1) % n].x * s[k].y;
        if (!(area != 0) || Setup::Culled(cull_, area > 0 ? 1 : -1)) return;
        if (fill_ == uint32_t(FillMode::Wireframe))
            for (size_t k = 0; k < n; ++k)
                LineQuad(s[k], s[(k + 1) % n]);
        else
            for (uint32_t id : ids)
                Point(id);
    }

    // Two solid triangles whose vertices all map without clipping (a sprite's
    // quad), each vertex mapped once; as Triangle does it for each. False when
    // they are left to Triangle.
    bool DirectPair(const std::array<uint32_t, 6>& ids)
    {
        if (fill_ != uint32_t(FillMode::Solid) && fill_ >= 1 && fill_ <= 3) return false;
        constexpr size_t kMapped = 4;
        const size_t count = direct_.size();
        if (count > kMapped) return false;
        for (size_t id = 0; id < count; ++id)
            if (!direct_[id]) return false;
        for (uint32_t id : ids)
            if (id == kNoVertex) return false;
        std::array<ScreenVertex, kMapped> mapped;
        for (size_t id = 0; id < count; ++id)
            mapped[id] = Screen(Homogeneous(uint32_t(id)), true);
        const float* flat[2] = {nullptr, nullptr};
        if (program_.flatShading) flat[0] = v_.At(ids[0]) + 4, flat[1] = v_.At(ids[3]) + 4;
        setup_.Triangle({&mapped[ids[0]], &mapped[ids[1]], &mapped[ids[2]]}, flat[0]);
        setup_.Triangle({&mapped[ids[3]], &mapped[ids[4]], &mapped[ids[5]]}, flat[1]);
        return true;
    }

    void Line(uint32_t a, uint32_t b)
    {
        if (a == kNoVertex || b == kNoVertex) return;
        const bool direct = Direct(a) && Direct(b);
        const float* from = Homogeneous(a);
        const float* to = Homogeneous(b);
        if (!direct && !clipper_.ClipSegment(from, to, from, to)) return;
        LineQuad(Screen(from, direct), Screen(to, direct));
    }

    void Point(uint32_t a)
    {
        if (a == kNoVertex) return;
        // Points are culled whole by their centre.
        if (!Direct(a) && clipper_.NeedsClipping(Homogeneous(a))) return;
        if (!Clipper::FinitePosition(Homogeneous(a))) return;
        const ScreenVertex centre = Screen(Homogeneous(a), Direct(a));
        const float half = PointSize(a) * 0.5f;
        const bool sprite = state_.Get(RenderState::PointSpriteEnable) != 0;
        static constexpr float kCorner[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        std::array<ScreenVertex, 4> quad;
        for (int k = 0; k < 4; ++k)
        {
            quad[size_t(k)] = centre;
            quad[size_t(k)].x += kCorner[k][0] * half;
            quad[size_t(k)].y += kCorner[k][1] * half;
            if (sprite) quad[size_t(k)].attributes = SpriteAttributes(centre.attributes, k, kCorner[k]);
        }
        setup_.Quad(quad);
    }

private:
    // Pre-transformed vertices in homogeneous form, for those that need clipping.
    void ConvertPretransformed()
    {
        converted_.assign(v_.data.begin(), v_.data.end());
        for (size_t i = 0; i < v_.data.size() / size_t(v_.stride); ++i)
        {
            float* c = converted_.data() + i * size_t(v_.stride);
            const double w = 1.0 / double(c[3]);
            const double x = c[0], y = c[1], z = c[2];
            c[0] = float(((x - vpX_) / halfW_ - 1.0) * w);
            c[1] = float((1.0 - (y - vpY_) / halfH_) * w);
            c[2] = float(z * w);
            c[3] = float(w);
        }
    }

    const float* Homogeneous(uint32_t id) const
    {
        return v_.pretransformed ? converted_.data() + size_t(id) * size_t(v_.stride) : v_.At(id);
    }

    bool Direct(uint32_t id) const { return direct_[id] != 0; }

    // Whether the vertex can be mapped without clipping.
    bool FindDirect(uint32_t id) const
    {
        const float* p = v_.At(id);
        if (!v_.pretransformed) return !clipper_.NeedsClipping(p);
        return p[3] > 0 && IsFinite(p[3]) && IsFinite(p[2]) && p[0] >= vpX_ - kGuardPixels &&
               p[0] <= vpX_ + 2 * halfW_ + kGuardPixels && p[1] >= vpY_ - kGuardPixels &&
               p[1] <= vpY_ + 2 * halfH_ + kGuardPixels;
    }

    // `direct` pre-transformed vertices are taken as they are; others are mapped.
    ScreenVertex Screen(const float* p, bool direct) const
    {
        ScreenVertex s;
        s.attributes = p + 4;
        if (v_.pretransformed && direct)
        {
            const size_t id = size_t(p - converted_.data()) / size_t(v_.stride);
            const float* original = v_.At(id);
            s.x = original[0], s.y = original[1], s.z = original[2], s.q = original[3];
            return s;
        }
        const double q = 1.0 / double(p[3]);
        s.q = q;
        s.x = vpX_ + (1.0 + p[0] * q) * halfW_;
        s.y = vpY_ + (1.0 - p[1] * q) * halfH_;
        s.z = v_.pretransformed ? p[2] * q : minZ_ + p[2] * q * depthRange_;
        return s;
    }

    float PointSize(uint32_t id) const
    {
        const uint32_t bits = state_.Get(RenderState::PointSize);
        float size = v_.pointSizes ? v_.At(id)[v_.PointSizeOffset()] : BitsFloat(bits);
        if (!v_.pointSizes && IsSwitchWord(bits)) size = 1.0f; // a driver switch, not a size
        const float most = std::min(ClampFloat(BitsFloat(state_.Get(RenderState::PointSizeMax)), 0, 1e4f),
                                    call_.maxPointSize);
        const float least =
            std::min(ClampFloat(BitsFloat(state_.Get(RenderState::PointSizeMin)), 0, 1e4f), most);
        return IsFinite(size) ? ClampFloat(size, least, most) : least;
    }

    // The attributes of a point sprite's corner: every stage's coordinates run
    // from 0 at the top-left to 1 at the bottom-right.
    const float* SpriteAttributes(const float* centre, int corner, const float* direction)
    {
        float* out = extra_.data() + size_t(2 + corner) * size_t(v_.attributeCount);
        std::copy_n(centre, v_.attributeCount, out);
        for (int32_t i = 0; i < program_.stageCount; ++i)
        {
            const Stage& st = program_.stages[size_t(i)];
            if (st.coordFirst < 0) continue;
            float* c = out + st.coordFirst;
            for (int32_t k = 0; k < st.coordCount; ++k)
                c[k] = k == 0 ? (direction[0] + 1) * 0.5f : (k == 1 ? (direction[1] + 1) * 0.5f : 0.0f);
            if (st.projected) c[st.coordCount - 1] = 1.0f;
        }
        return out;
    }

    // A vertex `t` of the way from a to b (beyond the ends for t outside
    // 0..1), perspective-correct, with its attributes in slot `slot`.
    ScreenVertex Along(const ScreenVertex& a, const ScreenVertex& b, double t, int slot)
    {
        ScreenVertex r;
        r.x = a.x + t * (b.x - a.x);
        r.y = a.y + t * (b.y - a.y);
        r.z = a.z + t * (b.z - a.z);
        r.q = a.q + t * (b.q - a.q);
        if (!(r.q > 0)) // too far out to extrapolate: keep the end's values
        {
            const ScreenVertex& near = t < 0.5 ? a : b;
            r.z = near.z, r.q = near.q, r.attributes = near.attributes;
            return r;
        }
        float* out = extra_.data() + size_t(slot) * size_t(v_.attributeCount);
        for (int32_t k = 0; k < v_.attributeCount; ++k)
            out[k] =
                float((a.attributes[k] * a.q + t * (b.attributes[k] * b.q - a.attributes[k] * a.q)) / r.q);
        r.attributes = out;
        return r;
    }

    // A line as a parallelogram one pixel across its minor axis, reaching half
    // a pixel before its start and half a pixel before its end (after it when
    // the last pixel is drawn), so that each major-axis step lights one pixel.
    void LineQuad(const ScreenVertex& a, const ScreenVertex& b)
    {
        const double dx = b.x - a.x, dy = b.y - a.y;
        const bool xMajor = std::fabs(dx) >= std::fabs(dy);
        const double major = xMajor ? std::fabs(dx) : std::fabs(dy);
        if (!(major > 0)) return;
        const double step = 0.5 / major;
        const ScreenVertex from = Along(a, b, -step, 0);
        const ScreenVertex to = Along(a, b, 1.0 + (lastPixel_ ? step : -step), 1);
        const double ox = xMajor ? 0.0 : 0.5, oy = xMajor ? 0.5 : 0.0;
        std::array<ScreenVertex, 4> quad{from, to, to, from};
        quad[0].x -= ox, quad[0].y -= oy;
        quad[1].x -= ox, quad[1].y -= oy;
        quad[2].x += ox, quad[2].y += oy;
        quad[3].x += ox, quad[3].y += oy;
        setup_.Quad(quad);
    }

    const DrawCall& call_;
    const Program& program_;
    const ClipVertices& v_;
    Clipper& clipper_;
    Setup& setup_;
    const PipelineState& state_;
    double vpX_, vpY_, halfW_, halfH_, minZ_, depthRange_;
    uint32_t fill_, cull_;
    bool lastPixel_;
    std::vector<float>& converted_;
    std::vector<uint8_t>& direct_;
    std::vector<float>& extra_; // attributes of made vertices: two line ends, four sprite corners
};

} // namespace

void Rasterizer::Assemble(const DrawCall& call, const std::shared_ptr<Program>& program)
{
    ProcessVertices(*call.state, *call.elements, call.streams, call.firstVertex, call.vertexCount, *program,
                    vertices_, call.vertexList.empty() ? nullptr : call.vertexList.data());
    const bool solid = call.state->Get(RenderState::FillMode) == uint32_t(FillMode::Solid);
    Setup setup(*program, *this, call.state->Get(RenderState::CullMode), solid);
    Assembler a(call, *program, vertices_, clipper_, setup, assembly_);
    auto relieve = [&](uint32_t done)
    {
        if (done % kCheckEvery != 0 || !OverLimit()) return;
        setup.Flush();
        Finish();
        Mark(call, program);
    };
    const uint32_t n = call.primitiveCount;
    switch (call.type)
    {
    case PrimitiveType::PointList:
        for (uint32_t i = 0; i < n; ++i, relieve(i))
            a.Point(a.VertexOf(i));
        break;
    case PrimitiveType::LineList:
        for (uint32_t i = 0; i < n; ++i, relieve(i))
            a.Line(a.VertexOf(2 * i), a.VertexOf(2 * i + 1));
        break;
    case PrimitiveType::LineStrip:
        for (uint32_t i = 0; i < n; ++i, relieve(i))
            a.Line(a.VertexOf(i), a.VertexOf(i + 1));
        break;
    case PrimitiveType::TriangleList:
        if (n == 2 && a.DirectPair({a.VertexOf(0), a.VertexOf(1), a.VertexOf(2), a.VertexOf(3), a.VertexOf(4),
                                    a.VertexOf(5)}))
            break;
        for (uint32_t i = 0; i < n; ++i, relieve(i))
            a.Triangle(a.VertexOf(3 * i), a.VertexOf(3 * i + 1), a.VertexOf(3 * i + 2));
        break;
    case PrimitiveType::TriangleStrip: // every other triangle turned back to the strip's winding
        for (uint32_t i = 0; i < n; ++i, relieve(i))
            if (i % 2 == 0)
                a.Triangle(a.VertexOf(i), a.VertexOf(i + 1), a.VertexOf(i + 2));
            else
                a.Triangle(a.VertexOf(i), a.VertexOf(i + 2), a.VertexOf(i + 1));
        break;
    case PrimitiveType::TriangleFan:
        for (uint32_t i = 0; i < n; ++i, relieve(i))
            a.Triangle(a.VertexOf(i + 1), a.VertexOf(i + 2), a.VertexOf(0));
        break;
    }
    setup.Flush();
}

} // namespace gfx::raster
