/*
 * Places the vertex streams and indices of one draw in GL buffers and points a single vertex array
 * at them. Bind decides whether every read stream lies in a device buffer; if so it reads each
 * buffer's GL mirror, kept current in mirrors_ by BindMirror, otherwise it copies the needed
 * vertex range, or the listed vertices in order, into staging_ and uploads that. It then sets
 * attribute pointers and divisors and fills GlDrawRange with the matching mode, counts, offsets
 * and base vertex. BindLineEnds draws on the vertex array Bind left bound.
 */
#include "platform/gfxgl/GlVertices.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <span>

namespace gfxgl
{
namespace
{

// size and type are glVertexAttribPointer's arguments; bytes is the element's size in a vertex,
// used to measure how far a stream's elements reach.
struct AttributeFormat
{
    int32_t size; // components, or GL_BGRA for colour words
    uint32_t type;
    bool normalized;
    uint32_t bytes;
};

// A false result makes Bind refuse the whole draw.
bool FormatOf(gfx::DeclType type, AttributeFormat& out)
{
    using gfx::DeclType;
    switch (type)
    {
    case DeclType::Float1:
    case DeclType::Float2:
    case DeclType::Float3:
    case DeclType::Float4:
    {
        // Float1 to Float4 are taken as consecutive values: Float3 gives 3 floats, 12 bytes.
        const int32_t n = int32_t(type) - int32_t(DeclType::Float1) + 1;
        out = {n, GL_FLOAT, false, uint32_t(4 * n)};
        return true;
    }
    case DeclType::Color: // A8R8G8B8 words: blue first in memory
        // With size GL_BGRA, GL takes the first byte in memory as blue, matching the word's layout
        // without a swizzle in the program.
        out = {GL_BGRA, GL_UNSIGNED_BYTE, true, 4};
        return true;
    case DeclType::UByte4:
        out = {4, GL_UNSIGNED_BYTE, false, 4};
        return true;
    case DeclType::UByte4N:
        out = {4, GL_UNSIGNED_BYTE, true, 4};
        return true;
    case DeclType::Short2:
        out = {2, GL_SHORT, false, 4};
        return true;
    case DeclType::Short4:
        out = {4, GL_SHORT, false, 8};
        return true;
    case DeclType::Short2N:
        out = {2, GL_SHORT, true, 4};
        return true;
    case DeclType::Short4N:
        out = {4, GL_SHORT, true, 8};
        return true;
    case DeclType::UShort2N:
        out = {2, GL_UNSIGNED_SHORT, true, 4};
        return true;
    case DeclType::UShort4N:
        out = {4, GL_UNSIGNED_SHORT, true, 8};
        return true;
    case DeclType::Float16x2:
        out = {2, GL_HALF_FLOAT, false, 4};
        return true;
    case DeclType::Float16x4:
        out = {4, GL_HALF_FLOAT, false, 8};
        return true;
    default:
        return false; // the 10-bit packings
    }
}

uint32_t ModeOf(gfx::PrimitiveType type)
{
    switch (type)
    {
    case gfx::PrimitiveType::PointList:
        return GL_POINTS;
    case gfx::PrimitiveType::LineList:
        return GL_LINES;
    case gfx::PrimitiveType::LineStrip:
        return GL_LINE_STRIP;
    case gfx::PrimitiveType::TriangleStrip:
        return GL_TRIANGLE_STRIP;
    case gfx::PrimitiveType::TriangleFan:
        return GL_TRIANGLE_FAN;
    case gfx::PrimitiveType::TriangleList:
        break;
    }
    return GL_TRIANGLES;
}

// A draw of one instance is still instanced: its instance data is read once,
// not vertex by vertex.
uint32_t DivisorOf(const gfx::PipelineState& state, uint32_t stream, bool instanced)
{
    // The mask keeps the low 30 bits as the count: InstanceData with 2 gives divisor 2, one entry
    // per two instances. A stream without InstanceData, or any stream of a draw that is not
    // instanced, gets 0 and advances per vertex.
    const uint32_t f = state.streams[stream].frequency;
    return instanced && (f & gfx::StreamSource::InstanceData) ? std::max(1u, f & 0x3FFFFFFFu) : 0;
}

struct AttributeRead
{
    // Points into the draw call's element list, so a read is valid only for that call.
    const gfx::VertexElement* element;
    AttributeFormat format;
    uint32_t location;
};

} // namespace

void StreamBufferData(uint32_t target, size_t bytes, const void* data)
{
    glBufferData(target, GLsizeiptr(bytes), nullptr, GL_STREAM_DRAW);
    glBufferSubData(target, 0, GLsizeiptr(bytes), data);
}

uint32_t ElementCount(gfx::PrimitiveType type, uint32_t count)
{
    // For example 4 triangles take 6 vertices as a strip or fan and 12 as a list.
    switch (type)
    {
    case gfx::PrimitiveType::PointList:
        return count;
    case gfx::PrimitiveType::LineList:
        return 2 * count;
    case gfx::PrimitiveType::LineStrip:
        return count + 1;
    case gfx::PrimitiveType::TriangleList:
        return 3 * count;
    case gfx::PrimitiveType::TriangleStrip:
    case gfx::PrimitiveType::TriangleFan:
        return count + 2;
    }
    return 0;
}

GlVertices::GlVertices()
{
    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
}

GlVertices::~GlVertices()
{
    glDeleteVertexArrays(1, &vertexArray_);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteBuffers(1, &indexBuffer_);
    for (auto& [buffer, m] : mirrors_)
        glDeleteBuffers(1, &m.name);
}

// Mirrors are keyed by the buffer's address, so an entry kept after its buffer is gone would be
// found by a later buffer at the same address.
void GlVertices::Forget(const gfx::Buffer& buffer)
{
    auto it = mirrors_.find(&buffer);
    if (it == mirrors_.end()) return;
    glDeleteBuffers(1, &it->second.name);
    mirrors_.erase(it);
}

void GlVertices::BindMirror(const gfx::Buffer& buffer, uint32_t target)
{
    // A new entry has size 0, so its first bind of a non-empty buffer sends every byte.
    BufferMirror& m = mirrors_[&buffer];
    if (!m.name) glGenBuffers(1, &m.name);
    glBindBuffer(target, m.name);
    // Bound even when current, since the attribute pointer or the draw reads whatever is bound to
    // the target.
    if (m.version == buffer.ContentVersion()) return;
    const auto [first, end] = buffer.TakeChangedRange();
    // A change of length reallocates and sends every byte; otherwise only the changed range goes,
    // e.g. bytes 256 to 512 send 256 bytes. A range that is empty or past the mirror's end sends
    // nothing, yet the version is still recorded.
    if (m.size != buffer.Length())
    {
        glBufferData(target, GLsizeiptr(buffer.Length()), buffer.Bytes(), GL_DYNAMIC_DRAW);
        m.size = buffer.Length();
        mirroredBytes_ += m.size;
    }
    else if (first < end && end <= m.size)
    {
        glBufferSubData(target, GLintptr(first), GLsizeiptr(end - first), buffer.Bytes() + first);
        mirroredBytes_ += end - first;
    }
    m.version = buffer.ContentVersion();
}

void GlVertices::BindLineEnds(const gfx::raster::DrawCall& call, const GlDrawRange& lines, GlDrawRange& out)
{
    std::vector<uint32_t> ends;
    // In a list each line ends at its second vertex (1, 3, 5 for count 6); a strip has one end,
    // its last vertex.
    if (call.type == gfx::PrimitiveType::LineList)
        for (uint32_t k = 1; k < lines.count; k += 2)
            ends.push_back(k);
    else if (lines.count > 0)
        ends.push_back(lines.count - 1);
    if (lines.indexed)
        for (uint32_t& e : ends)
            e = gfx::ReadIndex(call.indices, call.indexSize, e);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    StreamBufferData(GL_ELEMENT_ARRAY_BUFFER, ends.size() * 4, ends.data());
    out = {};
    out.mode = GL_POINTS;
    out.count = uint32_t(ends.size());
    out.indexed = true;
    out.indexType = GL_UNSIGNED_INT;
    // Non-indexed lines begin at lines.first, so it becomes the base vertex: first 10 makes end 1
    // vertex 11.
    out.baseVertex = lines.indexed ? lines.baseVertex : int32_t(lines.first);
}

void GlVertices::SetDefault(int32_t location, float x, float y, float z, float w)
{
    // GL reads this constant at a location whose array is disabled; Bind disables every array it
    // enabled before, so it serves elements a draw lacks.
    glVertexAttrib4f(uint32_t(location), x, y, z, w);
}

bool GlVertices::Bind(const gfx::raster::DrawCall& call, const AttributeLocator& locate, GlDrawRange& out)
{
    const gfx::PipelineState& state = *call.state;
    const bool gathered = !call.vertexList.empty();
    const uint32_t vertices = gathered ? uint32_t(call.vertexList.size()) : call.vertexCount;
    // Instancing: stream 0 says how many instances an indexed draw makes;
    // streams of instance data advance once every `divisor` instances.
    const uint32_t frequency0 = state.streams[0].frequency;
    const bool instanced = call.indices && !gathered && (frequency0 & gfx::StreamSource::IndexedData);
    out.instances = instanced ? std::max(1u, frequency0 & 0x3FFFFFFFu) : 1;

    // No declaration holds more elements; a draw allocates nothing for them.
    std::array<AttributeRead, gfx::kMaxDeclElements> readSlots;
    size_t readCount = 0;
    // Drawn in place when every stream the program reads lies in a device
    // buffer: vertex numbers are then the buffers' own.
    bool inPlace = !gathered;
    for (const gfx::VertexElement& e : *call.elements)
    {
        // A stream of 0xFF ends the declaration; nothing after it is read.
        if (e.stream == 0xFF || e.stream >= gfx::kMaxStreams) break;
        const int32_t location = locate(e);
        if (location < 0) continue;
        AttributeFormat f;
        if (!FormatOf(gfx::DeclType(e.type), f)) return false;
        const gfx::raster::StreamSource& s = call.streams[e.stream];
        if (!s.bytes) return false;
        if (readCount == readSlots.size()) return false;
        readSlots[readCount++] = {&e, f, uint32_t(location)};
        // A single read stream outside a device buffer, or with no stride, sends all streams
        // through staging.
        if (!s.buffer || s.stride == 0) inPlace = false;
    }

    // Where each stream's first vertex lies in GL (in its own buffer, or the staging one).
    struct Placed
    {
        size_t offset = 0;
        uint32_t stride = 0;
        bool used = false;
    };
    const std::span<const AttributeRead> reads(readSlots.data(), readCount);
    std::array<Placed, gfx::kMaxStreams> placed{};
    staging_.clear();
    for (const AttributeRead& read : reads)
    {
        const gfx::VertexElement& e = *read.element;
        Placed& p = placed[e.stream];
        if (p.used) continue;
        p.used = true;
        const gfx::raster::StreamSource& s = call.streams[e.stream];
        // The element bytes each vertex reaches, at the stream's stride (at least 1).
        uint32_t reach = 0;
        for (const gfx::VertexElement& other : *call.elements)
        {
            AttributeFormat f;
            if (other.stream == e.stream && FormatOf(gfx::DeclType(other.type), f))
                reach = std::max(reach, uint32_t(other.offset) + f.bytes);
        }
        const uint32_t divisor = DivisorOf(state, e.stream, instanced);
        const uint64_t first = gathered || divisor ? 0 : call.firstVertex;
        // An instance stream holds one entry per divisor instances, rounded up: 10 instances at
        // divisor 3 take 4 entries.
        const uint32_t count = divisor ? (out.instances + divisor - 1) / divisor : vertices;
        // Gathered per-vertex streams are checked vertex by vertex further down instead.
        if ((!gathered || divisor) && count > 0 && first + count > s.vertexLimit) return false;
        if (inPlace)
        {
            // Nothing is copied: the draw's first vertex or base vertex picks the range. Instance
            // streams start at their first entry, since GL shifts no attribute with a divisor by
            // either.
            p.offset = s.bufferOffset;
            p.stride = s.stride;
            continue;
        }
        p.offset = staging_.size();
        p.stride = s.stride ? s.stride : reach;
        if (count == 0) continue;
        if (!gathered || divisor)
        {
            // The last vertex needs only its reach, not a whole stride: 100 vertices at stride 32
            // with reach 20 copy 99 × 32 + 20 = 3188 bytes.
            const size_t bytes = size_t(count - 1) * s.stride + reach;
            const uint8_t* from = s.bytes + size_t(first) * s.stride;
            staging_.insert(staging_.end(), from, from + bytes);
        }
        else
            for (uint32_t v : call.vertexList)
            {
                if (v >= s.vertexLimit) return false;
                const uint8_t* from = s.bytes + size_t(v) * s.stride;
                staging_.insert(staging_.end(), from, from + reach);
                staging_.resize(staging_.size() + (p.stride - reach));
            }
        // Each stream's region is padded to a multiple of 16 bytes (3188 becomes 3200), so the
        // next stream starts 16-byte aligned.
        staging_.resize((staging_.size() + 15) & ~size_t(15));
    }

    glBindVertexArray(vertexArray_);
    if (!inPlace)
    {
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
        StreamBufferData(GL_ARRAY_BUFFER, staging_.size(), staging_.data());
        stagedBytes_ += staging_.size();
    }
    // Arrays enabled by the previous draw are turned off and their divisors cleared, so a location
    // this draw doesn't read falls back to its constant.
    for (size_t i = 0; i < enabled_.size(); ++i)
        if (enabled_[i])
        {
            glDisableVertexAttribArray(uint32_t(i));
            glVertexAttribDivisor(uint32_t(i), 0);
            enabled_[i] = 0;
        }
    for (const AttributeRead& read : reads)
    {
        const gfx::VertexElement& e = *read.element;
        const AttributeFormat& f = read.format;
        const Placed& p = placed[e.stream];
        // glVertexAttribPointer takes the buffer bound to GL_ARRAY_BUFFER, so each in-place read
        // binds its stream's mirror first; staged reads use the staging buffer bound above.
        if (inPlace) BindMirror(*call.streams[e.stream].buffer, GL_ARRAY_BUFFER);
        // The pointer is a byte offset into that bound buffer, not an address.
        const auto* pointer = reinterpret_cast<const void*>(p.offset + e.offset);
        glVertexAttribPointer(read.location, f.size, f.type, f.normalized ? GL_TRUE : GL_FALSE,
                              int32_t(p.stride), pointer);
        glVertexAttribDivisor(read.location, DivisorOf(state, e.stream, instanced));
        glEnableVertexAttribArray(read.location);
        if (enabled_.size() <= read.location) enabled_.resize(read.location + 1);
        enabled_[read.location] = 1;
    }

    const uint32_t elements = ElementCount(call.type, call.primitiveCount);
    out.mode = ModeOf(call.type);
    out.count = elements;
    // Staged vertices already begin at the first vertex, so GL starts at 0.
    out.first = inPlace ? call.firstVertex : 0;
    // Gathered vertices are already in drawing order, so their draw is not indexed.
    out.indexed = call.indices != nullptr && !gathered;
    if (out.indexed)
    {
        if (call.indexBuffer)
        {
            BindMirror(*call.indexBuffer, GL_ELEMENT_ARRAY_BUFFER);
            out.indexOffset = call.indexOffset;
        }
        else
        {
            const size_t bytes = size_t(elements) * call.indexSize;
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
            // Indices in user memory are copied for just the elements drawn, at their index size.
            StreamBufferData(GL_ELEMENT_ARRAY_BUFFER, bytes, call.indices);
            stagedBytes_ += bytes;
            out.indexOffset = 0;
        }
        out.indexType = call.indexSize == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT;
        // In staging, vertex 0 is the stream's firstVertex, so the bias is shifted back by it:
        // bias 100 and first vertex 90 give base 10, and index 5 reaches staged vertex 15, the
        // buffer's vertex 105.
        out.baseVertex = int32_t(call.indexBias - (inPlace ? 0 : int64_t(call.firstVertex)));
    }
    return true;
}

} // namespace gfxgl
