#pragma once
// The scene entity that shows one mesh: it owns the mesh, places it with one or
// more instance matrices, gives it a parameter block of its own, and turns what
// the mesh names into child entities of the scene (sub-entities): sub-meshes
// whose property "ENTITY" or "ENTITY1", "ENTITY2" ... names a registered kind,
// and lights, markers and helpers whose names are registered. Sub-entities follow
// the entity in and out of its scene, are placed whenever it moves, hear its
// effect variables, and are deleted with it. Attached entities are hung on it by
// other code; it places them too but does not own them.
//
// The base of the game's mesh-carrying objects: derived classes handle render,
// update and orientation messages and call the operations below.
#include "engine/core/base/krClass.h"
#include "engine/core/math/krMatrix.h"
#include "engine/core/math/krVertex.h"
#include "engine/core/scene/krKeptEntity.h"
#include "engine/core/scene/krPhaseMessages.h"
#include "engine/core/scene/krScene.h"
#include "engine/mesh/krMeshInterface.h"
#include "engine/mesh/krMeshKinds.h"
#include "engine/video/shaders/krShaderParams.h"

#include <cstdint>
#include <memory>
#include <vector>

struct krSubEntity
{
    // Places the object; null when the main placement does.
    krSubMesh* subMesh = nullptr;
    // Kept by the mesh while out of the scene, by the scene while in it; null
    // once the scene has let it go.
    krKeptEntity<krMessageReceiver> object;
};

struct krMeshAttachment
{
    krSubMesh* subMesh = nullptr;
    int32_t id = 0;
};

class krAdvancedMesh : public krMessageReceiver
{
    KR_CLASS(krAdvancedMesh, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<krAdvancedMesh>& messages)
    {
        messages.Handle<krSceneAdd, &krAdvancedMesh::OnSceneAdd>();
        messages.Handle<krSceneDel, &krAdvancedMesh::OnSceneDel>();
    }

    krAdvancedMesh() = default;
    // Takes the mesh (null leaves the entity without one) and makes its sub-entities.
    krAdvancedMesh(krMessageReceiver* owner, std::unique_ptr<krMeshInterface> mesh);
    // Loads the mesh from its file (through the engine's video device) and makes
    // its sub-entities.
    krAdvancedMesh(krMessageReceiver* owner, const krString& fileName, const krString& suffix,
                   int32_t levels);
    // Leaves its scene first, then deletes its sub-entities and its mesh; attached
    // entities stay in the scene.
    ~krAdvancedMesh() override;

    // Replaces the mesh: the old one's sub-entities and the entities attached to
    // its sub-meshes are deleted with it. Null leaves the entity without a mesh.
    krMeshInterface* SetMesh(krMessageReceiver* owner, std::unique_ptr<krMeshInterface> mesh);
    // SetMesh with the mesh loaded from its file.
    krMeshInterface* LoadMesh(krMessageReceiver* owner, const krString& fileName, const krString& suffix,
                              int32_t levels);

    // The sub-entities join and leave the entity's scene with it.
    virtual void AddSubEntities(const uint8_t& payload);
    virtual void RemoveSubEntities(const uint8_t& payload);

    // Takes count instance matrices and the velocities, then places every
    // sub-entity and attached entity.
    void SetOrientation(const krMatrix34* matrices, int32_t count, const krVertex& velocity,
                        const krVertex& angularVelocity);
    void PropagateOrientation();
    // Instance 0, or the identity without instances.
    krMatrix34 GetMatrix() const;
    // The mesh's box placed by instance 0.
    krBox GetWorldBox() const;

    // Tells every sub-entity, then every attached entity still in the scene.
    void SetEffectVar(int32_t variableId, const char16_t* value);
    void SetEffectVarByName(const char16_t* name, const char16_t* value);

    // Places the entity, hands it to this entity's scene and keeps it placed.
    // The new id; 0 when the scene refused it (no scene, or it is in one
    // already), and then it is destroyed.
    int32_t AttachEntity(std::unique_ptr<krMessageReceiver> entity, krSubMesh* subMesh);
    // Deletes the entities attached to the sub-mesh (null: those attached to the
    // entity itself).
    void DetachEntity(krSubMesh* subMesh);

    // 0 without a mesh.
    uint32_t GetStyleMask(int32_t style) const;
    // Draws every instance when the pass is one the mesh draws in with the style.
    void OnRender(const krRenderContext& render, krShader* override);
    // One draw with the matrix, whatever the pass mask.
    void DrawWithMatrix(const krMatrix34& matrix, const krRenderContext& render, krShader* override);

    krMeshInterface* GetMesh() const { return mesh_.get(); }
    krMessageReceiver* GetOwner() const { return owner_; }
    const std::vector<krSubEntity>& GetSubEntities() const { return subEntities_; }
    const std::vector<krMeshAttachment>& GetAttachments() const { return attachments_; }
    const std::vector<krMatrix34>& GetInstances() const { return instances_; }
    // As the last SetOrientation gave them.
    const krVertex& GetVelocity() const { return velocity_; }
    const krVertex& GetAngularVelocity() const { return angularVelocity_; }
    // The entity's own block: the mesh's materials search it after the mesh's.
    krShaderParams& GetParams() { return params_; }

    // The kind registries, filled at start-up.
    static krMeshKindMap<krMeshEntityFactory>& EntityKinds();
    static krMeshKindMap<krMeshRecordFactory>& LightKinds();
    static krMeshKindMap<krMeshRecordFactory>& MarkerKinds();
    static krMeshKindMap<krMeshRecordFactory>& HelperKinds();
    // For the lights whose names are not in LightKinds; may be null.
    static krMeshRecordFactory*& DefaultLightKind();

protected:
    // Makes the sub-entities of the mesh, tells each its parent, and takes the
    // mesh's box. Needs a mesh.
    void CreateSubEntities(krMessageReceiver* owner);

private:
    void OnSceneAdd(const uint8_t& payload) { AddSubEntities(payload); }
    void OnSceneDel(const uint8_t& payload) { RemoveSubEntities(payload); }

    void AddSubMeshKinds(krSubMesh* subMesh, const krPropertyTable& properties);
    void Append(krSubMesh* subMesh, std::unique_ptr<krMessageReceiver> object);
    krMatrix34 PlacementOf(const krSubMesh* subMesh) const;

    // First, so that it outlives the mesh that has it as parent.
    krShaderParams params_;
    std::vector<krSubEntity> subEntities_;
    std::vector<krMeshAttachment> attachments_;
    std::unique_ptr<krMeshInterface> mesh_;
    krMessageReceiver* owner_ = nullptr;
    std::vector<krMatrix34> instances_;
    krVertex velocity_;
    krVertex angularVelocity_;
    krBox box_;
};
