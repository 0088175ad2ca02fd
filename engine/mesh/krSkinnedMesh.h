#pragma once
// What a skeleton needs of the mesh it skins: matrix parameters on the mesh's
// parameter block, the block's parent, the mesh's pass mask and one draw. The
// mesh resource implements it; tests record it.
#include "engine/core/base/krString.h"
#include "engine/core/math/krColor.h"
#include "engine/core/math/krMatrix.h"

#include <cstdint>

class krShaderParams;

class krSkinnedMesh
{
public:
    virtual ~krSkinnedMesh() = default;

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
};

// Debug lines; the video device draws them.
class krLineDrawer
{
public:
    virtual ~krLineDrawer() = default;
    virtual void DrawLine(const krVertex& from, const krVertex& to, const krColor& colour) = 0;
};
