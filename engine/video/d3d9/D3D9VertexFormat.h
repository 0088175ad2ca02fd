#pragma once
// Vertex formats: formats with equal element lists share one declaration record,
// which the device keeps in its list while a format refers to it.
#include "engine/video/krVertexElement.h"
#include "engine/video/krVideoBuffers.h"
#include "platform/gfx/VertexDeclaration.h"

#include <vector>

class D3D9Video;

class D3D9VertexDeclaration
{
public:
    // Builds the device declaration; a refused one leaves the record without it.
    D3D9VertexDeclaration(D3D9Video* video, const std::vector<krVertexElement>& elements);
    D3D9VertexDeclaration(const D3D9VertexDeclaration&) = delete;
    D3D9VertexDeclaration& operator=(const D3D9VertexDeclaration&) = delete;
    // Leaves the device's list.
    ~D3D9VertexDeclaration();

    // Same count and, element by element, the same fields.
    bool Matches(const std::vector<krVertexElement>& elements) const;
    // The elements and the end marker, as the graphics layer takes them.
    std::vector<gfx::VertexElement> BuildElementArray() const;

    int32_t RefCount = 0;
    D3D9Video* Video;
    gfx::Ref<gfx::VertexDeclaration> Declaration;
    std::vector<krVertexElement> Elements;
};

class D3D9VertexFormat : public krVertexFormat
{
public:
    // Takes one reference on the record.
    explicit D3D9VertexFormat(D3D9VertexDeclaration* declaration);
    // The last format of a record ends it.
    ~D3D9VertexFormat() override;

    D3D9VertexDeclaration* Declaration;
};
