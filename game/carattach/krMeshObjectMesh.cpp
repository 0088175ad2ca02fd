/*
 * Builds and drives an attached mesh. The constructor loads its file and counts nesting in one
 * Nesting record, shared by every attached mesh made during the outermost load. The message
 * handlers then place the mesh below its model, feed bound effect variables into its shader
 * floats, cull it by its world box and draw it.
 */
#include "game/carattach/krMeshObjectMesh.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/video/shaders/krShaderParamEntry.h"
#include "game/camera/krCamera.h"
#include "game/carattach/files/krAttachFileNames.h"

krMeshObjectMesh::krMeshObjectMesh(krAdvancedMesh* owner, const krString& fileName,
                                   const krString& textureAdd)
    : owner_(owner)
{
    if (!IsAttachFileName(fileName)) return;
    // Made while an attached mesh loads its file: that load's count goes on;
    // otherwise this one starts a count of its own.
    auto* loading =
        owner && owner->IsKindOf(ClassId) ? static_cast<krMeshObjectMesh*>(owner)->loading_ : nullptr;
    // Lives on this constructor's stack; inner constructors reach it only through loading_, which
    // is cleared before this returns, so no pointer to it outlives the call.
    Nesting outermost;
    Nesting& nesting = loading ? *loading : outermost;
    if (nesting.depth >= kMaxNesting || nesting.made >= kMaxPerModel)
    {
        if (!nesting.reported)
            krConsoleHub::Printf("^1Attached meshes nest too deep at %ls; the rest is not loaded", fileName);
        nesting.reported = true;
        return;
    }
    // Example: with kMaxNesting 8, the eighth nested level sees depth 7 and loads, and a ninth
    // sees 8 and stops. made is never decremented, so the 257th attached mesh under one outermost
    // load is refused even at a shallow depth.
    ++nesting.depth;
    ++nesting.made;
    loading_ = &nesting;
    LoadMesh(owner ? owner->GetOwner() : nullptr, fileName, textureAdd, 1);
    loading_ = nullptr;
    --nesting.depth;
}

void krMeshObjectMesh::BindEffectVar(const krString& parameter, const krString& variable)
{
    const uint32_t entry = GetParams().AddParam(parameter, krShaderParamFloat, false, false);
    bindings_.emplace(int32_t(variable.Hash()), entry);
}

void krMeshObjectMesh::OnSceneAdd(const uint8_t& payload)
{
    // Parameters that neither this mesh nor its block set come from wherever
    // the model's come from.
    if (owner_) GetParams().SetParent(owner_->GetParams().GetParent());
    AddSubEntities(payload);
}

void krMeshObjectMesh::OnUpdateOrientation(const krUpdateOrientationData& data)
{
    const krMatrix34 local = krMatrix34::FromRotation(localOrientation.ToMatrix(), localPosition);
    const krMatrix34 world = data.transform * local;
    SetOrientation(&world, 1, data.velocity, data.angularVelocity);
}

void krMeshObjectMesh::OnUpdateEffectVar(const krUpdateEffectVarData& data)
{
    const auto bound = bindings_.find(data.variableId);
    if (bound != bindings_.end()) GetParams().SetFloat(bound->second, WStrToFloat(data.value));
    SetEffectVar(data.variableId, data.value);
}

void krMeshObjectMesh::OnVisTest(krVisTest& test)
{
    if (test.camera) test.visible = test.camera->IsBoxVisible(GetWorldBox()) != 0 ? 1 : 0;
}

void krMeshObjectMesh::OnRender(const krRenderContext& render)
{
    krAdvancedMesh::OnRender(render, nullptr);
}
