#include "tools/level/LevelFixtures.h"

#include "tools/level/DemoLoop.h"

#include "engine/core/base/krClassId.h"
#include "engine/core/base/krString.h"
#include "game/level/krLevelRules.h"

#include <cmath>
#include <string>
#include <utility>

namespace levelfile
{
namespace
{

const int32_t kWorldObjectId = ComputeClassId("krWorldObject");
const int32_t kCollisionObjectId = ComputeClassId("krCollisionObject");
const int32_t kDestroyableObjectId = ComputeClassId("krDestroyableObject");

// A material binding's id: the one the shader's block gives the parameter's
// name, so that the binding reaches the shader's own parameter.
int32_t LevelParamId(const char16_t* name)
{
    return int32_t(krString(name).HashBytes());
}

krBox MakeBox(const krVertex& center, const krVertex& half)
{
    return krBox{center, half};
}

krMatrix34 Translation(float x, float y, float z)
{
    krMatrix34 m = krMatrix34::Identity;
    m.m[0][3] = x;
    m.m[1][3] = y;
    m.m[2][3] = z;
    return m;
}

krLevelNode WorldObject(int32_t mesh, const krMatrix34& transform, int32_t parent = -1)
{
    krLevelNode node;
    node.classId = kWorldObjectId;
    node.parent = parent;
    node.transform = transform;
    node.mesh = mesh;
    return node;
}

krLevelWorldMesh GroundMesh(float half)
{
    krLevelWorldMesh mesh;
    mesh.indexCount = 6;
    mesh.box = MakeBox({}, {half, 0.0f, half});
    mesh.vertices = {{-half, 0.0f, -half}, {half, 0.0f, -half}, {half, 0.0f, half}, {-half, 0.0f, half}};
    mesh.triangles = {{0, 2, 1}, {0, 3, 2}};
    return mesh;
}

// The eight corners of a box of the given half size standing on y 0, and its
// twelve outward triangles.
const std::vector<std::array<int32_t, 3>> kBoxTriangles = {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7},
                                                           {0, 1, 5}, {0, 5, 4}, {3, 7, 6}, {3, 6, 2},
                                                           {0, 4, 7}, {0, 7, 3}, {1, 2, 6}, {1, 6, 5}};

std::vector<krVertex> BoxCorners(const krVertex& half)
{
    std::vector<krVertex> corners;
    for (int32_t i = 0; i < 8; ++i)
    {
        const float x = (i == 1 || i == 2 || i == 5 || i == 6) ? half.x : -half.x;
        const float y = (i == 2 || i == 3 || i == 6 || i == 7) ? 2.0f * half.y : 0.0f;
        const float z = i >= 4 ? half.z : -half.z;
        corners.push_back({x, y, z});
    }
    return corners;
}

krLevelWorldMesh BuildingMesh(const krVertex& half)
{
    krLevelWorldMesh mesh;
    mesh.indexCount = 36;
    mesh.box = MakeBox({0.0f, half.y, 0.0f}, half);
    mesh.vertices = BoxCorners(half);
    mesh.triangles = kBoxTriangles;
    return mesh;
}

// World units one repeat of a level texture covers.
constexpr float kLevelTextureTile = 32.0f;

// Each triangle's own three corners with its outward normal and texture
// coordinates from the two axes across the face, the texture repeating every
// kLevelTextureTile units, drawn lit with the world material and one texture.
krLevelVertexPool TexturedPool(const std::vector<krVertex>& corners,
                               const std::vector<std::array<int32_t, 3>>& triangles)
{
    krLevelVertexPool pool;
    krLevelMaterial material;
    material.shader = krString(u"Shaders\\krDeferredWorld.KRS");
    material.textureBindings.push_back({LevelParamId(u"Tex0"), 0});
    pool.materials.push_back(material);
    // FLOAT3 position, FLOAT3 normal, FLOAT2 texture coordinate
    pool.elements = {{0, 0, 2, 0, 0, 0}, {0, 12, 2, 0, 3, 0}, {0, 24, 1, 0, 5, 0}};
    pool.stride = 32;
    for (const std::array<int32_t, 3>& triangle : triangles)
    {
        const krVertex& a = corners[size_t(triangle[0])];
        const krVertex& b = corners[size_t(triangle[1])];
        const krVertex& c = corners[size_t(triangle[2])];
        // (b - a) x (c - a) points out of the level's clockwise triangles.
        const float e1[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
        const float e2[3] = {c.x - a.x, c.y - a.y, c.z - a.z};
        float n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                      e1[0] * e2[1] - e1[1] * e2[0]};
        const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        for (float& axis : n)
            axis = length > 0.0f ? axis / length : 0.0f;
        for (const int32_t index : triangle)
        {
            const krVertex& corner = corners[size_t(index)];
            const float ax = std::fabs(n[0]), ay = std::fabs(n[1]), az = std::fabs(n[2]);
            const float u = ax >= ay && ax >= az ? corner.z : corner.x;
            const float v = ay >= ax && ay >= az ? corner.z : corner.y;
            const float fields[8] = {
                corner.x, corner.y, corner.z, n[0], n[1], n[2], u / kLevelTextureTile, v / kLevelTextureTile};
            const auto* bytes = reinterpret_cast<const uint8_t*>(fields);
            pool.vertices.insert(pool.vertices.end(), bytes, bytes + sizeof fields);
            pool.indices.push_back(uint16_t(pool.vertexCount++));
        }
    }
    pool.indexCount = int32_t(pool.indices.size());
    return pool;
}

krLevelVertexPool BuildingPool(const krVertex& half)
{
    return TexturedPool(BoxCorners(half), kBoxTriangles);
}

// An 8 x 8 texture with its whole chain in the file.
krLevelTexture InFileTexture(const char16_t* name)
{
    krLevelTexture texture;
    texture.name = krString(name);
    texture.inFile = 1;
    krLevelTextureDesc description;
    description.desc.Format = 0; // A8R8G8B8
    description.desc.Width = description.desc.AllocWidth = 8;
    description.desc.Height = description.desc.AllocHeight = 8;
    description.addressU = description.addressV = description.addressW = 1;
    texture.descs.push_back(description);
    FillTextureLevels(texture);
    return texture;
}

// The building's one placed object, drawing all of the pool.
krLevelMeshNode BuildingObject(const krLevelWorldMesh& mesh, int32_t list)
{
    krLevelMeshNode node;
    node.box = mesh.box;
    node.transform = krMatrix34::Identity;
    node.name = krString(u"Building");
    node.entries[size_t(list)].push_back({0, 0, 0, 0, 0, 36});
    return node;
}

// A box building of the half size drawn from a pool of its own; its mesh index.
int32_t AddBuildingMesh(krLevelData& level, const krVertex& half)
{
    const int32_t pool = int32_t(level.pools.size());
    level.pools.push_back(BuildingPool(half));
    level.meshes.push_back(BuildingMesh(half));
    krLevelWorldMesh& mesh = level.meshes.back();
    mesh.variants.resize(1);
    mesh.variants[0].levels.resize(1);
    krLevelMeshNode object = BuildingObject(mesh, 0);
    object.entries[0][0].pool = pool;
    // The shadow passes draw a node's second list: the same faces cast the
    // sun's cascaded shadows.
    object.entries[1] = object.entries[0];
    mesh.variants[0].levels[0].nodes.push_back(object);
    return int32_t(level.meshes.size() - 1);
}

// A node drawing a box of the half size from a pool of its own, the box's
// centre originHeight above the drawn origin.
krLevelMeshNode BoxPieceNode(krLevelData& level, const krVertex& half, float originHeight,
                             const char16_t* name)
{
    std::vector<krVertex> corners = BoxCorners(half);
    for (krVertex& corner : corners)
        corner.y += originHeight - half.y;
    krLevelMeshNode node;
    node.name = krString(name);
    node.transform = krMatrix34::Identity;
    node.box = MakeBox({0.0f, originHeight, 0.0f}, half);
    krLevelDrawEntry entry{0, 0, 0, 0, 0, 36};
    entry.pool = int32_t(level.pools.size());
    level.pools.push_back(TexturedPool(corners, kBoxTriangles));
    node.entries[0].push_back(entry);
    // The pieces cast the sun's shadows with the faces they are drawn with.
    node.entries[1] = node.entries[0];
    return node;
}

// A crate of the half size standing on y 0, with its destroyed look: a floor
// half a unit thick stays as its ruin and its two halves fly off as debris,
// each drawn as a box of its own size about its middle (where its body puts
// it). The whole crate and each piece are drawn from pools of their own; its
// mesh index.
int32_t AddCrateMesh(krLevelData& level, const krVertex& half)
{
    const int32_t index = AddBuildingMesh(level, half);
    const krVertex halfSide{0.5f * half.x, half.y, half.z, 0.0f};
    krLevelMeshNode base = BoxPieceNode(level, {half.x, 0.25f, half.z, 0.0f}, 0.25f, u"RUIN_Base");
    std::vector<krLevelMeshNode> halves;
    for (float side : {-0.5f, 0.5f})
    {
        krLevelMeshNode piece = BoxPieceNode(level, halfSide, 0.0f, side < 0.0f ? u"HalfLeft" : u"HalfRight");
        piece.transform = Translation(side * half.x, half.y, 0.0f);
        piece.box = MakeBox({side * half.x, half.y, 0.0f}, halfSide);
        piece.properties = {{krString(u"Mass"), krString(u"20")}};
        halves.push_back(piece);
    }
    krLevelDetailLevel& pieces = level.meshes[size_t(index)].variants.emplace_back().levels.emplace_back();
    pieces.nodes.push_back(base);
    pieces.nodes.insert(pieces.nodes.end(), halves.begin(), halves.end());
    return index;
}

// The ground square drawn from a pool of its own.
void DrawGround(krLevelData& level, int32_t groundMesh)
{
    const krLevelWorldMesh& mesh = level.meshes[size_t(groundMesh)];
    const krLevelVertexPool pool = TexturedPool(mesh.vertices, mesh.triangles);
    const int32_t poolIndex = int32_t(level.pools.size());
    level.pools.push_back(pool);

    krLevelMeshNode node;
    node.box = mesh.box;
    node.transform = krMatrix34::Identity;
    node.name = krString(u"Ground");
    node.entries[0].push_back({0, poolIndex, 0, 0, 0, pool.indexCount});
    krLevelWorldMesh& drawn = level.meshes[size_t(groundMesh)];
    drawn.variants.resize(1);
    drawn.variants[0].levels.resize(1);
    drawn.variants[0].levels[0].nodes.push_back(node);
}

// A level object of the class on the mesh, placed by the transform.
void Place(krLevelData& level, int32_t classId, int32_t mesh, const krMatrix34& place,
           krLevelProperties properties)
{
    krLevelNode node = WorldObject(mesh, place);
    node.classId = classId;
    node.properties = std::move(properties);
    level.nodes.push_back(node);
    level.matrices.push_back(place);
}

// Properties of a level object, from pairs of texts.
krLevelProperties Keys(std::initializer_list<std::pair<const char16_t*, const char16_t*>> pairs)
{
    krLevelProperties properties;
    for (const auto& [name, value] : pairs)
        properties.push_back({krString(name), krString(value)});
    return properties;
}

// A street lamp whose light hangs `reach` across and `height` up from its
// object's origin, shining down with a warm glow in "LampGlow".
krLevelProperties StreetLampKeys(const char16_t* reach, const char16_t* height)
{
    return Keys({{u"Plugin", u"StreetLight"},
                 {u"Container", u"LampGlow"},
                 {u"PosX", reach},
                 {u"PosY", height},
                 {u"SizeX", u"6"},
                 {u"SizeY", u"6"},
                 {u"ColorR", u"1"},
                 {u"ColorG", u"0.85"},
                 {u"ColorB", u"0.6"},
                 {u"ColorA", u"1"},
                 {u"LightMultiplier", u"2"},
                 {u"LightType", u"Spot"},
                 {u"ZNear", u"1"},
                 {u"ZFar", u"90"},
                 {u"InnerAngle", u"60"},
                 {u"OuterAngle", u"100"}});
}

// A traffic light's three lamps stacked on the road's face of its post, from
// the bottom: green (lamp 0, lit 600 steps), amber (lamp 1, 120 steps) and
// red (lamp 2, 600 steps), the order of the cycle.
krLevelProperties TrafficLightKeys()
{
    krLevelProperties keys = Keys({{u"Plugin", u"TrafficLight"}, {u"Container", u"LampGlow"}});
    const char16_t* const heights[3] = {u"30", u"34", u"38"};
    const char16_t* const colours[3][3] = {
        {u"0.2", u"1", u"0.3"}, {u"1", u"0.7", u"0.1"}, {u"1", u"0.1", u"0.1"}};
    for (size_t lamp = 0; lamp < 3; ++lamp)
    {
        const std::u16string number(1, char16_t(u'0' + lamp));
        const auto add = [&](const char16_t* head, const char16_t* tail, const char16_t* value) {
            keys.push_back({krString((head + number + tail).c_str()), krString(value)});
        };
        add(u"Pos", u"X", u"-1");
        add(u"Pos", u"Y", heights[lamp]);
        add(u"Size", u"X", u"4");
        add(u"Size", u"Y", u"4");
        add(u"Color", u"R", colours[lamp][0]);
        add(u"Color", u"G", colours[lamp][1]);
        add(u"Color", u"B", colours[lamp][2]);
        add(u"Color", u"A", u"1");
        add(u"ZFar", u"", u"25");
    }
    return keys;
}

// Lamp posts by the start line, off both sides of the grid's eight places
// (DemoStartLamps): a street lamp on each side level with the grid and, on the
// inside of the loop ahead of the front row, the traffic light facing it.
void AddStartLineLamps(krLevelData& level)
{
    const int32_t post = AddBuildingMesh(level, {0.75f, 21.0f, 0.75f});
    for (const DemoStartLamp& lamp : DemoStartLamps())
        Place(level, kWorldObjectId, post, Translation(lamp.place.x, 0.0f, lamp.place.z),
              lamp.traffic
                  ? TrafficLightKeys()
                  : StreetLampKeys(lamp.place.x < DemoLoopNode(kDemoGridSide).x ? u"15" : u"-15", u"40"));
}

krLevelCarNode CarNode(int32_t number, const krVertex& position, int32_t next)
{
    krLevelCarNode node;
    node.number = number;
    node.position = position;
    node.track = 1;
    node.enabled = 1;
    node.links = {next};
    return node;
}

// A ring of four track nodes around the origin.
std::vector<krLevelCarNode> Ring(float radius)
{
    return {CarNode(0, {-radius, 0.0f, -radius}, 1), CarNode(1, {radius, 0.0f, -radius}, 2),
            CarNode(2, {radius, 0.0f, radius}, 3), CarNode(3, {-radius, 0.0f, radius}, 0)};
}

krLevelMarker Marker(const char16_t* name, const krVertex& a, const krVertex& b)
{
    return {krString(name), a, b};
}

} // namespace

void FillTextureLevels(krLevelTexture& texture)
{
    texture.levels.clear();
    if (!krLevelTextureCarriesPixels(texture)) return;
    const krTextureDesc& desc = texture.descs[0].desc;
    for (int32_t level = 0; level < krLevelTextureLevelCount(desc); ++level)
    {
        std::vector<uint8_t> bytes(size_t(krLevelTextureLevelBytes(desc, level)));
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = uint8_t((i * 37 + size_t(level) * 11) & 0xFF);
        texture.levels.push_back(std::move(bytes));
    }
}

krLevelData MinimalLevel()
{
    return krLevelData{};
}

krLevelData GroundLevel(float half)
{
    krLevelData level;
    level.worldBox = MakeBox({}, {half, half, half});
    level.meshes.push_back(GroundMesh(half));
    level.nodes.push_back(WorldObject(0, krMatrix34::Identity));
    level.matrices.push_back(krMatrix34::Identity);
    return level;
}

// The demo without what only its run needs, for the levels built on it.
krLevelData DemoBaseLevel()
{
    const krVertex half{10.0f, 15.0f, 10.0f};
    // Far wider than the road loop: a car the race drivers run wide of a bend
    // at speed must find ground to come back on, as nothing puts back an
    // upright car that falls off the world.
    krLevelData level = GroundLevel(3000.0f);
    level.textures.push_back(InFileTexture(u"Building"));
    AddBuildingMesh(level, half);
    const krMatrix34 place = Translation(0.0f, 0.0f, 100.0f);
    level.nodes.push_back(WorldObject(1, place));
    level.matrices.push_back(place);
    level.aiNet = Ring(60.0f);
    level.trafficNet = Ring(80.0f);
    level.markers.push_back(Marker(u"START", {0.0f, 0.0f, -50.0f}, {0.0f, 0.0f, -40.0f}));
    // Decoration "A" circling a triangle in front of the building, and an
    // ambient sound heard within 30 units of the start.
    level.decoNet = {{{-30.0f, 5.0f, 40.0f}, 8.0f, {1}},
                     {{30.0f, 5.0f, 40.0f}, 12.0f, {2}},
                     {{0.0f, 5.0f, 70.0f}, 8.0f, {0}}};
    level.routes = {{0, {0, 1, 2}}};
    level.markers.push_back(Marker(u"SOUND_Demo", {0.0f, 2.0f, -50.0f}, {0.0f, 2.0f, -20.0f}));
    return level;
}

std::vector<krLevelCarNode> DemoTrafficRoad()
{
    // The junction J forks to A1 and B1, whose roads merge at M; M leads back
    // to J by N1 and N2.
    std::vector<krLevelCarNode> road = {
        CarNode(0, {1200.0f, 0.0f, -600.0f}, 1), CarNode(1, {1200.0f, 0.0f, -200.0f}, 2),
        CarNode(2, {1200.0f, 0.0f, 200.0f}, 5),  CarNode(3, {1400.0f, 0.0f, -200.0f}, 4),
        CarNode(4, {1400.0f, 0.0f, 200.0f}, 5),  CarNode(5, {1200.0f, 0.0f, 600.0f}, 6),
        CarNode(6, {1000.0f, 0.0f, 300.0f}, 7),  CarNode(7, {1000.0f, 0.0f, -300.0f}, 0)};
    road[0].links.push_back(3);
    return road;
}

krLevelData DemoLevel()
{
    krLevelData level = DemoBaseLevel();
    // The run draws the level lit: its one texture is the demo's stone.
    level.textures[0] = {krString(u"Textures\\Stone.KRT"), 0, {}, {}};
    DrawGround(level, 0);
    // Grass built by rays ("DebugFoliage") grows on the ground.
    level.nodes[0].properties = {{krString(u"FoliageEnabled"), krString(u"1")}};
    // The race's road loop round everything else.
    level.aiNet.clear();
    for (int32_t i = 0; i < kDemoLoopNodes; ++i)
        level.aiNet.push_back(CarNode(i, DemoLoopNode(i), (i + 1) % kDemoLoopNodes));
    level.trafficNet = DemoTrafficRoad();
    // An invisible wall along the side of the old traffic ring behind the
    // start.
    level.meshes.push_back(BuildingMesh({40.0f, 1.5f, 0.5f}));
    Place(level, kCollisionObjectId, int32_t(level.meshes.size() - 1), Translation(0.0f, 0.0f, -70.0f), {});
    // A slippery patch of 20 x 20 inside the loop, a little above the ground,
    // lit by a street lamp hanging over it: a spot light shining down and its
    // glow in the global effect's "LampGlow" particles.
    level.meshes.push_back(GroundMesh(10.0f));
    Place(level, kWorldObjectId, int32_t(level.meshes.size() - 1), Translation(60.0f, 0.05f, -60.0f),
          Keys({{u"SurfFriction0", u"0.5"}, {u"SurfFriction1", u"0.5"}}));
    krLevelProperties& patch = level.nodes.back().properties;
    const krLevelProperties lamp = StreetLampKeys(u"0", u"30");
    patch.insert(patch.end(), lamp.begin(), lamp.end());
    // A sign on the building's roof turning about its upright at a quarter
    // turn in four seconds.
    const int32_t sign = AddBuildingMesh(level, {6.0f, 3.0f, 0.5f});
    Place(level, kWorldObjectId, sign, Translation(0.0f, 31.0f, 100.0f),
          {{krString(u"Animated"), krString(u"1")}, {krString(u"R0"), krString(u"RotateY 4 90")}});
    // A crate a metre wide on the loop, in the course's first gate, which
    // every car drives through: a car breaks it, its explosion plays and its
    // value reaches the HUD.
    const int32_t crate = AddCrateMesh(level, {10.0f, 7.5f, 10.0f});
    const krVertex firstGate = DemoLoopNode(kDemoGridSide + 3);
    Place(level, kDestroyableObjectId, crate, Translation(firstGate.x, 0.0f, firstGate.z),
          {{krString(u"HP"), krString(u"50")},
           {krString(u"Cost"), krString(u"25")},
           {krString(u"ExplodeEffect"), krString(u"FX\\CrateExplode.XML")}});
    AddStartLineLamps(level);
    // A tram track of two joined pieces behind the building, two units up so
    // that the cars' boxes stand on the ground.
    level.markers.push_back(Marker(u"TRAM_WEST", {-300.0f, 2.0f, 200.0f}, {0.0f, 2.0f, 200.0f}));
    level.markers.push_back(Marker(u"TRAM_EAST", {0.0f, 2.0f, 200.0f}, {300.0f, 2.0f, 200.0f}));
    return level;
}

krLevelData AllSectionsLevel()
{
    krLevelData level = DemoBaseLevel();
    level.textures.push_back({krString(u"Textures\\Stone.KRT"), 0, {}, {}});
    krLevelTexture twoDescs = InFileTexture(u"Pair");
    twoDescs.descs.push_back(twoDescs.descs[0]);
    FillTextureLevels(twoDescs);
    level.textures.push_back(twoDescs);
    krLevelTexture cube = InFileTexture(u"Cube");
    cube.descs[0].desc.Kind = 1;
    FillTextureLevels(cube);
    level.textures.push_back(cube);

    level.constantPool = {1, 2, 3, 4};
    krLevelMaterial& material = level.pools[0].materials[0];
    material.textureBindings.push_back({LevelParamId(u"Tex1"), 1});
    material.dataBindings.push_back({LevelParamId(u"Tint"), 8, 1});
    level.pools[0].materials.push_back(material);

    krLevelWorldMesh& building = level.meshes[1];
    building.variants.resize(2);
    building.variants[1].levels.resize(2);
    krLevelMeshNode second = BuildingObject(building, 1);
    second.properties = {{krString(u"Lit"), krString(u"1")}};
    second.entries[0].push_back({0, 0, 1, 0, 6, 6});
    building.variants[1].levels[1].nodes.push_back(second);
    building.indexCount = 37; // the remainder is dropped

    krLevelNode child = WorldObject(1, Translation(0.0f, 30.0f, 100.0f), 1);
    child.properties = {{krString(u"Animated"), krString(u"1")}, {krString(u"R0"), krString(u"Rotate")}};
    child.classId = 12345;
    level.nodes.push_back(child);
    level.nodes.push_back(WorldObject(0, krMatrix34::Identity, 0));
    level.matrices.push_back(child.transform);

    krLevelFoliage foliage;
    foliage.width = 2;
    foliage.height = 2;
    foliage.heightMask = 0xFFFF;
    foliage.heightLevels = 0x10000;
    foliage.bitsInUse = 18;
    foliage.offset = {-100.0f, 0.0f, -100.0f};
    foliage.size = {200.0f, 10.0f, 200.0f};
    krLevelFoliageLayer layer;
    layer.mask = 0x30000;
    layer.shift = 16;
    layer.amounts = {0, 1, 2, 4};
    layer.seed = 7;
    layer.shader = krString(u"Shaders\\krFoliage.KRS");
    layer.texture = krString(u"Textures\\Grass.KRT");
    layer.objects.resize(2);
    layer.indices = {0, 1, 1};
    foliage.layers.push_back(layer);
    foliage.map = std::vector<uint8_t>(16, 0);
    foliage.map[2] = 0x01;
    level.foliage.push_back(foliage);

    level.roadGraph = {{0, {0.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}, {1}},
                       {0, {10.0f, 0.0f, 0.0f}, {20.0f, 0.0f, 0.0f}, {0, 2}},
                       {0, {20.0f, 0.0f, 0.0f}, {30.0f, 0.0f, 0.0f}, {1}}};
    level.markers.push_back(Marker(u"SOUND_Birds", {5.0f, 0.0f, 5.0f}, {5.0f, 0.0f, 15.0f}));
    level.markers.push_back(Marker(u"TRAM1", {0.0f, 0.0f, 0.0f}, {50.0f, 0.0f, 0.0f}));
    level.markers.push_back(Marker(u"TRAM2", {50.0f, 0.0f, 0.0f}, {100.0f, 0.0f, 0.0f}));
    level.markers.push_back(Marker(u"CAM1", {0.0f, 20.0f, 0.0f}, {0.0f, 0.0f, 0.0f}));
    level.decoNet.clear();
    for (int32_t i = 0; i < 4; ++i)
        level.decoNet.push_back({{float(i) * 10.0f, 0.0f, 0.0f}, 5.0f, {(i + 1) % 4}});
    level.routes = {{0, {0, 1, 2}}, {2, {3, 0}}};
    return level;
}

krLevelData CityLevel(int32_t nodeCount)
{
    krLevelData level = DemoBaseLevel();
    level.nodes.clear();
    level.matrices.clear();
    // Four objects share each spot, as repeated props do.
    for (int32_t i = 0; i < nodeCount; ++i)
    {
        const int32_t spot = i / 4;
        krLevelNode node =
            WorldObject(i % 2, Translation(float(spot % 100) * 30.0f, 0.0f, float(spot / 100) * 30.0f));
        node.properties = {{krString(u"Name"), krString(u"Prop")}};
        level.nodes.push_back(node);
    }
    return level;
}

krLevelData CityGridLevel(int32_t blocks, uint32_t seed)
{
    constexpr float kPitch = 200.0f;
    constexpr float kBlockHalf = 70.0f;
    constexpr float kStoreyHeights[] = {15.0f, 30.0f, 50.0f, 80.0f};
    constexpr float kMarkerOffset = 15.0f;
    const float first = -0.5f * float(blocks) * kPitch;
    krLevelData level = GroundLevel(-first + kPitch);
    level.textures.push_back(InFileTexture(u"Building"));
    std::vector<int32_t> kinds;
    for (const float height : kStoreyHeights)
        kinds.push_back(AddBuildingMesh(level, {kBlockHalf, height, kBlockHalf}));

    uint32_t state = seed;
    const auto nextKind = [&state, &kinds]
    {
        state = state * 1664525u + 1013904223u; // the same sequence on every compiler
        return kinds[(state >> 16) % kinds.size()];
    };
    for (int32_t i = 0; i < blocks; ++i)
        for (int32_t j = 0; j < blocks; ++j)
        {
            const krMatrix34 place =
                Translation(first + (float(i) + 0.5f) * kPitch, 0.0f, first + (float(j) + 0.5f) * kPitch);
            level.nodes.push_back(WorldObject(nextKind(), place));
            level.matrices.push_back(place);
        }

    // Street nodes every half pitch along the lines between the blocks, each
    // linked to its neighbours on the same street.
    const int32_t side = 2 * blocks + 1;
    const auto number = [side](int32_t i, int32_t j) { return i * side + j; };
    std::vector<int32_t> numbers(size_t(side * side), -1);
    std::vector<krLevelCarNode> streets;
    for (int32_t i = 0; i < side; ++i)
        for (int32_t j = 0; j < side; ++j)
            if (i % 2 == 0 || j % 2 == 0)
            {
                numbers[size_t(number(i, j))] = int32_t(streets.size());
                streets.push_back(
                    CarNode(int32_t(streets.size()),
                            {first + float(i) * 0.5f * kPitch, 0.0f, first + float(j) * 0.5f * kPitch}, 0));
                streets.back().links.clear();
            }
    for (int32_t i = 0; i < side; ++i)
        for (int32_t j = 0; j < side; ++j)
        {
            const int32_t from = numbers[size_t(number(i, j))];
            if (from < 0) continue;
            const std::pair<int32_t, int32_t> steps[] = {{i - 1, j}, {i + 1, j}, {i, j - 1}, {i, j + 1}};
            for (const auto& [a, b] : steps)
                if (a >= 0 && a < side && b >= 0 && b < side && numbers[size_t(number(a, b))] >= 0 &&
                    (a == i ? i % 2 == 0 : j % 2 == 0))
                    streets[size_t(from)].links.push_back(numbers[size_t(number(a, b))]);
        }
    level.trafficNet = streets;
    level.aiNet = streets;

    for (int32_t i = 0; i <= blocks; ++i)
        for (int32_t j = 0; j <= blocks; ++j)
        {
            const krVertex corner{first + float(i) * kPitch + kMarkerOffset, 0.0f,
                                  first + float(j) * kPitch + kMarkerOffset};
            const std::u16string name = u"VIS" + std::u16string(1, u'A' + char16_t(i % 26)) +
                                        std::u16string(1, u'A' + char16_t(j % 26));
            level.markers.push_back(Marker(name.c_str(), corner, corner));
        }
    level.markers.push_back(Marker(u"START", {first, 0.0f, first + 50.0f}, {first, 0.0f, first + 60.0f}));
    return level;
}

std::vector<krLevelCarNode> CityTrafficLanes(int32_t blocks)
{
    constexpr float kPitch = 200.0f;
    constexpr float kLaneOffset = 10.0f;
    constexpr int32_t kNodesPerBlock = 4;
    const float first = -0.5f * float(blocks) * kPitch;
    const int32_t laneNodes = blocks * kNodesPerBlock + 1;
    std::vector<krLevelCarNode> lanes;
    // Along x (across false) and along z, each street's way out and way back.
    for (const bool across : {false, true})
        for (int32_t line = 0; line <= blocks; ++line)
        {
            const int32_t out = int32_t(lanes.size());
            const int32_t back = out + laneNodes;
            for (const int32_t way : {1, -1})
                for (int32_t k = 0; k < laneNodes; ++k)
                {
                    const float along =
                        first + kPitch / float(kNodesPerBlock) * float(way > 0 ? k : laneNodes - 1 - k);
                    const float street = first + kPitch * float(line) + kLaneOffset * float(way);
                    const int32_t number = int32_t(lanes.size());
                    const bool last = k == laneNodes - 1;
                    lanes.push_back(CarNode(
                        number, across ? krVertex{street, 0.0f, along} : krVertex{along, 0.0f, street},
                        last ? (way > 0 ? back : out) : number + 1));
                    // A lane's end also turns back onto its own start: a
                    // junction, so the lanes are routes and not one ring.
                    if (last) lanes.back().links.push_back(way > 0 ? out : back);
                }
        }
    return lanes;
}

krLevelData NetLevel(NetShape shape)
{
    std::vector<krLevelCarNode> net;
    switch (shape)
    {
    case NetShape::Ring:
        for (int32_t i = 0; i < 16; ++i)
        {
            const float angle = float(i) * 6.2831853f / 16.0f;
            net.push_back(
                CarNode(i, {1000.0f * std::cos(angle), 0.0f, 1000.0f * std::sin(angle)}, (i + 1) % 16));
        }
        break;
    case NetShape::Grid:
        for (int32_t i = 0; i < 9; ++i)
        {
            net.push_back(CarNode(i, {float(i % 3) * 100.0f, 0.0f, float(i / 3) * 100.0f}, 0));
            net.back().links.clear();
            for (int32_t other : {i - 3, i + 3, i % 3 > 0 ? i - 1 : -1, i % 3 < 2 ? i + 1 : -1})
                if (other >= 0 && other < 9) net.back().links.push_back(other);
        }
        break;
    case NetShape::Star:
        net.push_back(CarNode(0, {}, 1));
        net[0].links.clear();
        for (int32_t i = 1; i <= 8; ++i)
        {
            const float angle = float(i) * 6.2831853f / 8.0f;
            net.push_back(CarNode(i, {50.0f * std::cos(angle), 0.0f, 50.0f * std::sin(angle)}, 0));
            net[0].links.push_back(i);
        }
        break;
    }
    krLevelData level = GroundLevel();
    level.aiNet = net;
    level.trafficNet = net;
    return level;
}

} // namespace levelfile
