#pragma once
// The timed effect component behind every "...Emitter" element that no pool
// emitter claims: at the spawn rate of the pool emitters (random intervals,
// amount variable, distance gate) it places each spawn with its Pos and Vel
// shapes in the effect's frame and has its kind, made from the element's
// name through the kinds' table, make the entity there. Every element of its
// definition reaches the kind too.
#include "engine/core/base/krClass.h"
#include "engine/core/scene/krPhaseMessages.h"
#include "engine/core/scene/krScene.h"
#include "engine/mesh/krMeshEntityMessages.h"
#include "game/fx/core/krXmlElementHandler.h"
#include "game/fx/mesh/krEmitterKindFactory.h"
#include "game/fx/particles/krEmitterSpawn.h"
#include "game/fx/particles/krEntityEmitterKind.h"

#include <cstdint>
#include <map>
#include <memory>

class krEntityEmitter : public krMessageReceiver, public krXmlElementHandler
{
    KR_CLASS(krEntityEmitter, krMessageReceiver)
public:
    // A runaway rate spawns this many in one update and drops the rest of its debt.
    static constexpr size_t kMaxSpawnsPerUpdate = 256;

    static void DeclareMessages(krMessageDeclarer<krEntityEmitter>& messages)
    {
        messages.Handle<krManualUpdate, &krEntityEmitter::OnManualUpdate>();
        messages.Handle<krUpdateOrientation, &krEntityEmitter::OnUpdateOrientation>();
        messages.Handle<krUpdateEffectVar, &krEntityEmitter::OnUpdateEffectVar>();
    }

    // The kinds, keyed by the name hash of the element (HashStringA).
    static std::map<uint32_t, krEmitterKindFactory*>& EmitterKinds();

    // Spawns near the cameras of that game's players; its kind is made for that game.
    explicit krEntityEmitter(krRunningGame& game) : game_(game) {}
    // The emitter of one effect instance: the settings with copies of the
    // shapes and the kind, the accumulator at 0.
    krEntityEmitter(const krEntityEmitter& other);
    krEntityEmitter& operator=(const krEntityEmitter&) = delete;

    // Its own element (any name ending in "Emitter": the kind of that name,
    // SpawnFreq0/1, AmountVar, MaxSpawnDistance), Pos and Vel; every element
    // then goes to the kind.
    int32_t OnStartElement(krXmlParseContext& context, const char* name, const char** attributes) override;
    std::unique_ptr<krMessageReceiver> Clone() override { return std::make_unique<krEntityEmitter>(*this); }

    virtual void OnManualUpdate(const krManualUpdateData& update);
    virtual void OnUpdateOrientation(const krUpdateOrientationData& data) { placement.Place(data); }
    // The amount variable sets the amount; "OwnerID" names the kind's owner.
    virtual void OnUpdateEffectVar(const krUpdateEffectVarData& data);

    // The kind makes one entity at the point, turned and moving as given.
    void EmitOne(krScene* scene, const krVertex& point, const krQuaternion& orientation,
                 const krVertex& velocity);

    // Null until an element names a kind.
    krEntityEmitterKind* GetKind() const { return kind_.get(); }

    krEmitterSpawn spawn;
    krEmitterPlacement placement;

private:
    krRunningGame& game_;
    std::unique_ptr<krEntityEmitterKind> kind_;
};
