/*
 * Gives mesh tests named skeleton bones, translation matrices, a read stream over bytes in memory,
 * and FakeMesh behind krMeshInterface. A test fills FakeMesh's public vectors and bounds, and
 * FakeMesh records what the code under test asks of it: matrix parameters by name, the parent
 * block, and each draw. Sub-meshes, lights, markers and helpers are handed out as pointers into
 * those vectors, cast to the interface's opaque types. NameOf reads a record's name back from such
 * a pointer. The vectors must therefore not grow past their reserved size while such pointers are
 * held.
 */
#pragma once
// What the mesh tests share: bones, files in memory, and a mesh that records
// what is asked of it.
#include "engine/core/config/krPropertyTable.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/core/io/krMemoryStream.h"
#include "engine/mesh/krMeshInterface.h"
#include "tests/support/krConsoleTestSink.h"
#include "tools/skeleton/SkeletonWriter.h"

#include <map>
#include <string>
#include <vector>

// cos 45 degrees, as a float: the parts of a quarter-turn quaternion.
inline constexpr float kHalf = 0.70710677f;

// Children are moved in, so a bone tree is built by nesting calls.
inline skeleton::Bone NamedBone(const char* name, int32_t index, std::vector<skeleton::Bone> children = {})
{
    skeleton::Bone bone;
    bone.name = name;
    bone.index = index;
    bone.children = std::move(children);
    return bone;
}

inline krMatrix34 Translation(float x, float y, float z)
{
    // Keeps the identity rotation and puts the offset in column 3 of the three rows.
    krMatrix34 m = krMatrix34::Identity;
    m.m[0][3] = x;
    m.m[1][3] = y;
    m.m[2][3] = z;
    return m;
}

inline krMemoryReadStream StreamOf(const std::vector<uint8_t>& bytes)
{
    return krMemoryReadStream(bytes, krString(u"Test"));
}

// A mesh that records what is asked of it: parameters by name, parent, draws; one
// pass mask for every style. Sub-meshes and records are the fake's own objects
// behind the mesh's opaque types.
class FakeMesh : public krMeshInterface
{
public:
    struct SubMesh
    {
        krSubMeshPlacement placement;
        krPropertyTable properties;
    };
    struct Record
    {
        krString name;
    };
    struct DrawCall
    {
        krMatrix34 world;
        int32_t count;
        int32_t pass;
        int32_t style;
        krShader* override;
    };

    // Pointers into the lists stay valid: they are sized before use.
    FakeMesh()
    {
        // Each list reserves 16 entries, so a test that adds more than 16 reallocates the list and
        // leaves earlier handles and references dangling.
        subMeshes.reserve(16);
        lights.reserve(16);
        markers.reserve(16);
        helpers.reserve(16);
    }

    int32_t AddMatrixParam(const krString& name) override
    {
        // A handle is the name's position in `names`, counting from 0 in call order. The same name
        // added twice gets two handles.
        names.emplace_back(name.View());
        return int32_t(names.size() - 1);
    }
    void SetMatrixParam(int32_t handle, const krMatrix34& value) override
    {
        // Values are keyed by name, so handles that share a name share one entry, and the last
        // value set wins.
        values[names[size_t(handle)]] = value;
    }
    void SetParent(krShaderParams* block) override { parent = block; }
    uint32_t GetStyleMask(int32_t) override { return styleMask; }
    void DrawOne(const krMatrix34& world, int32_t pass, int32_t style) override
    {
        // A single draw is recorded as a count of 1 with no shader override.
        draws.push_back({world, 1, pass, style, nullptr});
    }
    void Draw(const krMatrix34* instances, int32_t count, int32_t pass, int32_t style,
              krShader* override) override
    {
        // Only the first instance's matrix is kept, so the instances must hold at least one
        // matrix.
        draws.push_back({instances[0], count, pass, style, override});
    }

    int32_t GetSubMeshCount() const override { return int32_t(subMeshes.size()); }
    krSubMesh* GetSubMesh(int32_t index) const override { return Handle(size_t(index)); }
    krSubMeshPlacement DescribeSubMesh(const krSubMesh* subMesh) const override
    {
        // Copies the stored placement, then points its properties at this sub-mesh's own table
        // inside subMeshes.
        krSubMeshPlacement placement = reinterpret_cast<const SubMesh*>(subMesh)->placement;
        placement.properties = &reinterpret_cast<const SubMesh*>(subMesh)->properties;
        return placement;
    }
    int32_t GetLightCount() const override { return int32_t(lights.size()); }
    const krMeshLight& GetLight(int32_t index, krString& name) const override
    {
        // The name goes out through the parameter, and the Record itself is returned under the
        // interface's type.
        name = lights[size_t(index)].name;
        return reinterpret_cast<const krMeshLight&>(lights[size_t(index)]);
    }
    int32_t GetMarkerCount() const override { return int32_t(markers.size()); }
    const krMeshMarker& GetMarker(int32_t index, krString& name) const override
    {
        name = markers[size_t(index)].name;
        return reinterpret_cast<const krMeshMarker&>(markers[size_t(index)]);
    }
    int32_t GetHelperCount() const override { return int32_t(helpers.size()); }
    const krMeshHelper& GetHelper(int32_t index, krString& baseName) const override
    {
        baseName = helpers[size_t(index)].name;
        return reinterpret_cast<const krMeshHelper&>(helpers[size_t(index)]);
    }
    krBox GetBounds() const override { return bounds; }

    krSubMesh* Handle(size_t index) const
    {
        return reinterpret_cast<krSubMesh*>(const_cast<SubMesh*>(&subMeshes[index]));
    }
    // Turns a record pointer from the getters back into its name.
    static const krString& NameOf(const void* record) { return static_cast<const Record*>(record)->name; }

    uint32_t styleMask = 1;
    // Indexed by the handles AddMatrixParam returns.
    std::vector<std::u16string> names;
    std::map<std::u16string, krMatrix34> values;
    krShaderParams* parent = nullptr;
    std::vector<DrawCall> draws;
    std::vector<SubMesh> subMeshes;
    std::vector<Record> lights;
    std::vector<Record> markers;
    std::vector<Record> helpers;
    krBox bounds;
};
