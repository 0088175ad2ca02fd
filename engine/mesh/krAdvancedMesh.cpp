/*
 * Implements the mesh entity. SetMesh installs a mesh, parents it to the entity's parameter block,
 * and has CreateSubEntities build sub-entities from the name-hash registries for sub-mesh ENTITY
 * properties, lights, markers and helpers. subEntities_ holds those objects and follows the scene
 * add and delete messages. attachments_ holds only the scene ids of entities placed by other code.
 * SetOrientation stores the instance matrices, and PropagateOrientation sends each sub-entity and
 * attachment its placement, dropping attachments that are gone or answer 0.
 */
#include "engine/mesh/krAdvancedMesh.h"

#include "engine/core/config/krPropertyTable.h"
#include "engine/core/math/krBoxTransform.h"
#include "engine/core/scene/krScene.h"
#include "engine/mesh/krMesh.h"
#include "engine/mesh/krMeshEntityMessages.h"

#include <cmath>

krAdvancedMesh::krAdvancedMesh(krMessageReceiver* owner, std::unique_ptr<krMeshInterface> mesh)
{
    // Set here because SetMesh with a null mesh never reaches CreateSubEntities, which is the
    // other place owner_ is set.
    owner_ = owner;
    SetMesh(owner, std::move(mesh));
}

krAdvancedMesh::krAdvancedMesh(krMessageReceiver* owner, const krString& fileName, const krString& suffix,
                               int32_t levels)
{
    owner_ = owner;
    LoadMesh(owner, fileName, suffix, levels);
}

krMeshInterface* krAdvancedMesh::LoadMesh(krMessageReceiver* owner, const krString& fileName,
                                          const krString& suffix, int32_t levels)
{
    // Never returns null, since SetMesh gets a non-null mesh.
    return SetMesh(owner, std::make_unique<krMesh>(fileName, suffix, levels));
}

krAdvancedMesh::~krAdvancedMesh()
{
    // Leave the scene while this is still a whole mesh entity: its listeners may
    // look at it, and nothing may reach it once its members are gone.
    krScene* scene = GetOwnerScene();
    if (scene)
    {
        scene->RemoveEntity(this, 0);
        SetOwnerScene(nullptr);
    }
    // Those in the scene end through it, those out of it with their records.
    subEntities_.clear();
}

krMeshInterface* krAdvancedMesh::SetMesh(krMessageReceiver* owner, std::unique_ptr<krMeshInterface> mesh)
{
    if (mesh_)
    {
        // What the old mesh placed points into it: it goes first.
        subEntities_.clear();
        // Only attachments hung on a sub-mesh go, because they point into the old mesh. Those with
        // a null subMesh belong to the entity itself and survive the swap.
        std::erase_if(attachments_,
                      [&](const krMeshAttachment& attachment)
                      {
                          if (!attachment.subMesh) return false;
                          krScene::DeleteEntityById(GetOwnerScene(), attachment.id, true);
                          return true;
                      });
    }
    mesh_ = std::move(mesh);
    // With no mesh there are no sub-entities to build and nothing is parented.
    if (!mesh_) return nullptr;
    mesh_->SetParent(&params_);
    CreateSubEntities(owner);
    return mesh_.get();
}

void krAdvancedMesh::Append(krSubMesh* subMesh, std::unique_ptr<krMessageReceiver> object)
{
    // Null results from factories are dropped, so every stored sub-entity starts non-null.
    if (object) subEntities_.push_back({subMesh, krKeptEntity<krMessageReceiver>(std::move(object))});
}

void krAdvancedMesh::AddSubMeshKinds(krSubMesh* subMesh, const krPropertyTable& properties)
{
    const auto create = [&](const krString& kind)
    {
        // Registries are keyed by the name's hash. A name that is not registered makes nothing and
        // returns false.
        const auto found = EntityKinds().find(kind.Hash());
        if (found == EntityKinds().end()) return false;
        // A factory may clear this to have its object placed by the entity's main matrix: a null
        // subMesh makes PlacementOf return GetMatrix().
        bool keepPlacement = true;
        std::unique_ptr<krMessageReceiver> object =
            found->second->Create(this, subMesh, properties, keepPlacement);
        Append(keepPlacement ? subMesh : nullptr, std::move(object));
        return true;
    };
    // Its result is ignored, so the numbered entries are still tried when ENTITY names no kind.
    create(properties.Get(u"ENTITY").GetValue());
    // "ENTITY1", "ENTITY2" ... up to the first that is missing or names no kind.
    if (!properties.HasW(u"ENTITY1")) return;
    for (int32_t n = 1;; ++n)
    {
        // Example: ENTITY1=A, ENTITY2=unknown, ENTITY3=B creates A and stops at ENTITY2, so B is
        // never made.
        if (!create(properties.GetByName(krString::Format(u"ENTITY%d", n)).GetValue())) return;
        if (!properties.Has(krString::Format(u"ENTITY%d", n + 1))) return;
    }
}

void krAdvancedMesh::CreateSubEntities(krMessageReceiver* owner)
{
    owner_ = owner;
    for (int32_t i = 0; i < mesh_->GetSubMeshCount(); ++i)
    {
        krSubMesh* subMesh = mesh_->GetSubMesh(i);
        const krSubMeshPlacement placement = mesh_->DescribeSubMesh(subMesh);
        // Hidden sub-meshes and those without properties get no entities.
        if (!placement.hidden && placement.properties) AddSubMeshKinds(subMesh, *placement.properties);
    }
    // Reused by the three loops below; each GetLight, GetMarker or GetHelper call fills it with
    // that record's name.
    krString name;
    for (int32_t i = 0; i < mesh_->GetLightCount(); ++i)
    {
        const krMeshLight& light = mesh_->GetLight(i, name);
        const auto found = LightKinds().find(name.Hash());
        // Unregistered light names fall back to DefaultLightKind, and when that is null the light
        // gets no entity. Markers and helpers have no fallback.
        krMeshRecordFactory* factory = found != LightKinds().end() ? found->second : DefaultLightKind();
        if (factory) Append(nullptr, factory->Create(this, light));
    }
    for (int32_t i = 0; i < mesh_->GetMarkerCount(); ++i)
    {
        const krMeshMarker& marker = mesh_->GetMarker(i, name);
        const auto found = MarkerKinds().find(name.Hash());
        if (found != MarkerKinds().end()) Append(nullptr, found->second->Create(this, marker));
    }
    for (int32_t i = 0; i < mesh_->GetHelperCount(); ++i)
    {
        const krMeshHelper& helper = mesh_->GetHelper(i, name);
        const auto found = HelperKinds().find(name.Hash());
        if (found != HelperKinds().end()) Append(nullptr, found->second->Create(this, helper));
    }
    // Every sub-entity exists now, none is in a scene yet.
    for (krSubEntity& sub : subEntities_)
    {
        krInitMeshEntityData init{this};
        krSendMessage<krInitMeshEntity>(*sub.object.Get(), init);
    }
    // Kept for GetWorldBox, which places it by instance 0.
    box_ = mesh_->GetBounds();
}

void krAdvancedMesh::AddSubEntities(const uint8_t&)
{
    krScene* scene = GetOwnerScene();
    // Out of a scene, the sub-entities stay kept by the mesh.
    if (!scene) return;
    for (krSubEntity& sub : subEntities_)
        sub.object.Join(scene);
}

void krAdvancedMesh::RemoveSubEntities(const uint8_t& payload)
{
    // The payload is reduced to a flag that krKeptEntity::Leave interprets.
    const bool flag = payload != 0;
    for (krSubEntity& sub : subEntities_)
        sub.object.Leave(flag);
}

void krAdvancedMesh::SetOrientation(const krMatrix34* matrices, int32_t count, const krVertex& velocity,
                                    const krVertex& angularVelocity)
{
    // A negative count is taken as zero. With no instances, OnRender draws nothing and GetMatrix
    // returns the identity.
    instances_.assign(matrices, matrices + (count > 0 ? count : 0));
    velocity_ = velocity;
    angularVelocity_ = angularVelocity;
    PropagateOrientation();
}

krMatrix34 krAdvancedMesh::PlacementOf(const krSubMesh* subMesh) const
{
    // No sub-mesh, or no mesh: the entity's main matrix.
    if (!subMesh || !mesh_) return GetMatrix();
    const krSubMeshPlacement placement = mesh_->DescribeSubMesh(subMesh);
    const krMatrix34 local = krMatrix34::FromRotation(placement.rotation.ToMatrix(), placement.position);
    // An instance that is not there leaves the local transform alone.
    if (placement.placement == 0 || placement.instanceIndex < 0 ||
        size_t(placement.instanceIndex) >= instances_.size())
        return local;
    // Example: instanceIndex 2 with three instances gives instances_[2] * local. Index 3 with
    // three instances gives local alone.
    return instances_[size_t(placement.instanceIndex)] * local;
}

void krAdvancedMesh::PropagateOrientation()
{
    for (const krSubEntity& sub : subEntities_)
    {
        // Skips sub-entities the scene has let go.
        if (!sub.object) continue;
        krUpdateOrientationData update{PlacementOf(sub.subMesh), velocity_, angularVelocity_};
        krSendMessage<krUpdateOrientation>(*sub.object.Get(), update);
    }
    // Index loop because entries are erased in place; i advances only when the entry is kept.
    for (size_t i = 0; i < attachments_.size();)
    {
        krUpdateOrientationData update{PlacementOf(attachments_[i].subMesh), velocity_, krVertex::Zero};
        krMessageReceiver* entity = krScene::GetEntity(GetOwnerScene(), attachments_[i].id);
        // An attachment whose entity is no longer in the scene, or whose message returns 0, is
        // removed from the list but not deleted.
        if (entity && krSendMessage<krUpdateOrientation>(*entity, update) != 0)
            ++i;
        else
            attachments_.erase(attachments_.begin() + std::ptrdiff_t(i));
    }
}

krMatrix34 krAdvancedMesh::GetMatrix() const
{
    return instances_.empty() ? krMatrix34::Identity : instances_.front();
}

krBox krAdvancedMesh::GetWorldBox() const
{
    return TransformBox(box_, GetMatrix());
}

void krAdvancedMesh::SetEffectVar(int32_t variableId, const char16_t* value)
{
    krUpdateEffectVarData update{variableId, value};
    for (const krSubEntity& sub : subEntities_)
        if (sub.object) krSendMessage<krUpdateEffectVar>(*sub.object.Get(), update);
    // Attachments no longer in the scene are skipped here but stay listed; only
    // PropagateOrientation removes them.
    for (const krMeshAttachment& attachment : attachments_)
        if (krMessageReceiver* entity = krScene::GetEntity(GetOwnerScene(), attachment.id))
            krSendMessage<krUpdateEffectVar>(*entity, update);
}

void krAdvancedMesh::SetEffectVarByName(const char16_t* name, const char16_t* value)
{
    // The name's hash, cast to int32_t, is the variable id.
    SetEffectVar(int32_t(HashStringW(name)), value);
}

int32_t krAdvancedMesh::AttachEntity(std::unique_ptr<krMessageReceiver> entity, krSubMesh* subMesh)
{
    krScene* scene = GetOwnerScene();
    // On these early returns the unique_ptr still owns the entity, which is destroyed as the
    // function returns.
    if (!entity || !scene || entity->GetOwnerScene()) return 0;
    // Placed before AddEntity, so it enters the scene already at its place.
    krUpdateOrientationData update{PlacementOf(subMesh), velocity_, krVertex::Zero};
    krSendMessage<krUpdateOrientation>(*entity, update);
    const int32_t id = scene->AddEntity(std::move(entity));
    // An id of 0 means the scene refused it, and nothing is recorded.
    if (id != 0) attachments_.push_back({subMesh, id});
    return id;
}

void krAdvancedMesh::DetachEntity(krSubMesh* subMesh)
{
    // Removes every attachment on that sub-mesh, not only the first.
    std::erase_if(attachments_,
                  [&](const krMeshAttachment& attachment)
                  {
                      if (attachment.subMesh != subMesh) return false;
                      krScene::DeleteEntityById(GetOwnerScene(), attachment.id, true);
                      return true;
                  });
}

uint32_t krAdvancedMesh::GetStyleMask(int32_t style) const
{
    return mesh_ ? mesh_->GetStyleMask(style) : 0;
}

void krAdvancedMesh::OnRender(const krRenderContext& render, krShader* override)
{
    // Example: passBit 0x4 with a style mask of 0x3 draws nothing. Drawing also needs at least one
    // instance.
    if (!mesh_ || (render.passBit & mesh_->GetStyleMask(render.style)) == 0 || instances_.empty()) return;
    mesh_->Draw(instances_.data(), int32_t(instances_.size()), render.pass, render.style, override);
}

void krAdvancedMesh::DrawWithMatrix(const krMatrix34& matrix, const krRenderContext& render,
                                    krShader* override)
{
    // Ignores both the pass mask and the stored instances.
    if (mesh_) mesh_->Draw(&matrix, 1, render.pass, render.style, override);
}

krMeshKindMap<krMeshEntityFactory>& krAdvancedMesh::EntityKinds()
{
    // A function-local static is constructed on first use, so start-up code in other files that
    // registers kinds finds the map ready. All meshes share it.
    static krMeshKindMap<krMeshEntityFactory> kinds;
    return kinds;
}

krMeshKindMap<krMeshRecordFactory>& krAdvancedMesh::LightKinds()
{
    static krMeshKindMap<krMeshRecordFactory> kinds;
    return kinds;
}

krMeshKindMap<krMeshRecordFactory>& krAdvancedMesh::MarkerKinds()
{
    static krMeshKindMap<krMeshRecordFactory> kinds;
    return kinds;
}

krMeshKindMap<krMeshRecordFactory>& krAdvancedMesh::HelperKinds()
{
    static krMeshKindMap<krMeshRecordFactory> kinds;
    return kinds;
}

krMeshRecordFactory*& krAdvancedMesh::DefaultLightKind()
{
    // Returned by reference so start-up code can set the default.
    static krMeshRecordFactory* factory = nullptr;
    return factory;
}
