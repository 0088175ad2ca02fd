#pragma once
// The tables of a mesh file as the reader fills them and every mesh bound to
// the file shares them.
#include "engine/core/base/krString.h"
#include "engine/core/config/krPropertyTable.h"
#include "engine/core/math/krQuaternion.h"
#include "engine/core/math/krVertex.h"
#include "engine/video/shaders/krMeshTextureSlot.h"

#include <cstdint>
#include <memory>
#include <vector>

class krIndexBuffer;
class krShader;
class krVertexBuffer;
class krVertexFormat;

// Owns its blocks, one per level of detail.
struct krMeshMaterial
{
    krMeshMaterial() = default;
    krMeshMaterial(krMeshMaterial&&) = default;
    krMeshMaterial& operator=(krMeshMaterial&&) = default;
    ~krMeshMaterial();

    krString name;
    std::vector<krMeshTextureSlot> textures;
    std::vector<krShader*> blocks;
};

struct krMeshPrimitiveGroup
{
    int32_t bufferSet = 0;
    int32_t material = 0;
    int32_t indexStart = 0;
    int32_t indexCount = 0;
    int32_t firstVertex = 0;
    int32_t vertexCount = 0;
};

struct krMeshGeometry
{
    krVertex boundsCentre;
    krVertex boundsHalfExtents;
    std::vector<krMeshPrimitiveGroup> groups;
};

// What a sub-mesh takes over from its description: the name, the local
// transform, what other code reads (properties, the extra vector and words) and
// the box in mesh space.
struct krSubMeshFields
{
    krString name;
    krVertex position;
    krQuaternion rotation;
    krVertex extraVector;
    krPropertyTable properties;
    uint32_t extraWords[5] = {};
    krVertex boxCentre;
    krVertex boxHalfExtents;
};

struct krSubMeshDesc : krSubMeshFields
{
    int32_t geometry = 0;
};

// An attachment point; the name without its trailing digits and underscores.
struct krMeshHelper
{
    krString name;
    krVertex first;
    krVertex second;
};

struct krMeshLight
{
    krString name;
    int32_t type = 0;
    krVertex position;
    krQuaternion rotation;
    krVertex thirdVector;
    float colour1[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float colour2[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    uint32_t params[4] = {};
    uint8_t flag = 0;
    uint32_t values[2] = {};
};

struct krMeshMarker
{
    krString name;
    uint8_t flag = 0;
    krVertex position;
    krQuaternion rotation;
    krVertex thirdVector;
    // Parameter 3 holds 1 / the stored value when the flag is 1.
    float params[4] = {};
};

// The index buffer first, then the vertex buffers in stream order, then the
// format go with the set.
struct krMeshBufferSet
{
    krMeshBufferSet() = default;
    krMeshBufferSet(krMeshBufferSet&&) = default;
    krMeshBufferSet& operator=(krMeshBufferSet&&) = default;
    ~krMeshBufferSet();

    std::unique_ptr<krVertexFormat> format;
    std::vector<std::unique_ptr<krVertexBuffer>> vertexBuffers;
    std::unique_ptr<krIndexBuffer> indexBuffer;
    // What the file gave, for the checks of the groups that draw from the set.
    int32_t vertexCount = 0;
    int32_t indexCount = 0;
};
