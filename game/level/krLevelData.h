#pragma once
// A level file as plain data, every section in file order, checked by the reader
// before anything is made of it: each index names an entry of its table, each
// raw block holds exactly the bytes its owner declares, so the world build
// walks it without tests of its own.
#include "engine/core/base/krString.h"
#include "engine/core/math/krBox.h"
#include "engine/core/math/krMatrix.h"
#include "engine/video/krTextureDesc.h"
#include "engine/video/krVertexElement.h"

#include <array>
#include <cstdint>
#include <vector>

struct krLevelProperty
{
    krString name;
    krString value;
};
using krLevelProperties = std::vector<krLevelProperty>;

// A texture made from a description, with the sampler and detail values that
// go with it.
struct krLevelTextureDesc
{
    krTextureDesc desc;
    int8_t addressU = 0;
    int8_t addressV = 0;
    int8_t addressW = 0;
    float lod = 0.0f;
};

struct krLevelTexture
{
    krString name;
    // Raw flag byte: 0 loads the texture by name.
    uint8_t inFile = 0;
    std::vector<krLevelTextureDesc> descs;
    // The pixel bytes of each level, only for a texture that carries them
    // (krLevelTextureCarriesPixels).
    std::vector<std::vector<uint8_t>> levels;
};

struct krLevelTextureBinding
{
    int32_t paramId = 0;
    int32_t texture = 0;
};

struct krLevelDataBinding
{
    int32_t paramId = 0;
    int32_t byteSize = 0;
    int32_t poolIndex = 0; // word index into the constant pool
};

// One sub-mesh of a vertex pool: its shader (the name as stored, blanks and
// all) and what the shader is bound to.
struct krLevelMaterial
{
    krString shader;
    std::vector<krLevelTextureBinding> textureBindings;
    std::vector<krLevelDataBinding> dataBindings;
};

// A render mesh: the buffers every instance of its materials draws from.
struct krLevelVertexPool
{
    uint8_t reserved = 0;
    std::vector<krLevelMaterial> materials;
    std::vector<krVertexElement> elements;
    int32_t stride = 0;
    int32_t vertexCount = 0;
    int32_t indexCount = 0;
    std::vector<uint8_t> vertices; // stride x vertexCount bytes
    std::vector<uint16_t> indices; // indexCount entries
};

// An instance: a range of a vertex pool drawn with one of its materials.
struct krLevelDrawEntry
{
    // Its place among all entries of its material, in file order.
    int32_t position = 0;
    int32_t pool = 0;
    int32_t material = 0;
    int32_t vertexOffset = 0;
    int32_t firstIndex = 0;
    int32_t indexCount = 0;
};

// A placed object of a detail level.
struct krLevelMeshNode
{
    krBox box;
    krMatrix34 transform;
    krString name;
    krLevelProperties properties;
    std::array<std::vector<krLevelDrawEntry>, 2> entries;
};

struct krLevelDetailLevel
{
    std::vector<krLevelMeshNode> nodes;
};

struct krLevelVariant
{
    std::vector<krLevelDetailLevel> levels;
};

// A region: static collision and the instancing nest below it.
struct krLevelWorldMesh
{
    // As declared; the triangles are indexCount / 3.
    int32_t indexCount = 0;
    krBox box;
    std::vector<krLevelVariant> variants;
    std::vector<krVertex> vertices;
    std::vector<std::array<int32_t, 3>> triangles;
};

// A level object.
struct krLevelNode
{
    krLevelProperties properties;
    int32_t classId = 0;
    int32_t parent = -1; // -1 or an earlier node
    krMatrix34 transform;
    // The node's entry in krLevelData::matrices.
    int32_t matrixIndex = 0;
    int32_t mesh = 0; // its region
};

struct krLevelFoliageObject
{
    float scale[3] = {};
    float spare = 0.0f;
    float textureOffset[2] = {};
    float textureScale[2] = {};
};

struct krLevelFoliageLayer
{
    int32_t kind = 0; // 0: billboards, the only kind
    uint32_t mask = 0;
    int32_t shift = 0;
    std::vector<int32_t> amounts;
    int32_t seed = 0;
    krString shader;
    krString texture;
    std::vector<krLevelFoliageObject> objects;
    std::vector<int16_t> indices; // into objects
};

struct krLevelFoliage
{
    int32_t width = 0;
    int32_t height = 0;
    int32_t byteCount = 4;
    uint32_t heightMask = 0;
    int32_t heightLevels = 0;
    int32_t bitsInUse = 0;
    krVertex offset;
    krVertex size;
    std::vector<krLevelFoliageLayer> layers;
    std::vector<uint8_t> map; // width x height cell words
};

struct krLevelRoadNode
{
    int32_t reserved = 0;
    krVertex first;
    krVertex second;
    std::vector<int32_t> links;
};

struct krLevelCarNode
{
    int32_t number = 0;
    krVertex position;
    float reserved = 0.0f;
    // Raw flag bytes: non-zero is set.
    int8_t track = 0;
    int8_t enabled = 0;
    std::vector<int32_t> links;
    int32_t value = 0;
};

struct krLevelMarker
{
    krString name;
    krVertex a;
    krVertex b;
};

struct krLevelDecoNode
{
    krVertex position;
    float speed = 0.0f;
    std::vector<int32_t> links;
};

struct krLevelRoute
{
    int32_t letter = 0;
    std::vector<int32_t> nodes; // decoration-net nodes, as stored
};

struct krLevelData
{
    krBox worldBox;
    std::vector<krLevelTexture> textures;
    std::vector<uint32_t> constantPool;
    std::vector<krLevelVertexPool> pools;
    std::vector<krLevelWorldMesh> meshes;
    std::vector<krLevelNode> nodes;
    // The node transforms, each distinct one once, in the order nodes first use them.
    std::vector<krMatrix34> matrices;
    std::vector<krLevelFoliage> foliage;
    std::vector<krLevelRoadNode> roadGraph;
    std::vector<krLevelCarNode> aiNet;
    std::vector<krLevelCarNode> trafficNet;
    std::vector<krLevelMarker> markers;
    std::vector<krLevelDecoNode> decoNet;
    std::vector<krLevelRoute> routes;
};
