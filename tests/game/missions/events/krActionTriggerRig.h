#pragma once
// What the action trigger tests drive: effect files in memory, a session scene
// whose owner keeps the physics world, cars with a body and a box that keep the
// action messages they hear, a game that says which cars are local players',
// and an effect component that keeps the placements and variables its effect hands
// it. Header-only, so that the ThreadSanitizer build takes it alone.
#include "engine/core/scene/krPhaseMessages.h"
#include "engine/mesh/krMeshEntityMessages.h"
#include "engine/net/krNetScene.h"
#include "engine/physics/world/krBody.h"
#include "engine/physics/world/krShapeGeometries.h"
#include "game/base/messages/krPlayMessages.h"
#include "game/fx/core/krEffectCache.h"
#include "game/fx/core/krEffectPartMakers.h"
#include "game/fx/core/krEffectSystem.h"
#include "game/missions/events/krActionTrigger.h"
#include "tests/support/krSceneTestEntity.h"
#include "tests/support/krTestFileSystem.h"
#include "tests/support/krTestRunningGame.h"
#include "tests/support/krTestWorldOwner.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

// A 2 × 2 × 2 box on a body, its own receiver; keeps what it hears.
class TouchCar : public krMessageReceiver
{
    KR_CLASS(TouchCar, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<TouchCar>& messages)
    {
        messages.Handle<krActionMessage, &TouchCar::OnAction>();
        messages.Handle<krActionHitMessage, &TouchCar::OnHit>();
    }
    TouchCar(krPhysicsWorld& world, const krVertex& at) : world_(world), body(&world)
    {
        body.SetGeometry(&box);
        body.SetPosition(at);
        box.receiver = this;
        box.SetCategoryBits(0x4);
        world_.AddGeometry(&box);
    }
    ~TouchCar() override { world_.RemoveGeometry(&box); }

    void OnAction(const krActionMessageData& action)
    {
        actions.push_back({int32_t(action.type), action.owner});
    }
    void OnHit(const krEntityIdData& hit) { hits.push_back(hit.entity); }

    krPhysicsWorld& world_;
    krBoxGeometry box{krVertex{1.0f, 1.0f, 1.0f, 0.0f}};
    krBody body;
    // Code and owner of each action message.
    std::vector<std::pair<int32_t, int32_t>> actions;
    std::vector<int32_t> hits;
};

// Keeps the placements and variables its effect hands it.
class VarEar : public krMessageReceiver, public krXmlElementHandler
{
    KR_CLASS(VarEar, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<VarEar>& messages)
    {
        messages.Handle<krUpdateOrientation, &VarEar::OnPlacement>();
        messages.Handle<krUpdateEffectVar, &VarEar::OnVariable>();
        messages.Handle<krManualUpdate, &VarEar::OnStep>();
    }
    int32_t OnStartElement(krXmlParseContext& context, const char*, const char**) override
    {
        context.Push(this);
        return 1;
    }
    std::unique_ptr<krMessageReceiver> Clone() override { return std::make_unique<VarEar>(); }

    void OnPlacement(const krUpdateOrientationData& placement) { placements.push_back(placement.transform); }
    void OnVariable(const krUpdateEffectVarData& variable)
    {
        variables.emplace_back(variable.variableId, variable.value ? variable.value : u"");
    }
    void OnStep() { ++steps; }

    static krEffectPart Make(krRunningGame&) { return EffectPartOf(std::make_unique<VarEar>()); }

    std::vector<krMatrix34> placements;
    std::vector<std::pair<int32_t, std::u16string>> variables;
    int32_t steps = 0;
};

class ActionGame : public TestRunningGame
{
public:
    bool IsPlayerCar(int32_t entityId) const override
    {
        return std::find(playerCars.begin(), playerCars.end(), entityId) != playerCars.end();
    }
    std::vector<int32_t> playerCars;
};

// A scene whose owner keeps the physics world (on that many collision
// threads), with the action trigger and the ear as effect components.
struct ActionRig
{
    explicit ActionRig(int32_t threads = 0) : owner(threads)
    {
        RegisterActionTriggerElement();
        // The ear fills the effect files' Sound row while no effect sound does.
        RegisterEffectPartMaker("Sound", &VarEar::Make);
        scene.SetNextEntityId(0x20000);
        scene.SetSceneReceiver(&owner);
    }

    TouchCar* Car(const krVertex& at)
    {
        return krAddToScene(scene, std::make_unique<TouchCar>(owner.world, at));
    }
    // The effect of that file (its text under "FX\\"), placed and in the scene.
    krEffectSystem* Spawn(const std::string& name, const std::string& text,
                          const krMatrix34& placement = krMatrix34::Identity)
    {
        files.Put(u"FX\\" + std::u16string(name.begin(), name.end()), text);
        return Place(
            std::make_unique<krEffectSystem>(game, krString::FromUtf8(("FX\\" + name).c_str()), true),
            placement);
    }
    krEffectSystem* Place(std::unique_ptr<krEffectSystem> effect, const krMatrix34& placement)
    {
        krUpdateOrientationData at{};
        at.transform = placement;
        krSendMessage<krUpdateOrientation>(*effect, at);
        return krAddToScene(scene, std::move(effect));
    }
    template <class Part> Part* PartOf(const krEffectSystem& effect, size_t i = 0)
    {
        krMessageReceiver* part = scene.GetEntity(effect.timedParts.at(i).entityId);
        return part && part->IsKindOf(Part::ClassId) ? static_cast<Part*>(part) : nullptr;
    }
    static void SetOwner(krMessageReceiver& effect, const char16_t* text)
    {
        krUpdateEffectVarData variable{EffectVarOwnerId(), text};
        krSendMessage<krUpdateEffectVar>(effect, variable);
    }
    static void Step(krMessageReceiver& part, float dt)
    {
        krUpdateData step{};
        step.stepTime = dt;
        krSendMessage<krUpdate>(part, step);
    }
    void Collide() { owner.world.Collide(); }

    MemoryFileSystem files;
    ActionGame game;
    TestWorldOwner owner;
    krNetScene scene;
};
