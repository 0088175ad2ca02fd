#pragma once
// A second mesh carried by a model: a node whose "ENTITY" names "Mesh" gets
// one, and the glowing light models are made of it. It shows a mesh file of its
// own, whose nodes can carry sub-entities in turn (made for the same owner
// context, so they still reach the model's owner), hangs at a local position
// and orientation below the point its model places it at, takes the model's
// parameter fallback when it joins the scene, and can bind effect variables of
// the model to float parameters of its own block.
//
// Attached meshes nest: a file whose nodes name attached meshes makes them in
// turn. Nesting stops kMaxNesting levels deep, and after kMaxPerModel attached
// meshes below one model, with one console line, so a file that names itself
// (or a cycle of files) ends there.
#include "engine/core/base/krString.h"
#include "engine/core/math/krQuaternion.h"
#include "engine/core/math/krVertex.h"
#include "engine/core/scene/krPhaseMessages.h"
#include "engine/mesh/krAdvancedMesh.h"
#include "engine/mesh/krMeshEntityMessages.h"
#include "game/base/messages/krVisibilityMessages.h"

#include <cstdint>
#include <map>

class krMeshObjectMesh : public krAdvancedMesh
{
    KR_CLASS(krMeshObjectMesh, krAdvancedMesh)
public:
    static constexpr int32_t kMaxNesting = 8;
    static constexpr int32_t kMaxPerModel = 256;

    static void DeclareMessages(krMessageDeclarer<krMeshObjectMesh>& messages)
    {
        messages.Handle<krSceneAdd, &krMeshObjectMesh::OnSceneAdd>();
        messages.Handle<krUpdateOrientation, &krMeshObjectMesh::OnUpdateOrientation>();
        messages.Handle<krUpdateEffectVar, &krMeshObjectMesh::OnUpdateEffectVar>();
        messages.Handle<krVisTest, &krMeshObjectMesh::OnVisTest>();
        messages.Handle<krRender, &krMeshObjectMesh::OnRender>();
    }

    // Loads the file for the owner's owner context. Left without a mesh (see
    // GetMesh) when the name is not a data file name or nesting went too deep;
    // a file that does not exist gives what the mesh loader gives.
    krMeshObjectMesh(krAdvancedMesh* owner, const krString& fileName, const krString& textureAdd);

    // The named float parameter of the object's own block (made when missing)
    // follows the effect variable; a variable keeps the first parameter bound.
    void BindEffectVar(const krString& parameter, const krString& variable);

    // The handlers of the message map; a derived class replaces them here.
    virtual void OnSceneAdd(const uint8_t& payload);
    virtual void OnUpdateOrientation(const krUpdateOrientationData& data);
    virtual void OnUpdateEffectVar(const krUpdateEffectVarData& data);
    virtual void OnVisTest(krVisTest& test);
    virtual void OnRender(const krRenderContext& render);

    krAdvancedMesh* GetAttachOwner() const { return owner_; }
    // Effect-variable id -> parameter id of the object's own block.
    const std::map<int32_t, uint32_t>& GetBindings() const { return bindings_; }

    // Below the placement the model gives.
    krVertex localPosition;
    krQuaternion localOrientation;

private:
    // Attached meshes being made below the outermost one that is loading.
    struct Nesting
    {
        int32_t depth = 0;
        int32_t made = 0;
        bool reported = false;
    };

    // Not owned: the model owns this object.
    krAdvancedMesh* owner_;
    // The count of the load running in the constructor; null after it.
    Nesting* loading_ = nullptr;
    std::map<int32_t, uint32_t> bindings_;
};
