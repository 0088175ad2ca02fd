/*
 * Declaration records build the device vertex declaration from engine elements and compare element
 * lists, so equal lists can share one record. Formats hold a counted reference on a record. The
 * last format to go deletes the record, which then leaves the device's list.
 */
#include "engine/video/d3d9/D3D9VertexFormat.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/video/d3d9/D3D9Video.h"

D3D9VertexDeclaration::D3D9VertexDeclaration(D3D9Video* video, const std::vector<krVertexElement>& elements)
    : Video(video), Elements(elements)
{
    // With no video or no device, the record is kept without a declaration.
    gfx::Device* device = video ? video->GetDevice() : nullptr;
    const std::vector<gfx::VertexElement> array = BuildElementArray();
    if (device && gfx::Succeeded(device->CreateVertexDeclaration(array.data(), Declaration)))
        krConsoleHub::PrintfLevel3("D3D9Video: VertexFormat created");
    else
        krConsoleHub::PrintfLevel3("D3D9Video: Failed creating vertexformat");
}

D3D9VertexDeclaration::~D3D9VertexDeclaration()
{
    if (Video) Video->UnregisterVertexFormat(this);
}

bool D3D9VertexDeclaration::Matches(const std::vector<krVertexElement>& elements) const
{
    // Order counts: the same elements in another order do not match.
    if (elements.size() != Elements.size()) return false;
    for (size_t i = 0; i < elements.size(); ++i)
    {
        const krVertexElement& a = elements[i];
        const krVertexElement& b = Elements[i];
        if (a.stream != b.stream || a.offset != b.offset || a.type != b.type || a.method != b.method ||
            a.usage != b.usage || a.usageIndex != b.usageIndex)
            return false;
    }
    return true;
}

std::vector<gfx::VertexElement> D3D9VertexDeclaration::BuildElementArray() const
{
    std::vector<gfx::VertexElement> array;
    // One more slot for the end marker.
    array.reserve(Elements.size() + 1);
    for (const krVertexElement& e : Elements)
        array.push_back({e.stream, e.offset, e.type, e.method, e.usage, e.usageIndex});
    // The device reads elements up to this marker.
    array.push_back(gfx::kDeclEnd);
    return array;
}

D3D9VertexFormat::D3D9VertexFormat(D3D9VertexDeclaration* declaration) : Declaration(declaration)
{
    // Each format counts once on the record it shares.
    ++Declaration->RefCount;
}

D3D9VertexFormat::~D3D9VertexFormat()
{
    // The last format deletes the record, whose destructor leaves the device's list.
    if (--Declaration->RefCount == 0) delete Declaration;
}
