/*
 * Validates a list of vertex elements that ends with an end marker and builds a declaration from
 * it. As the declaration is built, it works out, for each stream, the smallest vertex stride that
 * holds every element, and a bit mask of the streams it uses. GetDeclaration writes the elements
 * back out with the end marker appended.
 */
#include "platform/gfx/VertexDeclaration.h"

#include <algorithm>

namespace gfx
{

uint32_t DeclTypeSize(uint8_t type)
{
    static const uint8_t sizes[] = {4, 8, 12, 16, 4, 4, 4, 8, 4, 4, 8, 4, 8, 4, 4, 4, 8};
    // Types past the table's end, Unused among them, give 0, which Create treats as invalid.
    return type < std::size(sizes) ? sizes[type] : 0;
}

VertexDeclaration::VertexDeclaration(std::shared_ptr<DeviceCore> core, std::vector<VertexElement> elements)
    : DeviceChild(std::move(core)), elements_(std::move(elements))
{
    for (const VertexElement& e : elements_)
    {
        if (e.stream >= kStreams) continue; // refused by Create
        // The stride is the furthest element end, so an element at offset 12 whose type takes 8
        // bytes makes it at least 20.
        minStrides_[e.stream] = std::max(minStrides_[e.stream], uint32_t(e.offset) + DeclTypeSize(e.type));
        usedStreams_ |= 1u << e.stream;
    }
}

Result VertexDeclaration::Create(std::shared_ptr<DeviceCore> core, const VertexElement* elements,
                                 Ref<VertexDeclaration>& out)
{
    // Cleared first so that every failure leaves `out` empty.
    out.Reset();
    if (!elements) return Result::InvalidCall;
    std::vector<VertexElement> list;
    for (uint32_t i = 0;; ++i)
    {
        // The marker counts toward the limit, so at most 63 real elements are read, with the
        // marker at index 63.
        if (i == kMaxDeclElements) return Result::InvalidCall;
        const VertexElement& e = elements[i];
        // Only the stream and type identify the marker; its other fields are ignored.
        if (e.stream == kDeclEnd.stream && e.type == kDeclEnd.type) break;
        bool valid = e.stream < 16 && DeclTypeSize(e.type) != 0 && e.method <= 6 &&
                     e.usage <= uint8_t(DeclUsage::Sample);
        // The stream plays no part here, so the same usage and index on two streams is refused
        // too.
        bool duplicate = std::any_of(list.begin(), list.end(),
                                     [&e](const VertexElement& o)
                                     { return o.usage == e.usage && o.usageIndex == e.usageIndex; });
        if (!valid || duplicate) return Result::InvalidCall;
        list.push_back(e);
    }
    out = Ref<VertexDeclaration>::Adopt(new VertexDeclaration(std::move(core), std::move(list)));
    return Result::Ok;
}

Result VertexDeclaration::GetDeclaration(VertexElement* out, uint32_t* count) const
{
    if (!count) return Result::InvalidCall;
    *count = uint32_t(elements_.size() + 1);
    if (out)
    {
        std::copy(elements_.begin(), elements_.end(), out);
        out[elements_.size()] = kDeclEnd;
    }
    return Result::Ok;
}

} // namespace gfx
