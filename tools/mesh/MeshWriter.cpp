/*
 * Builds in-memory mesh models and turns them into mesh-file bytes. WriteMesh writes the header,
 * then each section as a count word followed by its entries, in a fixed order, using one writer
 * per entry type. Overridden counts change only the count words; every list entry is still
 * written. The shape builders fill layouts through PositionSet or the 32-byte lit vertex layout of
 * LitSet and AppendLitVertex, and keep each group's vertex and index counts equal to the buffer
 * set they point at. Truncated and PatchInt32 then damage finished bytes.
 */
#include "tools/mesh/MeshWriter.h"

#include "engine/core/io/krMemoryStream.h"
#include "tools/mesh/Kr2FieldWriter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace meshfile
{

namespace
{

using kr2::WriteName;
using kr2::WritePoint;
using kr2::WriteQuaternion;

// The override when one is set, else the list's real size. An override of 5 on a two-entry list
// writes 5 but still only two entries.
template <class T> int32_t CountOf(const std::optional<int32_t>& given, const std::vector<T>& list)
{
    return given.value_or(int32_t(list.size()));
}

// A lit set's vertex: position, normal and texture coordinates, 32 bytes.
BufferSet LitSet()
{
    // Strides and offsets here must match AppendLitVertex's eight floats: position at byte 0,
    // normal at 12, texture coordinates at 24, 32 bytes in all.
    BufferSet set;
    set.elements = {{0, 0, 2, 0, 0, 0},   // three floats, the position
                    {0, 12, 2, 0, 3, 0},  // three floats, the normal
                    {0, 24, 1, 0, 5, 0}}; // two floats, the texture coordinates
    set.streams.push_back({false, 32, {}});
    return set;
}

void AppendLitVertex(BufferSet& set, const float (&fields)[8])
{
    // Copies the floats' in-memory bytes. Bumping vertexCount alongside keeps the stream length at
    // vertexCount × 32.
    const auto* bytes = reinterpret_cast<const uint8_t*>(fields);
    set.streams[0].data.insert(set.streams[0].data.end(), bytes, bytes + sizeof fields);
    ++set.vertexCount;
}

void WriteFloats(krWriteStream& out, const float* values, int count)
{
    for (int i = 0; i < count; ++i)
        out.WriteFloat(values[i]);
}

void WriteBufferSet(krWriteStream& out, const BufferSet& set)
{
    // The element bytes are the structs' raw memory, one sizeof(krVertexElement) each. The count
    // word may be overridden, but the byte run always covers the real list.
    out.WriteInt32(CountOf(set.elementCount, set.elements));
    out.Write(set.elements.data(), int32_t(set.elements.size() * sizeof(krVertexElement)));
    out.WriteInt32(set.vertexCount);
    out.WriteInt32(CountOf(set.streamCount, set.streams));
    for (const Stream& stream : set.streams)
    {
        out.WriteInt8(stream.dynamic ? 1 : 0);
        out.WriteInt32(stream.stride);
        // The data is written with no length word of its own, so a reader gets its size only from
        // vertexCount and stride.
        out.Write(stream.data.data(), int32_t(stream.data.size()));
    }
    out.WriteInt32(CountOf(set.indexCount, set.indices));
    for (int32_t index : set.indices)
        out.WriteInt32(index);
}

void WriteMaterial(krWriteStream& out, const Material& material)
{
    WriteName(out, material.shader);
    out.WriteInt32(CountOf(material.slotCount, material.slots));
    for (const Slot& slot : material.slots)
    {
        WriteName(out, slot.name);
        out.WriteInt32(slot.type);
        // The length word can be overridden, but all of the value's bytes are still written after
        // it.
        out.WriteInt32(slot.length.value_or(int32_t(slot.value.size())));
        out.Write(slot.value.data(), int32_t(slot.value.size()));
    }
}

void WriteGeometry(krWriteStream& out, const Geometry& geometry, int32_t version)
{
    // Older versions leave fields out: version 2 writes neither the bounds nor the name, and
    // version 3 writes the name only.
    if (version >= 4)
    {
        WritePoint(out, geometry.centre);
        WritePoint(out, geometry.halfExtents);
    }
    if (version >= 3) WriteName(out, geometry.name);
    out.WriteInt32(CountOf(geometry.groupCount, geometry.groups));
    for (const Group& group : geometry.groups)
        for (int32_t field : {group.bufferSet, group.material, group.firstVertex, group.vertexCount,
                              group.indexStart, group.indexCount})
            out.WriteInt32(field);
}

void WriteSubMesh(krWriteStream& out, const SubMesh& sub)
{
    WriteName(out, sub.name);
    WritePoint(out, sub.position);
    WriteQuaternion(out, sub.rotation);
    WritePoint(out, sub.third);
    // Two fixed zero words surround the properties and geometry index; they take no value from the
    // SubMesh.
    out.WriteInt32(0);
    WriteName(out, sub.properties);
    out.WriteInt32(sub.geometry);
    out.WriteInt32(0);
}

void WriteLight(krWriteStream& out, const Light& light)
{
    WriteName(out, light.name);
    out.WriteInt32(light.type);
    WritePoint(out, light.position);
    WriteQuaternion(out, light.rotation);
    WritePoint(out, light.third);
    WriteFloats(out, light.colour1, 4);
    WriteFloats(out, light.colour2, 4);
    WriteFloats(out, light.params, 4);
    out.WriteInt8(light.flag);
    out.WriteInt32(light.values[0]);
    out.WriteInt32(light.values[1]);
}

void WriteMarker(krWriteStream& out, const Marker& marker)
{
    WriteName(out, marker.name);
    out.WriteInt8(marker.flag);
    WritePoint(out, marker.position);
    WriteQuaternion(out, marker.rotation);
    WritePoint(out, marker.third);
    // This index order stores parameters 3, 4, 1, 2 as the file needs, while params stays in
    // natural order.
    for (int i : {2, 3, 0, 1})
        out.WriteFloat(marker.params[i]);
}

template <class T, class Write>
void WriteSection(krWriteStream& out, const std::optional<int32_t>& count, const std::vector<T>& list,
                  Write write)
{
    // The count word comes from CountOf, so it can disagree with the number of entries that
    // follow.
    out.WriteInt32(CountOf(count, list));
    for (const T& entry : list)
        write(out, entry);
}

} // namespace

std::vector<uint8_t> WriteMesh(const MeshLayout& layout)
{
    krMemoryWriteStream out;
    // The format word is always 0 here, and a zero word follows the header before the properties
    // string.
    kr2::WriteHeader(out, 0, layout.kind, layout.version);
    out.WriteInt32(0);
    WriteName(out, layout.properties);
    WriteSection(out, layout.bufferSetCount, layout.bufferSets, WriteBufferSet);
    WriteSection(out, layout.materialCount, layout.materials, WriteMaterial);
    // The lambda passes the layout's version down so each geometry writes only the fields that
    // version has.
    WriteSection(out, layout.geometryCount, layout.geometries,
                 [&](krWriteStream& o, const Geometry& g) { WriteGeometry(o, g, layout.version); });
    WriteSection(out, layout.subMeshCount, layout.subMeshes, WriteSubMesh);
    WriteSection(out, layout.helperCount, layout.helpers,
                 [](krWriteStream& o, const Helper& h)
                 {
                     WriteName(o, h.name);
                     WritePoint(o, h.first);
                     WritePoint(o, h.second);
                 });
    out.WriteInt32(layout.helperGroups);
    if (layout.writeLights)
    {
        // The light list is always preceded by this zero word, and both are left out together when
        // writeLights is false.
        out.WriteInt32(0);
        WriteSection(out, layout.lightCount, layout.lights, WriteLight);
    }
    if (layout.writeMarkers) WriteSection(out, layout.markerCount, layout.markers, WriteMarker);
    // Copies the memory stream's bytes out into the returned vector.
    return {out.GetBytes().begin(), out.GetBytes().end()};
}

std::vector<uint8_t> Truncated(std::vector<uint8_t> bytes, size_t count)
{
    // A count at or past the size returns the bytes unchanged.
    if (count < bytes.size()) bytes.resize(count);
    return bytes;
}

std::vector<uint8_t> PatchInt32(std::vector<uint8_t> bytes, size_t offset, int32_t value)
{
    // Writes only when all four bytes fit. On 336 bytes, offset 332 is patched and 333 is ignored.
    // The value's bytes go in host order.
    if (offset + 4 <= bytes.size()) std::memcpy(bytes.data() + offset, &value, 4);
    return bytes;
}

BufferSet PositionSet(const std::vector<krVertex>& points, const std::vector<int32_t>& indices)
{
    BufferSet set;
    set.elements.push_back({0, 0, 2, 0, 0, 0}); // three floats, the position
    set.vertexCount = int32_t(points.size());
    Stream stream;
    // Twelve bytes per point, which matches Stream's default stride of 12.
    stream.data.resize(points.size() * 12);
    for (size_t i = 0; i < points.size(); ++i)
    {
        const float xyz[3] = {points[i].x, points[i].y, points[i].z};
        std::memcpy(stream.data.data() + i * 12, xyz, 12);
    }
    set.streams.push_back(std::move(stream));
    set.indices = indices;
    return set;
}

MeshLayout ExampleMesh()
{
    MeshLayout layout;
    // The group below draws all three vertices and all three indices of buffer set 0 with material
    // 0.
    layout.bufferSets.push_back(PositionSet({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2}));
    layout.materials.push_back({"Default.KRS", {{"Tex0", 1, "Body.tga", {}}}, {}});
    Geometry geometry;
    geometry.centre = {0.5f, 0.0f, 0.5f};
    geometry.halfExtents = {0.5f, 0.0f, 0.5f};
    geometry.groups.push_back({0, 0, 0, 3, 0, 3});
    layout.geometries.push_back(geometry);
    SubMesh body;
    body.name = "Body";
    body.position = {1.0f, 2.0f, 3.0f};
    layout.subMeshes.push_back(body);
    layout.helpers.push_back({"Light_01", {}, {}});
    return layout;
}

MeshLayout GridMesh(int32_t side)
{
    std::vector<krVertex> points;
    std::vector<int32_t> indices;
    points.reserve(size_t(side) * size_t(side));
    for (int32_t z = 0; z < side; ++z)
        for (int32_t x = 0; x < side; ++x)
            points.push_back({float(x), 0.0f, float(z)});
    for (int32_t z = 0; z + 1 < side; ++z)
        for (int32_t x = 0; x + 1 < side; ++x)
        {
            // The cell's corner at (x, z). With side 3, cell (1, 1) has a = 4, giving indices 4,
            // 7, 5 and 5, 7, 8.
            const int32_t a = z * side + x;
            for (int32_t index : {a, a + side, a + 1, a + 1, a + side, a + side + 1})
                indices.push_back(index);
        }
    MeshLayout layout;
    layout.bufferSets.push_back(PositionSet(points, indices));
    layout.materials.push_back({"Default.KRS", {}, {}});
    Geometry geometry;
    // The grid spans 0 to side − 1 on x and z. Side 3 gives half 1 and centre (1, 0, 1); side 1
    // gives one point, no indices and a zero box.
    const float half = float(side - 1) * 0.5f;
    geometry.centre = {half, 0.0f, half};
    geometry.halfExtents = {half, 0.0f, half};
    geometry.groups.push_back({0, 0, 0, int32_t(points.size()), 0, int32_t(indices.size())});
    layout.geometries.push_back(geometry);
    SubMesh grid;
    grid.name = "Grid";
    layout.subMeshes.push_back(grid);
    return layout;
}

MeshLayout BoxMesh(const krVertex& half, const std::string& shader)
{
    std::vector<krVertex> corners;
    // Each bit of i picks a sign. For example, i = 5 is (+x, −y, +z).
    for (int32_t i = 0; i < 8; ++i)
        corners.push_back(
            {(i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z});
    // Two triangles per face, clockwise seen from outside; corners numbered by
    // their bits (x 1, y 2, z 4).
    const std::vector<int32_t> indices = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                                          2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
    MeshLayout layout;
    layout.bufferSets.push_back(PositionSet(corners, indices));
    layout.materials.push_back({shader, {}, {}});
    Geometry geometry;
    geometry.halfExtents = half;
    // Eight corners and 36 indices. The centre is left at its default, since the box sits on the
    // origin.
    geometry.groups.push_back({0, 0, 0, 8, 0, int32_t(indices.size())});
    layout.geometries.push_back(geometry);
    SubMesh box;
    box.name = "Box";
    layout.subMeshes.push_back(box);
    return layout;
}

MeshLayout DiscMesh(float radius, int32_t segments, const std::string& shader)
{
    // Fewer than three segments is raised to three.
    segments = std::max(segments, 3);
    std::vector<krVertex> points{{0, 0, 0}};
    std::vector<int32_t> indices;
    for (int32_t i = 0; i < segments; ++i)
    {
        const float angle = 6.2831853f * float(i) / float(segments);
        points.push_back({radius * std::cos(angle), radius * std::sin(angle), 0});
        // Index 0 is the centre. The last triangle wraps round to point 1: with 16 segments it is
        // 0, 16, 1, giving 17 points and 48 indices.
        indices.insert(indices.end(), {0, 1 + i, 1 + (i + 1) % segments});
    }
    MeshLayout layout;
    layout.bufferSets.push_back(PositionSet(points, indices));
    layout.materials.push_back({shader, {}, {}});
    Geometry geometry;
    geometry.halfExtents = {radius, radius, 0};
    geometry.groups.push_back({0, 0, 0, int32_t(points.size()), 0, int32_t(indices.size())});
    layout.geometries.push_back(geometry);
    SubMesh disc;
    disc.name = "Disc";
    layout.subMeshes.push_back(disc);
    return layout;
}

BufferSet LitBoxSet(const krVertex& half, const krVertex& centre)
{
    BufferSet set = LitSet();
    const float size[3] = {half.x, half.y, half.z};
    const float middle[3] = {centre.x, centre.y, centre.z};
    for (int32_t axis = 0; axis < 3; ++axis)
        for (const float side : {-1.0f, 1.0f})
        {
            // The face's two other axes, turned so that u x v points outwards
            // on either side.
            const int32_t u = (axis + (side > 0.0f ? 1 : 2)) % 3;
            // For x (axis 0), the +x face uses u = y and v = z, while the −x face swaps them to u
            // = z and v = y. This keeps u × v pointing outwards on both faces.
            const int32_t v = (axis + (side > 0.0f ? 2 : 1)) % 3;
            // The face's first vertex number. Four vertices are added per face, so the six faces
            // give 24 vertices and 36 indices.
            const int32_t first = set.vertexCount;
            for (const auto& [a, b] : {std::pair{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}})
            {
                float fields[8] = {};
                fields[axis] = middle[axis] + side * size[axis];
                fields[u] = middle[u] + a * size[u];
                fields[v] = middle[v] + b * size[v];
                // The normal is a unit vector along the face's axis with the face's sign.
                fields[3 + axis] = side;
                // Maps a and b from −1..1 to 0..1, with v flipped: corner (−1, −1) gets texture
                // coordinates (0, 1).
                fields[6] = 0.5f * (a + 1.0f);
                fields[7] = 0.5f * (1.0f - b);
                AppendLitVertex(set, fields);
            }
            // (1 - 0) x (2 - 0) points along u x v, outwards: in the
            // left-handed world that turn is clockwise seen from outside.
            for (const int32_t corner : {0, 1, 2, 0, 2, 3})
                set.indices.push_back(first + corner);
        }
    return set;
}

MeshLayout LitBoxMesh(const krVertex& half, const std::string& shader, const std::string& texture)
{
    return PiecesMesh({{"Box", {}, half}}, shader, texture);
}

MeshLayout PiecesMesh(const std::vector<Piece>& pieces, const std::string& shader, const std::string& texture)
{
    MeshLayout layout;
    // Every piece shares this single material, index 0, since the groups copied from BoxMesh keep
    // material 0.
    if (texture.empty())
        layout.materials.push_back({shader, {}, {}});
    else
        layout.materials.push_back({shader, {{"Tex0", 1, texture, {}}}, {}});
    for (const Piece& piece : pieces)
    {
        MeshLayout box = BoxMesh(piece.halfExtents, shader);
        if (!texture.empty())
        {
            // The lit set is centred on the origin like BoxMesh's; the sub-mesh position below
            // moves the piece into place. The 24 lit vertices replace the 8 corners, and the index
            // count stays 36.
            box.bufferSets[0] = LitBoxSet(piece.halfExtents);
            box.geometries[0].groups[0].vertexCount = box.bufferSets[0].vertexCount;
        }
        const int32_t set = int32_t(layout.bufferSets.size());
        layout.bufferSets.push_back(box.bufferSets[0]);
        Geometry geometry = box.geometries[0];
        // Points the copied group at the buffer set just appended, whose index is the count before
        // the push.
        geometry.groups[0].bufferSet = set;
        layout.geometries.push_back(geometry);
        SubMesh sub;
        sub.name = piece.name;
        sub.position = piece.centre;
        sub.geometry = int32_t(layout.geometries.size()) - 1;
        layout.subMeshes.push_back(sub);
    }
    return layout;
}

BufferSet LitSphereSet(float radius, int32_t rings, int32_t segments)
{
    rings = std::max(rings, 2);
    segments = std::max(segments, 3);
    BufferSet set = LitSet();
    // The seam's column is there twice, at u 0 and 1.
    for (int32_t ring = 0; ring <= rings; ++ring)
        for (int32_t segment = 0; segment <= segments; ++segment)
        {
            // Down runs from 0 at the top (normal +y) to π at the bottom. Round runs the full
            // circle, so the last column repeats the first.
            const float down = 3.14159265f * float(ring) / float(rings);
            const float round = 6.2831853f * float(segment) / float(segments);
            const float normal[3] = {std::sin(down) * std::cos(round), std::cos(down),
                                     std::sin(down) * std::sin(round)};
            AppendLitVertex(set,
                            {radius * normal[0], radius * normal[1], radius * normal[2], normal[0], normal[1],
                             normal[2], float(segment) / float(segments), float(ring) / float(rings)});
        }
    // Vertices are stored row by row, with segments + 1 per ring. With 24 segments, at(1, 0) is
    // 25.
    const auto at = [segments](int32_t ring, int32_t segment) { return ring * (segments + 1) + segment; };
    for (int32_t ring = 0; ring < rings; ++ring)
        for (int32_t segment = 0; segment < segments; ++segment)
        {
            // Going round and going down cross outwards: clockwise from outside.
            // The poles' triangles that would have no area are left out.
            const int32_t a = at(ring, segment), b = at(ring, segment + 1);
            const int32_t c = at(ring + 1, segment + 1), d = at(ring + 1, segment);
            // On ring 0, a and b both sit at the top pole; on the last ring, c and d both sit at
            // the bottom pole. That is why each condition drops one triangle there.
            if (ring > 0) set.indices.insert(set.indices.end(), {a, b, d});
            if (ring < rings - 1) set.indices.insert(set.indices.end(), {b, c, d});
        }
    return set;
}

MeshLayout SphereMesh(float radius, const std::string& shader, const std::string& texture)
{
    MeshLayout layout = PiecesMesh({{"Sphere", {}, {radius, radius, radius, 0.0f}}}, shader, texture);
    BufferSet& set = layout.bufferSets[0];
    // The sphere set replaces the box set even with no texture, so the vertices are always lit.
    // With 12 rings and 24 segments that is 325 vertices and 1584 indices.
    set = LitSphereSet(radius, 12, 24);
    layout.geometries[0].groups[0].vertexCount = set.vertexCount;
    layout.geometries[0].groups[0].indexCount = int32_t(set.indices.size());
    return layout;
}

MeshLayout CrateBurstMesh(const std::string& shader, const std::string& texture)
{
    // The east and west walls span z from −9.5 to 9.5, which ends where the north and south boards
    // begin (9.5 to 10 on each side).
    return PiecesMesh({{"RUIN_base", {0.0f, 0.25f, 0.0f, 0.0f}, {10.0f, 0.25f, 10.0f, 0.0f}},
                       {"Board_north", {0.0f, 7.5f, 9.75f, 0.0f}, {10.0f, 7.5f, 0.25f, 0.0f}},
                       {"Board_south", {0.0f, 7.5f, -9.75f, 0.0f}, {10.0f, 7.5f, 0.25f, 0.0f}},
                       {"Board_east", {9.75f, 7.5f, 0.0f, 0.0f}, {0.25f, 7.5f, 9.5f, 0.0f}},
                       {"Board_west", {-9.75f, 7.5f, 0.0f, 0.0f}, {0.25f, 7.5f, 9.5f, 0.0f}}},
                      shader, texture);
}

namespace
{
// Two blades of the given half extents crossed about the up axis, one lit
// buffer set, so the rotor turns whole.
BufferSet CrossedBladesSet(const krVertex& half)
{
    BufferSet set = LitBoxSet(half);
    // Swapping the x and z half extents turns the blade a quarter turn about y.
    const BufferSet across = LitBoxSet({half.z, half.y, half.x, 0.0f});
    const int32_t first = set.vertexCount;
    std::vector<uint8_t>& data = set.streams[0].data;
    data.insert(data.end(), across.streams[0].data.begin(), across.streams[0].data.end());
    // The second box's indices are shifted past the first box's 24 vertices, giving 48 vertices
    // and 72 indices.
    for (const int32_t index : across.indices)
        set.indices.push_back(first + index);
    set.vertexCount += across.vertexCount;
    return set;
}
} // namespace

MeshLayout ChopperMesh(const std::string& shader, const std::string& texture)
{
    const krVertex blade{13.0f, 0.2f, 1.0f, 0.0f};
    MeshLayout layout =
        PiecesMesh({{"CHOPPER_body", {0.0f, 3.0f, 0.0f, 0.0f}, {3.0f, 3.0f, 7.0f, 0.0f}},
                    {"CHOPPER_tail", {0.0f, 4.0f, 11.0f, 0.0f}, {0.8f, 0.8f, 5.0f, 0.0f}},
                    {"Heli blades [main]", {0.0f, 6.6f, 0.0f, 0.0f}, blade},
                    {"Heli blades [back]", {0.9f, 4.0f, 15.5f, 0.0f}, {0.1f, 2.5f, 0.5f, 0.0f}}},
                   shader, texture);
    // Unlit, the main rotor stays a single box.
    if (texture.empty()) return layout;
    // The main rotor is sub-mesh 2 because PiecesMesh keeps the pieces' order.
    SubMesh& rotor = layout.subMeshes[2];
    Geometry& geometry = layout.geometries[size_t(rotor.geometry)];
    BufferSet& set = layout.bufferSets[size_t(geometry.groups[0].bufferSet)];
    set = CrossedBladesSet(blade);
    geometry.groups[0].vertexCount = set.vertexCount;
    geometry.groups[0].indexCount = int32_t(set.indices.size());
    // Both blades reach out to blade.x, so x and z both become 13.
    geometry.halfExtents = {blade.x, blade.y, blade.x, 0.0f};
    return layout;
}

} // namespace meshfile
