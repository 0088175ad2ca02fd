#pragma once
// What skeletons and mesh entities need of the mesh they show: its parameter
// block's matrix parameters and parent, its pass mask and its draws, and for the
// entity its sub-meshes, the lights, markers and helpers that can name kinds,
// and its bounds. The mesh resource implements it; tests fake it. Sub-meshes and
// records are the mesh's own; this side only passes them on.
#include "engine/core/base/krString.h"
#include "engine/core/math/krBox.h"
#include "engine/core/math/krMatrix.h"
#include "engine/core/math/krQuaternion.h"

#include <cstdint>

class krPropertyTable;
class krShader;
class krShaderParams;
struct krMeshHelper;
struct krMeshLight;
struct krMeshMarker;
struct krSubMesh;

// A sub-mesh as the mesh entity reads it.
struct krSubMeshPlacement
{
    bool hidden = false;
    const krPropertyTable* properties = nullptr;
    // The local transform.
    krQuaternion rotation;
    krVertex position;
    // Not 0: placed by the instance matrix of instanceIndex as well.
    int32_t placement = 0;
    int32_t instanceIndex = 0;
};

class krMeshInterface
{
public:
    virtual ~krMeshInterface() = default;

    // A 3x4 matrix parameter of the mesh's block (made when missing); the handle
    // goes to SetMatrixParam.
    virtual int32_t AddMatrixParam(const krString& name) = 0;
    virtual void SetMatrixParam(int32_t handle, const krMatrix34& value) = 0;
    // The block searched for the parameters the mesh does not define.
    virtual void SetParent(krShaderParams* block) = 0;
    // Bit k set: the mesh draws something in render pass k with this style.
    virtual uint32_t GetStyleMask(int32_t style) = 0;
    // Draws the mesh once, placed by world, with its own materials.
    virtual void DrawOne(const krMatrix34& world, int32_t pass, int32_t style) = 0;
    // Draws every instance; override, when not null, replaces the materials.
    virtual void Draw(const krMatrix34* instances, int32_t count, int32_t pass, int32_t style,
                      krShader* override) = 0;

    virtual int32_t GetSubMeshCount() const = 0;
    virtual krSubMesh* GetSubMesh(int32_t index) const = 0;
    virtual krSubMeshPlacement DescribeSubMesh(const krSubMesh* subMesh) const = 0;
    // The records in file order, each with the name its kind is found by (for a
    // helper, the base name).
    virtual int32_t GetLightCount() const = 0;
    virtual const krMeshLight& GetLight(int32_t index, krString& name) const = 0;
    virtual int32_t GetMarkerCount() const = 0;
    virtual const krMeshMarker& GetMarker(int32_t index, krString& name) const = 0;
    virtual int32_t GetHelperCount() const = 0;
    virtual const krMeshHelper& GetHelper(int32_t index, krString& baseName) const = 0;
    // Mesh space.
    virtual krBox GetBounds() const = 0;
};
