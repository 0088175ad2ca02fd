/*
 * Runs the fixed-function vertex stage on the CPU. ProcessVertices first asks PlanFor for a
 * VertexPlan, which rebuilds the plan cached in the output only when the shading version,
 * declaration, layout or stage coordinate ranges changed. It then refreshes the World, View and
 * Projection products cached in the output's VertexTransforms. When there is no index list, the
 * plan is plain and every needed element is a float run inside its stream, a fast path copies and
 * transforms whole runs. Otherwise each vertex is decoded singly and written with clip distances,
 * point size and generated or transformed coordinates.
 */
#include "platform/gfxcpu/RasterVertices.h"

#include "platform/gfx/ColorCodec.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace gfx::raster
{
namespace
{

// memcpy reads a T from any byte address; elements sit at arbitrary offsets in their streams,
// where a pointer cast would break alignment and aliasing rules.
template <class T> T LoadUnaligned(const uint8_t* p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

float SignedTenBits(uint32_t v)
{
    // Shifting the low ten bits to the top and arithmetically back sign-extends them: 0x1FF gives
    // 511, 0x3FF gives -1, 0x200 gives -512.
    const int32_t s = int32_t(v << 22) >> 22; // sign-extend 10 bits
    // Dividing by 511 maps 511 to 1, but -512 gives about -1.002, so fmax clamps it to -1.
    return std::fmax(float(s) / 511.0f, -1.0f);
}

using Matrix = std::array<double, 16>;

// Entries are copied into doubles so that products and transforms accumulate in double precision.
Matrix FromState(const Matrix4& m)
{
    Matrix out;
    for (int i = 0; i < 16; ++i)
        out[size_t(i)] = m.m[i];
    return out;
}

// Row-major product, out[r][c] = sum over k of a[r][k] * b[k][c]. With row vectors, v * (a * b)
// equals (v * a) * b, so Multiply(a, b) applies a first.
Matrix Multiply(const Matrix& a, const Matrix& b)
{
    Matrix out{};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
        {
            double sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += a[size_t(r * 4 + k)] * b[size_t(k * 4 + c)];
            out[size_t(r * 4 + c)] = sum;
        }
    return out;
}

// Row vector times matrix, as the platform's transforms work.
void Transform(const double v[4], const Matrix& m, double out[4])
{
    // Each out[c] is v dotted with column c; with v[3] = 1, entries 12 to 14 add a translation.
    for (int c = 0; c < 4; ++c)
        out[c] = v[0] * m[size_t(c)] + v[1] * m[size_t(4 + c)] + v[2] * m[size_t(8 + c)] +
                 v[3] * m[size_t(12 + c)];
}

// The inverse transpose of the upper 3x3, which carries normals; zero when singular.
std::array<double, 9> NormalMatrix(const Matrix& m)
{
    // c00, c01 and c02 are the cofactors of row 0, and det is the expansion along that row.
    auto at = [&m](int r, int c) { return m[size_t(r * 4 + c)]; };
    const double c00 = at(1, 1) * at(2, 2) - at(1, 2) * at(2, 1);
    const double c01 = at(1, 2) * at(2, 0) - at(1, 0) * at(2, 2);
    const double c02 = at(1, 0) * at(2, 1) - at(1, 1) * at(2, 0);
    const double det = at(0, 0) * c00 + at(0, 1) * c01 + at(0, 2) * c02;
    // All zeros come back here, so every normal carried through becomes zero, and Normalize leaves
    // it zero.
    if (det == 0 || !std::isfinite(det)) return {};
    const double inv = 1.0 / det;
    // Cofactors over the determinant: the inverse transposed.
    return {c00 * inv,
            c01 * inv,
            c02 * inv,
            (at(0, 2) * at(2, 1) - at(0, 1) * at(2, 2)) * inv,
            (at(0, 0) * at(2, 2) - at(0, 2) * at(2, 0)) * inv,
            (at(0, 1) * at(2, 0) - at(0, 0) * at(2, 1)) * inv,
            (at(0, 1) * at(1, 2) - at(0, 2) * at(1, 1)) * inv,
            (at(0, 2) * at(1, 0) - at(0, 0) * at(1, 2)) * inv,
            (at(0, 0) * at(1, 1) - at(0, 1) * at(1, 0)) * inv};
}

void Normalize(double v[3])
{
    // A zero vector is left as it is rather than divided by a zero length.
    const double len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (len > 0)
        for (int i = 0; i < 3; ++i)
            v[i] /= len;
}

// TexCoordIndex packs the generation mode in its high 16 bits and the coordinate set in its low
// byte. Any nonzero mode other than the two compared first takes the reflection branch in
// ProcessVertices.
constexpr uint32_t kGenerationMask = 0xFFFF0000u;
constexpr uint32_t kCameraSpaceNormal = 0x10000;
constexpr uint32_t kCameraSpacePosition = 0x20000;
constexpr uint32_t kSphereMap = 0x40000;

// The first element of each usage the vertex stage reads besides coordinates, -1 when missing.
struct Usages
{
    // Pre-transformed position; PlanFor prefers it over position when both exist.
    int32_t positionT = -1;
    int32_t position = -1;
    int32_t normal = -1;
    int32_t diffuse = -1;
    int32_t specular = -1;
    int32_t pointSize = -1;
};

// Keeps the first element of each kind. Colours are matched for usage index 0 (diffuse) and 1
// (specular) before every other nonzero index is skipped, so a second position or normal is
// ignored.
Usages FindUsages(const std::vector<VertexElement>& elements)
{
    Usages u;
    auto note = [](int32_t& slot, size_t i)
    {
        // Only the first match sticks; later duplicates leave the slot as it is.
        if (slot < 0) slot = int32_t(i);
    };
    for (size_t i = 0; i < elements.size(); ++i)
    {
        const VertexElement& e = elements[i];
        if (e.usage == uint8_t(DeclUsage::Color) && e.usageIndex <= 1)
            note(e.usageIndex == 0 ? u.diffuse : u.specular, i);
        if (e.usageIndex != 0) continue;
        if (e.usage == uint8_t(DeclUsage::PositionT)) note(u.positionT, i);
        if (e.usage == uint8_t(DeclUsage::Position)) note(u.position, i);
        if (e.usage == uint8_t(DeclUsage::Normal)) note(u.normal, i);
        if (e.usage == uint8_t(DeclUsage::PointSize)) note(u.pointSize, i);
    }
    return u;
}

// Returns the first exact usage and index match, or -1; texture coordinate sets are looked up this
// way.
int32_t FindElement(const std::vector<VertexElement>& elements, DeclUsage usage, uint8_t index)
{
    for (size_t i = 0; i < elements.size(); ++i)
        if (elements[i].usage == uint8_t(usage) && elements[i].usageIndex == index) return int32_t(i);
    return -1;
}

// Components a declaration type carries (for the padding of texture coordinates).
int32_t TypeComponents(uint8_t type)
{
    // Indexed by declaration type; any type past the table gives 0.
    static const uint8_t counts[] = {1, 2, 3, 4, 4, 4, 2, 4, 4, 2, 4, 2, 4, 3, 3, 2, 4};
    return type < std::size(counts) ? counts[type] : 0;
}

// A float element of consecutive vertices: where the first one's lies, and
// how many floats it has.
struct FloatRun // set whole by FindFloatRun before use
{
    const uint8_t* bytes;
    size_t stride;
    int32_t count;

    // Vertex i's components, the missing ones as the decoder gives them (0, 0, 0, 1).
    void Read(uint32_t i, float v[4]) const
    {
        // Vertex i's element lies i strides past the first one's.
        const uint8_t* p = bytes + size_t(i) * stride;
        v[0] = LoadUnaligned<float>(p); // a run has at least one
        v[1] = count > 1 ? LoadUnaligned<float>(p + 4) : 0.0f;
        v[2] = count > 2 ? LoadUnaligned<float>(p + 8) : 0.0f;
        v[3] = count > 3 ? LoadUnaligned<float>(p + 12) : 1.0f;
    }
};

// Floats 0 .. n - 1 (n 1 to 4) of a vertex copied as they are.
void CopyFloats(const uint8_t* from, float* to, int32_t n)
{
    // Each case copies a constant size; an n of 1, or any n outside 2 to 4, copies a single float.
    switch (n)
    {
    case 4:
        std::memcpy(to, from, 4 * sizeof(float));
        return;
    case 3:
        std::memcpy(to, from, 3 * sizeof(float));
        return;
    case 2:
        std::memcpy(to, from, 2 * sizeof(float));
        return;
    default:
        std::memcpy(to, from, sizeof(float));
    }
}

// Coordinates taken as they are into attributes out .. out + count - 1.
struct CoordRun // set whole before use
{
    // Its bytes already point at this stage's element for the first vertex.
    FloatRun run;
    // Absolute float offset within the vertex, 4 plus the attribute index, as set in
    // ProcessVertices.
    int32_t out;
    // Components written, which may exceed the floats the run holds.
    int32_t count;
};

// The element as floats over vertices first .. first + count - 1; false when
// it is missing, of another type, or runs past its stream for any of them.
bool FindFloatRun(const std::vector<VertexElement>& elements,
                  const std::array<StreamSource, kMaxStreams>& streams, int32_t index, uint32_t first,
                  uint32_t count, FloatRun& run)
{
    // A negative index means the declaration lacks the element.
    if (index < 0) return false;
    const VertexElement& e = elements[size_t(index)];
    const StreamSource& s = streams[e.stream];
    // Only types up to Float4 count as floats. The 64-bit sum keeps a large first from wrapping:
    // first 0xFFFFFFF0 with count 0x20 would wrap to 0x10 in 32 bits and pass.
    if (e.type > uint8_t(DeclType::Float4) || !s.bytes || uint64_t(first) + count > s.vertexLimit)
        return false;
    // The float count is type + 1, the same rule the per-vertex path uses.
    run = {s.bytes + size_t(first) * s.stride + e.offset, s.stride, int32_t(e.type) + 1};
    return true;
}

bool PlanHolds(const VertexPlan& plan, const PipelineState& state, const std::vector<VertexElement>& elements,
               const Program& program)
{
    // Version 0 never matches, so an empty plan, or states at version 0, always rebuild. Only the
    // layout's count, diffuse and specular are compared.
    if (plan.version == 0 || plan.version != state.shadingVersion || plan.stageCount != program.stageCount ||
        plan.layout.count != program.layout.count || plan.layout.diffuse != program.layout.diffuse ||
        plan.layout.specular != program.layout.specular || !SameElements(plan.elements, elements))
        return false;
    for (int32_t i = 0; i < program.stageCount; ++i)
    {
        const Stage& stage = program.stages[size_t(i)];
        // Each stage's coordinate first and count must match as recorded when the plan was built.
        if (plan.stageCoords[size_t(i)] != std::array<int32_t, 2>{stage.coordFirst, stage.coordCount})
            return false;
    }
    return true;
}

// What to read and write for the declaration, the program's attributes and
// the states; made again only when one of them changed.
const VertexPlan& PlanFor(const PipelineState& state, const std::vector<VertexElement>& elements,
                          const Program& program, VertexPlan& plan)
{
    // A hit returns the cached plan untouched; everything below runs only on a rebuild.
    if (PlanHolds(plan, state, elements, program)) return plan;
    // These inputs are recorded first so that PlanHolds can compare them on the next draw.
    plan.version = state.shadingVersion;
    plan.elements = elements;
    plan.layout = program.layout;
    plan.stageCount = program.stageCount;
    for (int32_t i = 0; i < program.stageCount; ++i)
        plan.stageCoords[size_t(i)] = {program.stages[size_t(i)].coordFirst,
                                       program.stages[size_t(i)].coordCount};

    const Usages used = FindUsages(elements);
    plan.pretransformed = used.positionT >= 0;
    // A pre-transformed position wins over an ordinary one.
    plan.position = plan.pretransformed ? used.positionT : used.position;
    plan.normal = used.normal, plan.diffuse = used.diffuse, plan.specular = used.specular;
    plan.pointSize = used.pointSize;
    plan.pointSizes = used.pointSize >= 0;
    plan.localViewer = state.Get(RenderState::LocalViewer) != 0;

    // The reset leaves every stage's out at -1, so stages skipped below are skipped again in
    // ProcessVertices.
    plan.coords = {};
    plan.needCamera = false;
    bool plainCoords = true;
    for (int32_t i = 0; i < program.stageCount; ++i)
    {
        const Stage& stage = program.stages[size_t(i)];
        // A negative first means this stage writes no coordinates.
        if (stage.coordFirst < 0) continue;
        StageCoords& c = plan.coords[size_t(i)];
        c.out = stage.coordFirst;
        c.count = stage.coordCount;
        // For example, 0x10001 selects camera-space normals with no element, while 0x0002 reads
        // TexCoord set 2.
        const uint32_t index = state.Get(uint32_t(i), TextureStageState::TexCoordIndex);
        // Pre-transformed vertices never generate coordinates, and further down never transform
        // them.
        c.generation = plan.pretransformed ? 0 : index & kGenerationMask;
        c.element = c.generation ? -1 : FindElement(elements, DeclUsage::TexCoord, uint8_t(index & 0xFF));
        // A set above 255 matches nothing. The vertex then reads as two zero components, padded to
        // (0, 0, 1, 0).
        if (index & 0xFF00) c.element = -1; // no such coordinate set
        const uint32_t flags = state.Get(uint32_t(i), TextureStageState::TextureTransformFlags);
        // The low byte of the flags is the number of transformed components; above 4 the transform
        // is dropped.
        c.transformCount = plan.pretransformed ? 0 : int32_t(flags & 0xFF);
        if (c.transformCount > 4) c.transformCount = 0;
        if (c.transformCount)
            c.transform =
                FromState(state.Transform(TransformType(uint32_t(TransformType::Texture0) + uint32_t(i))));
        plan.needCamera = plan.needCamera || c.generation != 0;
        plainCoords = plainCoords && c.generation == 0 && c.transformCount == 0;
    }

    // Enabled planes are packed in bit order. Bits 0b101, for example, place planes 0 and 2 in
    // slots 0 and 1.
    const uint32_t planeBits = state.Get(RenderState::ClipPlaneEnable) & ((1u << kMaxClipPlanes) - 1);
    plan.planes = {};
    plan.clipPlaneCount = 0;
    // Pre-transformed vertices get no clip plane distances.
    for (uint32_t p = 0; !plan.pretransformed && p < kMaxClipPlanes; ++p)
        if (planeBits & (1u << p)) plan.planes[size_t(plan.clipPlaneCount++)] = state.clipPlanes[p];

    // The plain path additionally needs float runs that fit their streams, which ProcessVertices
    // checks per draw.
    plan.plain = !plan.pretransformed && plan.clipPlaneCount == 0 && !plan.pointSizes &&
                 program.layout.specular < 0 && !plan.needCamera && plainCoords;
    return plan;
}

} // namespace

void DecodeElement(uint8_t type, const uint8_t* p, float out[4])
{
    // Components a type lacks keep the defaults (0, 0, 0, 1); an unused or unlisted type leaves
    // all four.
    out[0] = out[1] = out[2] = 0.0f;
    out[3] = 1.0f;
    switch (DeclType(type))
    {
    // The float cases fall through from widest to narrowest, each filling one more component.
    case DeclType::Float4:
        out[3] = LoadUnaligned<float>(p + 12);
        [[fallthrough]];
    case DeclType::Float3:
        out[2] = LoadUnaligned<float>(p + 8);
        [[fallthrough]];
    case DeclType::Float2:
        out[1] = LoadUnaligned<float>(p + 4);
        [[fallthrough]];
    case DeclType::Float1:
        out[0] = LoadUnaligned<float>(p);
        return;
    case DeclType::Color: // B, G, R, A bytes to red, green, blue, alpha
        out[0] = float(p[2]) / 255.0f, out[1] = float(p[1]) / 255.0f, out[2] = float(p[0]) / 255.0f;
        out[3] = float(p[3]) / 255.0f;
        return;
    // Raw byte values, 0 to 255.
    case DeclType::UByte4:
        for (int i = 0; i < 4; ++i)
            out[i] = float(p[i]);
        return;
    case DeclType::UByte4N:
        for (int i = 0; i < 4; ++i)
            out[i] = float(p[i]) / 255.0f;
        return;
    // Falls through to fill x and y, so z and w are set only for the four-component type.
    case DeclType::Short4:
        out[2] = float(LoadUnaligned<int16_t>(p + 4)), out[3] = float(LoadUnaligned<int16_t>(p + 6));
        [[fallthrough]];
    case DeclType::Short2:
        out[0] = float(LoadUnaligned<int16_t>(p)), out[1] = float(LoadUnaligned<int16_t>(p + 2));
        return;
    case DeclType::Short4N:
        // -32768 / 32767 lies just below -1, so fmax clamps it; 32767 maps to 1.
        out[2] = std::fmax(float(LoadUnaligned<int16_t>(p + 4)) / 32767.0f, -1.0f);
        out[3] = std::fmax(float(LoadUnaligned<int16_t>(p + 6)) / 32767.0f, -1.0f);
        [[fallthrough]];
    case DeclType::Short2N:
        out[0] = std::fmax(float(LoadUnaligned<int16_t>(p)) / 32767.0f, -1.0f);
        out[1] = std::fmax(float(LoadUnaligned<int16_t>(p + 2)) / 32767.0f, -1.0f);
        return;
    // 0 to 65535 maps to 0 to 1.
    case DeclType::UShort4N:
        out[2] = float(LoadUnaligned<uint16_t>(p + 4)) / 65535.0f,
        out[3] = float(LoadUnaligned<uint16_t>(p + 6)) / 65535.0f;
        [[fallthrough]];
    case DeclType::UShort2N:
        out[0] = float(LoadUnaligned<uint16_t>(p)) / 65535.0f,
        out[1] = float(LoadUnaligned<uint16_t>(p + 2)) / 65535.0f;
        return;
    case DeclType::UDec3:
    {
        const uint32_t v = LoadUnaligned<uint32_t>(p);
        // Three unsigned ten-bit fields at bits 0, 10 and 20; the top two bits are ignored and w
        // stays 1.
        out[0] = float(v & 0x3FF), out[1] = float(v >> 10 & 0x3FF), out[2] = float(v >> 20 & 0x3FF);
        return;
    }
    case DeclType::Dec3N:
    {
        const uint32_t v = LoadUnaligned<uint32_t>(p);
        // Each shift moves the next field to the low bits; SignedTenBits masks off the rest.
        out[0] = SignedTenBits(v), out[1] = SignedTenBits(v >> 10), out[2] = SignedTenBits(v >> 20);
        return;
    }
    case DeclType::Float16x4:
        out[2] = HalfToFloat(LoadUnaligned<uint16_t>(p + 4)),
        out[3] = HalfToFloat(LoadUnaligned<uint16_t>(p + 6));
        [[fallthrough]];
    case DeclType::Float16x2:
        out[0] = HalfToFloat(LoadUnaligned<uint16_t>(p)),
        out[1] = HalfToFloat(LoadUnaligned<uint16_t>(p + 2));
        return;
    case DeclType::Unused:
        return;
    }
}

void ProcessVertices(const PipelineState& state, const std::vector<VertexElement>& elements,
                     const std::array<StreamSource, kMaxStreams>& streams, uint32_t first, uint32_t count,
                     const Program& program, ClipVertices& out, const uint32_t* list)
{
    // The plan lives in out.plan, so the returned reference stays valid while out does.
    const VertexPlan& plan = PlanFor(state, elements, program, out.plan);
    const int32_t position = plan.position, normal = plan.normal, diffuse = plan.diffuse;
    const int32_t specular = plan.specular, pointSize = plan.pointSize;
    out.pretransformed = plan.pretransformed;
    out.attributeCount = program.layout.count;
    out.clipPlaneCount = plan.clipPlaneCount;
    out.pointSizes = plan.pointSizes;
    // Four position floats, the attributes, one float per clip plane and an optional size. For
    // example, 3 attributes, 2 planes and sizes give 4 + 3 + 2 + 1 = 10 floats, matching
    // ClipOffset and PointSizeOffset.
    out.stride = 4 + out.attributeCount + out.clipPlaneCount + (out.pointSizes ? 1 : 0);
    // Attributes nothing writes stay 0 (all bits clear).
    out.data.resize(size_t(count) * size_t(out.stride));
    // resize keeps earlier values in the existing prefix, so the whole array is cleared; an empty
    // vector is skipped so memset never gets its data pointer.
    if (!out.data.empty()) std::memset(out.data.data(), 0, out.data.size() * sizeof(float));

    VertexTransforms& t = out.transforms;
    // The same version of the states holds the same transforms.
    const bool sameVersion = t.known && state.shadingVersion != 0 && state.shadingVersion == t.version;
    std::array<const Matrix4*, 3> from{};
    if (!sameVersion)
        from = {&state.Transform(TransformType::World), &state.Transform(TransformType::View),
                &state.Transform(TransformType::Projection)};
    // Compares the matrices as bytes, so a new version with identical matrices keeps the cached
    // products.
    auto same = [&t, &from]
    {
        for (size_t i = 0; i < from.size(); ++i)
            if (std::memcmp(&t.from[i], from[i], sizeof(Matrix4)) != 0) return false;
        return true;
    };
    if (!sameVersion && (!t.known || !same()))
    {
        for (size_t i = 0; i < from.size(); ++i)
            t.from[i] = *from[i];
        t.known = true;
        t.world = FromState(*from[0]);
        // World, then view, then projection, because vertices multiply as row vectors.
        t.worldView = Multiply(t.world, FromState(*from[1]));
        t.clip = Multiply(t.worldView, FromState(*from[2]));
        // Built from worldView, so normals land in camera space, where the generated coordinates
        // need them.
        t.normal = NormalMatrix(t.worldView);
    }
    // Recorded even when nothing was rebuilt, so the next draw at this version skips the
    // comparison.
    t.version = state.shadingVersion;
    const Matrix& world = t.world;
    const Matrix& worldView = t.worldView;
    const Matrix& clip = t.clip;
    const std::array<double, 9>& normalMatrix = t.normal;
    const bool localViewer = plan.localViewer;
    const std::array<StageCoords, kTextureStages>& coords = plan.coords;
    const bool needCamera = plan.needCamera;
    const std::array<gfx::Plane, kMaxClipPlanes>& planes = plan.planes;
    const int32_t planeCount = plan.clipPlaneCount;

    // Float positions, colours and coordinates, as most draws give, transformed
    // alone: the same arithmetic as below without the cases they do not reach.
    FloatRun positions{}, colours{};
    std::array<CoordRun, kTextureStages> coordRuns;
    int32_t coordRunCount = 0;
    // The fast path needs no index list, a plain plan, and the position and diffuse colour as
    // float runs. A missing diffuse sends the draw to the general path, where it defaults to
    // white.
    bool plain = !list && plan.plain && FindFloatRun(elements, streams, position, first, count, positions) &&
                 FindFloatRun(elements, streams, diffuse, first, count, colours);
    for (int32_t s = 0; plain && s < program.stageCount; ++s)
    {
        const StageCoords& c = coords[size_t(s)];
        if (c.out < 0) continue;
        CoordRun& r = coordRuns[size_t(coordRunCount++)];
        r.out = 4 + c.out;
        r.count = c.count;
        // The first stage whose coordinates are not a float run ends the loop and turns the fast
        // path off.
        plain = FindFloatRun(elements, streams, c.element, first, count, r.run);
    }
    if (plain) // a run at a time, each with its own few values at hand
    {
        for (uint32_t i = 0; i < count; ++i)
        {
            float* o = out.At(i);
            float pos[4];
            positions.Read(i, pos);
            // w comes from the element, or 1 when it has fewer than four floats.
            const double local[4] = {pos[0], pos[1], pos[2], pos[3]};
            double clipPos[4];
            Transform(local, clip, clipPos);
            for (int k = 0; k < 4; ++k)
                o[k] = float(clipPos[k]);
        }
        const int32_t colourAt = 4 + program.layout.diffuse;
        // Four-float colours are copied directly. Shorter ones are padded by Read with zeros and
        // an alpha of 1.
        for (uint32_t i = 0; i < count; ++i)
            if (colours.count == 4)
                CopyFloats(colours.bytes + size_t(i) * colours.stride, out.At(i) + colourAt, 4);
            else
                colours.Read(i, out.At(i) + colourAt);
        for (int32_t s = 0; s < coordRunCount; ++s)
        {
            const CoordRun r = coordRuns[size_t(s)];
            const int32_t given = r.run.count;
            for (uint32_t i = 0; i < count; ++i)
            {
                if (r.count >= 1 && r.count <= given) // all given: nothing to pad
                {
                    CopyFloats(r.run.bytes + size_t(i) * r.run.stride, out.At(i) + r.out, r.count);
                    continue;
                }
                float t[4];
                r.run.Read(i, t);
                float* o = out.At(i) + r.out;
                // Given 2 and count 4, for example, writes (u, v, 1, 0), as the general path does
                // with no transform.
                for (int32_t k = 0; k < r.count; ++k) // as below: 1 after the last given, then 0
                    o[k] = k < given ? t[k] : (k == given ? 1.0f : 0.0f);
            }
        }
        return;
    }

    // Returns false, leaving v untouched, for a missing element or a vertex at or past its
    // stream's limit; every caller fills its defaults first. The check is per vertex, because
    // listed vertices can be scattered.
    auto element = [&](int32_t index, uint32_t vertex, float v[4]) -> bool
    {
        if (index < 0) return false;
        const VertexElement& e = elements[size_t(index)];
        const StreamSource& s = streams[e.stream];
        if (!s.bytes || vertex >= s.vertexLimit) return false;
        const uint8_t* bytes = s.bytes + size_t(vertex) * s.stride + e.offset;
        if (e.type <= uint8_t(DeclType::Float4)) // floats, the most common, without the general decoder
        {
            // One load a component: a copy of variable length would stall the reads that follow.
            const int32_t n = e.type + 1;
            for (int32_t k = 0; k < 4; ++k)
                v[k] = k < n ? LoadUnaligned<float>(bytes + 4 * k) : (k == 3 ? 1.0f : 0.0f);
        }
        else
            DecodeElement(e.type, bytes, v);
        return true;
    };

    for (uint32_t i = 0; i < count; ++i)
    {
        // With a list, the i-th output comes from the vertex the list names; otherwise from first
        // + i.
        const uint32_t vertex = list ? list[i] : first + i;
        float* o = out.At(i);
        float pos[4];
        // A missing or out-of-range position becomes the origin with w 1.
        if (!element(position, vertex, pos)) pos[0] = pos[1] = pos[2] = 0, pos[3] = 1;
        const double local[4] = {pos[0], pos[1], pos[2], out.pretransformed ? 1.0 : double(pos[3])};
        double worldPos[4];
        if (out.pretransformed)
            for (int k = 0; k < 4; ++k)
                o[k] = pos[k];
        else
        {
            double clipPos[4];
            Transform(local, clip, clipPos);
            for (int k = 0; k < 4; ++k)
                o[k] = float(clipPos[k]);
            // The world position is computed only when planes are enabled. Each distance is the
            // plane's four coefficients dotted with it.
            if (planeCount) Transform(local, world, worldPos);
            for (int32_t p = 0; p < planeCount; ++p)
            {
                const gfx::Plane& pl = planes[size_t(p)];
                o[out.ClipOffset() + p] = float(pl[0] * worldPos[0] + pl[1] * worldPos[1] +
                                                pl[2] * worldPos[2] + pl[3] * worldPos[3]);
            }
        }

        // A missing diffuse colour is opaque white; a missing specular colour stays all zeros.
        float colour[4] = {1, 1, 1, 1};
        element(diffuse, vertex, colour);
        std::memcpy(o + 4 + program.layout.diffuse, colour, sizeof colour);
        if (program.layout.specular >= 0)
        {
            float specularColour[4] = {0, 0, 0, 0};
            element(specular, vertex, specularColour);
            std::memcpy(o + 4 + program.layout.specular, specularColour, sizeof specularColour);
        }
        if (out.pointSizes)
        {
            float size[4] = {0, 0, 0, 1}; // unread: the smallest size the states allow
            element(pointSize, vertex, size);
            // Only x of the element is the size.
            o[out.PointSizeOffset()] = size[0];
        }

        double cameraPos[4] = {};
        // These defaults are read only when generation is active, which also sets needCamera.
        double cameraNormal[3] = {0, 0, 1};
        if (needCamera)
        {
            Transform(local, worldView, cameraPos);
            float n[4] = {0, 0, 0, 0};
            element(normal, vertex, n);
            // The normal matrix is row-major, so row r dotted with the normal gives component r. A
            // missing normal stays zero through Normalize.
            for (int r = 0; r < 3; ++r)
                cameraNormal[r] = normalMatrix[size_t(r * 3)] * n[0] +
                                  normalMatrix[size_t(r * 3 + 1)] * n[1] +
                                  normalMatrix[size_t(r * 3 + 2)] * n[2];
            Normalize(cameraNormal);
        }

        for (int32_t s = 0; s < program.stageCount; ++s)
        {
            const StageCoords& c = coords[size_t(s)];
            if (c.out < 0) continue;
            double in[4] = {0, 0, 0, 0};
            if (c.generation == 0)
            {
                // A missing component after the last one given is 1, later ones 0,
                // so that two-component coordinates take a translation from the third row.
                float t[4];
                // A missing element counts as two zero components, giving (0, 0, 1, 0).
                int32_t given = 2;
                if (element(c.element, vertex, t))
                    given = TypeComponents(elements[size_t(c.element)].type);
                else
                    t[0] = t[1] = 0;
                // Given 1, for example, yields (u, 1, 0, 0).
                for (int k = 0; k < 4; ++k)
                    in[k] = k < given ? t[k] : (k == given ? 1.0 : 0.0);
            }
            else
            {
                double g[3] = {};
                if (c.generation == kCameraSpaceNormal)
                    std::memcpy(g, cameraNormal, sizeof g);
                else if (c.generation == kCameraSpacePosition)
                    std::memcpy(g, cameraPos, sizeof g);
                else // the reflection vector (0x30000), and the sphere map made from it
                {
                    // Without a local viewer, the eye direction is the constant (0, 0, -1) for
                    // every vertex.
                    double eye[3] = {0, 0, -1};
                    if (localViewer)
                    {
                        for (int k = 0; k < 3; ++k)
                            eye[k] = -cameraPos[k];
                        Normalize(eye);
                    }
                    const double d =
                        eye[0] * cameraNormal[0] + eye[1] * cameraNormal[1] + eye[2] * cameraNormal[2];
                    for (int k = 0; k < 3; ++k)
                        g[k] = 2 * d * cameraNormal[k] - eye[k];
                    if (c.generation == kSphereMap)
                    {
                        // For g = (0, 0, -1), m = 2 * sqrt(4) = 4 and u = v = 0.5; g = (0, 0, 1)
                        // makes m zero and falls back to the same centre.
                        const double m = 2 * std::sqrt(g[0] * g[0] + g[1] * g[1] + (g[2] - 1) * (g[2] - 1));
                        const double u = m > 0 ? g[0] / m + 0.5 : 0.5;
                        const double v = m > 0 ? -g[1] / m + 0.5 : 0.5;
                        g[0] = u, g[1] = v, g[2] = 1;
                    }
                }
                in[0] = g[0], in[1] = g[1], in[2] = g[2], in[3] = 1;
            }
            double result[4];
            // The count only decides whether the matrix applies. The stage's own count decides how
            // many of the four results are written.
            if (c.transformCount)
                Transform(in, c.transform, result);
            else
                std::memcpy(result, in, sizeof result);
            for (int32_t k = 0; k < c.count; ++k)
                o[4 + c.out + k] = float(result[k]);
        }
    }
}

} // namespace gfx::raster
