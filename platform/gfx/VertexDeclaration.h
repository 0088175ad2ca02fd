#pragma once
// Vertex layouts: the 8-byte element record (the layout stored in mesh files and
// passed by the video code) and the declaration object built from a list of them
// that ends with the end marker.
#include "platform/gfx/DeviceChild.h"

#include <array>
#include <vector>

namespace gfx
{

struct VertexElement
{
    uint16_t stream = 0;
    uint16_t offset = 0;
    uint8_t type = 0;
    uint8_t method = 0;
    uint8_t usage = 0;
    uint8_t usageIndex = 0;
    friend bool operator==(const VertexElement&, const VertexElement&) = default;
};
static_assert(sizeof(VertexElement) == 8);

enum class DeclType : uint8_t
{
    Float1 = 0,
    Float2 = 1,
    Float3 = 2,
    Float4 = 3,
    Color = 4, // A8R8G8B8 word
    UByte4 = 5,
    Short2 = 6,
    Short4 = 7,
    UByte4N = 8,
    Short2N = 9,
    Short4N = 10,
    UShort2N = 11,
    UShort4N = 12,
    UDec3 = 13,
    Dec3N = 14,
    Float16x2 = 15,
    Float16x4 = 16,
    Unused = 17,
};

enum class DeclUsage : uint8_t
{
    Position = 0,
    BlendWeight = 1,
    BlendIndices = 2,
    Normal = 3,
    PointSize = 4,
    TexCoord = 5,
    Tangent = 6,
    Binormal = 7,
    TessFactor = 8,
    PositionT = 9,
    Color = 10,
    Fog = 11,
    Depth = 12,
    Sample = 13,
};

constexpr VertexElement kDeclEnd{0xFF, 0, uint8_t(DeclType::Unused), 0, 0, 0};
constexpr uint32_t kMaxDeclElements = 64; // end marker included

// Bytes of one element of a type; 0 for Unused and unknown types.
uint32_t DeclTypeSize(uint8_t type);

class VertexDeclaration : public DeviceChild
{
public:
    // Reads elements up to the end marker. InvalidCall for a missing end marker
    // (within kMaxDeclElements), a stream beyond 15, an unknown type, method or
    // usage, or two elements with the same usage and usage index.
    static Result Create(std::shared_ptr<DeviceCore> core, const VertexElement* elements,
                         Ref<VertexDeclaration>& out);

    // The elements without the end marker.
    const std::vector<VertexElement>& Elements() const { return elements_; }
    // Writes the elements and the end marker; `count` gets their number. With a
    // null `out` only the count is given.
    Result GetDeclaration(VertexElement* out, uint32_t* count) const;
    // Bytes a vertex of `stream` must at least have (end of its last element).
    uint32_t MinStride(uint32_t stream) const { return stream < kStreams ? minStrides_[stream] : 0; }
    bool UsesStream(uint32_t stream) const { return stream < kStreams && (usedStreams_ >> stream & 1); }
    // Bit s set: stream s is used.
    uint32_t UsedStreams() const { return usedStreams_; }

private:
    static constexpr uint32_t kStreams = 16;

    VertexDeclaration(std::shared_ptr<DeviceCore> core, std::vector<VertexElement> elements);
    std::vector<VertexElement> elements_;
    // Both asked for at every draw, so found once.
    std::array<uint32_t, kStreams> minStrides_{};
    uint32_t usedStreams_ = 0;
};

} // namespace gfx
