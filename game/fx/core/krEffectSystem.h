#pragma once
// An effect: a scene entity built from an effect file (or copied from its
// cached definition) that owns its components and plays them on a timeline.
// Containers (permanent components) enter the scene with the effect; each timed
// component enters when its start delay has run out, gets the step time while its
// time to live lasts and is then released. The effect hands its placement and
// its variables to its components, releases itself when it auto-releases and has
// no timed component left, and may start a destroy effect when it is deleted.
//
// Start an effect by constructing it for a game from a path, sending it
// "OwnerID" and its placement, and adding it to the world scene.
#include "engine/core/base/krClass.h"
#include "engine/core/base/krString.h"
#include "engine/core/math/krMatrix.h"
#include "engine/core/math/krVertex.h"
#include "engine/core/scene/krPhaseMessages.h"
#include "engine/core/scene/krScene.h"
#include "engine/mesh/krMeshEntityMessages.h"
#include "game/base/krRunningGame.h"
#include "game/base/messages/krEntityMessages.h"
#include "game/fx/core/krEffectLineage.h"
#include "game/fx/core/krXmlElementHandler.h"

#include <cstdint>
#include <memory>
#include <vector>

class krEffectCache;
class krPropertyTable;

class krEffectSystem : public krMessageReceiver, public krXmlElementHandler
{
    KR_CLASS(krEffectSystem, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<krEffectSystem>& messages)
    {
        messages.Handle<krGameReset, &krEffectSystem::OnGameReset>();
        messages.Handle<krSceneAdd, &krEffectSystem::OnSceneAdd>();
        messages.Handle<krSceneDel, &krEffectSystem::OnSceneDel>();
        messages.Handle<krPostUpdate, &krEffectSystem::OnPostUpdate>();
        using Placement = void (krEffectSystem::*)(krUpdateOrientationData*);
        messages.Handle<krUpdateOrientation, static_cast<Placement>(&krEffectSystem::SetTransform)>();
        messages.Handle<krUpdateEffectVar, &krEffectSystem::ForwardMessage>();
    }

    // Effect files larger than this are not read.
    static constexpr int32_t kMaxFileBytes = 16 << 20;
    // The time to live of a timed component that names none.
    static constexpr float kUnlimited = 1e14f;
    // Destroy effects of destroy effects (and effects started by components of
    // effects) stop at this depth, so a file that names itself ends.
    static constexpr int32_t kMaxChainDepth = krEffectLineage::kMaxChainDepth;

    // A component that stays with the effect: a container, or a preloaded definition.
    // The effect holds it until it enters a scene, which then owns it.
    struct PermanentPart
    {
        // Null once it entered a scene.
        std::unique_ptr<krMessageReceiver> part;
        // 0 while it is in no scene.
        int32_t entityId = 0;
    };
    // A timed component. The effect holds the component until it enters the scene,
    // which then owns it; a started component is reached through the scene by its
    // id only, so one that left on its own is never touched.
    struct TimedPart
    {
        // Null for a Null record and once the component entered the scene.
        std::unique_ptr<krMessageReceiver> part;
        // 0 while the component is not in the scene.
        int32_t entityId = 0;
        // Set in records read from a file: what a cached spawn clones (the
        // component itself, not owned).
        krXmlElementHandler* prototype = nullptr;
        float start0 = 0.0f;
        float start1 = 0.0f;
        float timeToLive = kUnlimited;
        float countdown = 0.0f;
    };

    // The spawn constructor: the effect of that file, not yet in a scene, and
    // its components, all made for that game.
    krEffectSystem(krRunningGame& game, const krString& path, bool autoRelease);
    ~krEffectSystem() override;

    // Fills the component lists from the cached definition of the name, else from
    // its file ("MP_" in front when the game has more than 4 player slots).
    void Load(bool autoRelease);
    // "OffsetX", "OffsetY", "OffsetZ" (0 when absent) become the local offset.
    void ReadOffset(const krPropertyTable& properties);

    // The element dispatcher.
    int32_t OnStartElement(krXmlParseContext& context, const char* name, const char** attributes) override;
    // A plain effect with a fresh clone of each timed prototype and the
    // destroy-effect list; no permanent components.
    std::unique_ptr<krMessageReceiver> Clone() override;

    virtual void OnGameReset();
    virtual void OnSceneAdd();
    virtual void OnSceneDel(uint8_t quiet);
    virtual void OnPostUpdate(const krStepData& step);
    virtual void SetTransform(krUpdateOrientationData* data);
    // The world transform alone, as the next start delays are seeded from it;
    // the components hear of a placement only through krUpdateOrientation.
    void SetTransform(const krMatrix34& matrix) { transform = matrix; }
    virtual void ForwardMessage(const krUpdateEffectVarData& data);

    krRunningGame& Game() const { return game_; }
    const krString& GetFileName() const { return name_; }
    bool GetAutoRelease() const { return autoRelease_; }
    // How many effects started this one (0 for one that no effect started).
    int32_t GetChainDepth() const { return lineage_.Get().Depth(); }
    // As the parent of the effects it starts: its place in the chain and the
    // family they join.
    krEffectLineage& ParentLineage() { return lineage_.Get().AsParent(name_); }
    // For effects started by another effect (or by what it threw): counted
    // in that family while it lives.
    void SetLineage(const krEffectLineage& lineage) { lineage_.Set(lineage); }
    // The effect whose components are being stepped now (their timing); null
    // outside one. What a component starts is that effect's child.
    static krEffectSystem* SteppingEffect();
    // The global effect of a level owns its game's cache of definitions.
    void AdoptCache(std::unique_ptr<krEffectCache> cache);
    // Null for every effect but a level's global one.
    const krEffectCache* Cache() const { return cache_.get(); }
    // Takes a preloaded definition as a permanent component that never enters
    // a scene; it leaves the cache when this effect goes.
    void AdoptDefinition(std::unique_ptr<krEffectSystem> definition);
    // Permanent component i: held, or in the scene by its id; null once it has gone.
    krMessageReceiver* PermanentPartOf(size_t i) const;
    // Whether its file had a PreloadFX element.
    bool PreloadRequested() const { return preloadRequested_; }

    std::vector<PermanentPart> permanentParts;
    std::vector<TimedPart> timedParts;
    // Paths of the destroy effects to choose from.
    std::vector<krString> destroyEffects;
    // The entity that caused the effect ("OwnerID"); 0 for none.
    int32_t ownerId = 0;
    krMatrix34 localOffset = krMatrix34::Identity;
    krMatrix34 transform = krMatrix34::Identity;
    krVertex velocity;
    krVertex angularVelocity;

protected:
    struct Empty
    {
    };
    // ConstructEmpty: no name, no components; derived effects set the name and Load.
    krEffectSystem(krRunningGame& game, Empty);
    void SetName(const krString& name) { name_ = name; }

private:
    // From the definition's records: clones of its prototypes.
    void CopyDefinition(const krEffectSystem& definition);
    void ReadFile();
    void StartPart(TimedPart& record);
    // The component of a record, waiting or started; null when it has none or has gone.
    krMessageReceiver* PartOf(const TimedPart& record) const;
    void DeletePart(TimedPart& record, bool quiet);
    void StartDestroyEffect();
    // Binds what a copied controller drives to this effect.
    void BindPart(krMessageReceiver* part);

    krRunningGame& game_;
    krString name_;
    bool autoRelease_ = false;
    krEffectMembership lineage_;
    bool preloadRequested_ = false;
    std::unique_ptr<krEffectCache> cache_;
};
