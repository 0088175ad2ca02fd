#pragma once
// The object the level reader makes for an ordinary placed object. It draws
// through the world render's instance batches (visibility test, detail level,
// shadow passes), may carry an attached effect and a light plug-in, hands its
// surface to the wheels of a car that touches it, and makes its attached
// effect again when the game is reset.
#include "engine/core/base/krString.h"
#include "engine/core/config/krPropertyTable.h"
#include "engine/core/scene/krKeptEntity.h"
#include "engine/core/scene/krScene.h"
#include "engine/physics/krPhysicsMessages.h"
#include "game/base/messages/krEntityMessages.h"
#include "game/base/messages/krVisibilityMessages.h"
#include "game/world/objects/krWorldObjectBase.h"
#include "game/world/objects/krWorldObjectPlugin.h"

#include <cstdint>
#include <memory>

class krLuaHost;
struct krWorldMeshNode;

class krWorldObject : public krWorldObjectBase
{
    KR_CLASS(krWorldObject, krWorldObjectBase)
public:
    // Pass ids from this one on are the lighting renderer's shadow passes.
    static constexpr int32_t kFirstShadowPass = 0xABCD;
    // Objects this far or farther stay out of reflections: 3000 units.
    static constexpr float kReflectionCutSquared = 9000000.0f;
    static constexpr float kDefaultLodDistance = 500.0f;

    static void DeclareMessages(krMessageDeclarer<krWorldObject>& messages)
    {
        messages.Handle<krVisTest, &krWorldObject::OnVisTest>();
        messages.Handle<krOcclusionData, &krWorldObject::OnOcclusionData>();
        messages.Handle<krSceneAdd, &krWorldObject::OnSceneAdd>();
        messages.Handle<krSceneDel, &krWorldObject::OnSceneDel>();
        messages.Handle<krGameReset, &krWorldObject::OnGameReset>();
        messages.Handle<krCollision, &krWorldObject::OnCollision>();
    }

    krWorldObject() = default;
    // An attached entity the scene never took is the object's to delete; one
    // the scene took stays the scene's.
    ~krWorldObject() override;
    krWorldObject(const krWorldObject&) = delete;
    krWorldObject& operator=(const krWorldObject&) = delete;

    // "LODDist", "Lua:OnEnabled", "OnReceiveCollideFlag", the plug-in, the
    // attached effect, then the surface parameters.
    void ReadParameters(const krPropertyTable& parameters) override;
    // Attaches the plug-in and places the attached entity in the scene.
    void OnLevelLoaded() override;
    // Visible objects submit their transform to the current batch set and
    // answer visible but not drawn on their own.
    virtual void OnVisTest(krVisTest& test);
    virtual void OnOcclusionData() {}
    virtual void OnSceneAdd() {}
    virtual void OnSceneDel() {}
    // The plug-in resets and the attached entity is made again from the kept
    // parameters.
    virtual void OnGameReset();
    // Writes the object's transform to both; always 1.
    virtual int32_t GetTransforms(krMatrix34** a, int32_t, krMatrix34** b, int32_t);
    // A hidden object refuses every contact; a soft one refuses every contact
    // and slows a touching car's wheels; a hard one gives the touching wheel
    // its surface.
    virtual void OnCollision(krCollisionData& collision);

    // The object's transform on every draw entry of that variant, detail
    // level and draw list (0 normal, 1 shadow) in the current batch set; an
    // index the mesh or the set lacks submits nothing.
    void SubmitInstances(int32_t variant, int32_t level, int32_t passList);
    // The same for one node drawn at the placement.
    void SubmitNodeInstances(const krWorldMeshNode& node, int32_t passList,
                             const krMatrix34* placement) const;
    // "Entity" "krEffectSystem" with "FileName", when "Lua:EntityCondition"
    // (if any) holds; the effect is not yet in a scene.
    void CreateAttachedEntity(const krPropertyTable& parameters);

    krMessageReceiver* GetAttachedEntity() const { return attachedEntity.Get(); }
    krWorldObjectPlugin* GetPlugin() const { return plugin.get(); }

    // Lives in the object's scene once placed.
    krKeptEntity<krMessageReceiver> attachedEntity;
    // Kept when an effect was made, to make it again on reset.
    krPropertyTable parameters;
    std::unique_ptr<krWorldObjectPlugin> plugin;
    float lodDistSquared = kDefaultLodDistance * kDefaultLodDistance;
    krString onEnabledFunction;
    // Tested by other objects that collide with this one.
    int32_t onReceiveCollideFlag = 0;
    // Neither drawn nor touched.
    bool hidden = false;

protected:
    // Out of its scene (or deleted when no scene took it); the link cleared.
    void ReleaseAttachedEntity();
    // The effect file's effect placed by the transform, playing in the
    // object's scene.
    void PlayEffect(const krString& fileName, bool loadFlag, const krMatrix34& placement);

private:
    void ReadPlugin(const krPropertyTable& parameters);
    // Placed at the object's transform and added to its scene.
    void PlaceAttachedEntity();
};

// The name, when it lies inside the mounts (level data names files only
// there); empty, with a console line that starts with what, otherwise.
krString krMountedName(const krString& name, const char* what);

// The effect file's effect placed by the transform, playing in the scene; one
// the scene does not take (or no scene) is deleted.
void krPlayWorldEffect(krRunningGame& game, krScene* scene, const krString& fileName, bool loadFlag,
                       const krMatrix34& placement);

// Whether the script chunk's one result is true: a chunk that fails, a host
// that is missing and a precompiled chunk count as false.
bool krScriptConditionHolds(krLuaHost* host, const krString& chunk);
