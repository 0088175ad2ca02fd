#pragma once
// Writes mesh files (".KRM", exporter versions 2 to 4) field by field from an
// in-memory model, for tests, fuzz seeds, benchmarks and demo data. Every count
// can be overridden, so that damaged files can be written on purpose; Truncated
// and PatchInt32 make the rest of the damage.
#include "engine/core/math/krQuaternion.h"
#include "engine/core/math/krVertex.h"
#include "engine/video/krVertexElement.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace meshfile
{

struct Stream
{
    bool dynamic = false;
    int32_t stride = 12;
    // Written as it stands: its length need not be vertex count x stride.
    std::vector<uint8_t> data;
};

struct BufferSet
{
    std::vector<krVertexElement> elements;
    int32_t vertexCount = 0;
    std::vector<Stream> streams;
    std::vector<int32_t> indices;
    std::optional<int32_t> elementCount;
    std::optional<int32_t> streamCount;
    std::optional<int32_t> indexCount;
};

struct Slot
{
    std::string name;
    int32_t type = 1;
    std::string value;
    std::optional<int32_t> length;
};

struct Material
{
    std::string shader;
    std::vector<Slot> slots;
    std::optional<int32_t> slotCount;
};

// In the file's order of fields.
struct Group
{
    int32_t bufferSet = 0;
    int32_t material = 0;
    int32_t firstVertex = 0;
    int32_t vertexCount = 0;
    int32_t indexStart = 0;
    int32_t indexCount = 0;
};

struct Geometry
{
    krVertex centre;
    krVertex halfExtents;
    std::string name = "g";
    std::vector<Group> groups;
    std::optional<int32_t> groupCount;
};

struct SubMesh
{
    std::string name;
    krVertex position;
    krQuaternion rotation;
    krVertex third;
    std::string properties;
    int32_t geometry = 0;
};

struct Helper
{
    std::string name;
    krVertex first;
    krVertex second;
};

struct Light
{
    std::string name;
    int32_t type = 0;
    krVertex position;
    krQuaternion rotation;
    krVertex third;
    float colour1[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float colour2[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float params[4] = {};
    uint8_t flag = 0;
    int32_t values[2] = {};
};

struct Marker
{
    std::string name;
    uint8_t flag = 0;
    krVertex position;
    krQuaternion rotation;
    krVertex third;
    // Parameters 1 to 4; the file stores 3, 4, 1, 2.
    float params[4] = {};
};

struct MeshLayout
{
    int32_t kind = 3;
    int32_t version = 4;
    std::string properties;
    std::vector<BufferSet> bufferSets;
    std::vector<Material> materials;
    std::vector<Geometry> geometries;
    std::vector<SubMesh> subMeshes;
    std::vector<Helper> helpers;
    int32_t helperGroups = 0;
    // The light section (after its unread word) and the marker section are
    // written when set, even when empty.
    bool writeLights = true;
    bool writeMarkers = true;
    std::vector<Light> lights;
    std::vector<Marker> markers;
    std::optional<int32_t> bufferSetCount;
    std::optional<int32_t> materialCount;
    std::optional<int32_t> geometryCount;
    std::optional<int32_t> subMeshCount;
    std::optional<int32_t> helperCount;
    std::optional<int32_t> lightCount;
    std::optional<int32_t> markerCount;
};

std::vector<uint8_t> WriteMesh(const MeshLayout& layout);

// The first count bytes.
std::vector<uint8_t> Truncated(std::vector<uint8_t> bytes, size_t count);
// The int32 at offset replaced.
std::vector<uint8_t> PatchInt32(std::vector<uint8_t> bytes, size_t offset, int32_t value);

// Three-float positions, one stream.
BufferSet PositionSet(const std::vector<krVertex>& points, const std::vector<int32_t>& indices);

// One triangle of version 4: a set of three positions, material "Default.KRS"
// with texture "Body.tga" as "Tex0", one geometry, sub-mesh "Body" at (1, 2, 3),
// helper "Light_01", empty light and marker sections: 336 bytes.
MeshLayout ExampleMesh();

// A square grid of side x side vertices in the x-z plane, two triangles per
// cell, as one sub-mesh "Grid".
MeshLayout GridMesh(int32_t side);

// A closed box of the given half extents around the origin, as one sub-mesh
// "Box" drawn with the shader.
MeshLayout BoxMesh(const krVertex& half, const std::string& shader);

// A flat disc of that radius in the x-y plane around the origin, a fan of
// that many triangles (at least 3), drawn with the shader.
MeshLayout DiscMesh(float radius, int32_t segments, const std::string& shader);

// A closed box of the given half extents around the centre for a lit
// material: four corners to a face, each with the face's outward normal and
// texture coordinates 0 to 1 across it; its triangles turn clockwise seen from
// outside (the world material culls the other turn).
BufferSet LitBoxSet(const krVertex& half, const krVertex& centre = {});

// The box of BoxMesh drawn lit: LitBoxSet's vertices, and the texture as the
// material's "Tex0".
MeshLayout LitBoxMesh(const krVertex& half, const std::string& shader, const std::string& texture);

// A sphere of that radius around the origin for a lit material, rings of
// latitude from the top (+y) down, each cut into segments: every vertex with
// its outward normal and texture coordinates (u round the sphere, v down it);
// its triangles turn clockwise seen from outside.
BufferSet LitSphereSet(float radius, int32_t rings, int32_t segments);

// LitSphereSet's sphere as one sub-mesh "Sphere" drawn with the shader, with
// the texture as "Tex0" when one is given.
MeshLayout SphereMesh(float radius, const std::string& shader, const std::string& texture = {});

// A named box of a model made of pieces.
struct Piece
{
    std::string name;
    krVertex centre;
    krVertex halfExtents;
};

// One sub-mesh per piece, in order, each drawn as a box of its own size and
// place with the shader; lit boxes with the texture as "Tex0" when one is
// given.
MeshLayout PiecesMesh(const std::vector<Piece>& pieces, const std::string& shader,
                      const std::string& texture = {});

// The demo's breaking crate, 20 × 15 × 20 standing on the origin: its floor
// "RUIN_base" and the four walls "Board_north", "Board_south", "Board_east"
// and "Board_west" around it.
MeshLayout CrateBurstMesh(const std::string& shader, const std::string& texture = {});

// The demo's helicopter: a body "CHOPPER_body" and its tail boom
// "CHOPPER_tail", the main rotor "Heli blades [main]" above (lit: two crossed
// blades) and the tail rotor "Heli blades [back]" at the boom's end.
MeshLayout ChopperMesh(const std::string& shader, const std::string& texture = {});

} // namespace meshfile
