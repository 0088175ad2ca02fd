#pragma once
// What the effect tests drive: effect files in memory (written with the
// project's effect-file writer), a session scene stepped as the world steps
// it, a game with local player slots and their cameras, a console capture,
// and an effect component that keeps what its effect hands it.
#include "engine/core/math/krRandom.h"
#include "engine/core/scene/krPhaseMessages.h"
#include "engine/mesh/krMeshEntityMessages.h"
#include "engine/net/krNetScene.h"
#include "game/camera/krEntityCamera.h"
#include "game/fx/core/krEffectCache.h"
#include "game/fx/core/krEffectPartMakers.h"
#include "game/fx/core/krEffectSystem.h"
#include "game/fx/krLightEffectParts.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krTestFileSystem.h"
#include "tests/support/krTestRunningGame.h"
#include "tools/fx/EffectFileWriter.h"

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Keeps the messages its effect hands it; registered as the maker of a row.
class PartEar : public krMessageReceiver, public krXmlElementHandler
{
    KR_CLASS(PartEar, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<PartEar>& messages)
    {
        messages.Handle<krSceneAdd, &PartEar::OnAdd>();
        messages.Handle<krSceneDel, &PartEar::OnDel>();
        messages.Handle<krManualUpdate, &PartEar::OnStep>();
        messages.Handle<krUpdateOrientation, &PartEar::OnPlacement>();
        messages.Handle<krUpdateEffectVar, &PartEar::OnVariable>();
    }
    int32_t OnStartElement(krXmlParseContext& context, const char* name, const char**) override
    {
        context.Push(this);
        elements.emplace_back(name);
        return 1;
    }
    std::unique_ptr<krMessageReceiver> Clone() override
    {
        auto copy = std::make_unique<PartEar>();
        copy->elements = elements;
        copy->row = row;
        return copy;
    }

    void OnAdd() { ++adds; }
    void OnDel(uint8_t quiet) { removals.push_back(quiet); }
    void OnStep(const krManualUpdateData& step) { steps.push_back(step.stepTime); }
    void OnPlacement(const krUpdateOrientationData& placement) { placements.push_back(placement.transform); }
    void OnVariable(const krUpdateEffectVarData& variable)
    {
        variables.emplace_back(uint32_t(variable.variableId), variable.value ? variable.value : u"");
    }

    static krEffectPart Make(krRunningGame&) { return EffectPartOf(std::make_unique<PartEar>()); }

    std::vector<std::string> elements;
    // The dispatcher row it was made for, where a test says.
    int32_t row = -1;
    int32_t adds = 0;
    std::vector<uint8_t> removals;
    std::vector<float> steps;
    std::vector<krMatrix34> placements;
    std::vector<std::pair<uint32_t, std::u16string>> variables;
};

// Local player slots, each with a camera at a given place.
class SlotGame : public TestRunningGame
{
public:
    int32_t GetPlayerSlotCount() const override { return slots; }
    krEntityCamera* GetPlayerCamera(int32_t slot) const override
    {
        return slot >= 0 && size_t(slot) < cameras.size() ? cameras[size_t(slot)].get() : nullptr;
    }
    // The slot whose car has that id (cars[slot]), or -1.
    int32_t FindPlayerByCar(int32_t entityId) const override
    {
        for (size_t slot = 0; slot < cars.size() && int32_t(slot) < slots; ++slot)
            if (cars[slot] == entityId) return int32_t(slot);
        return -1;
    }
    krPhysicsWorld* GetPhysicsWorld() const override { return physicsWorld; }
    krEntityCamera& AddCamera(const krVertex& at)
    {
        cameras.push_back(std::make_unique<krEntityCamera>(nullptr));
        cameras.back()->position = at;
        slots = int32_t(cameras.size());
        return *cameras.back();
    }

    int32_t slots = 0;
    std::vector<std::unique_ptr<krEntityCamera>> cameras;
    std::vector<int32_t> cars;
    // The level's world, where a test gives one.
    krPhysicsWorld* physicsWorld = nullptr;
};

// The rows that make a component, in the dispatcher's order.
inline constexpr std::array<const char*, 23> kEffectPartRows = {"ParticleContainer",
                                                                "QuadContainer",
                                                                "MeshContainer",
                                                                "SoundContainer",
                                                                "TextureContainer",
                                                                "ShaderContainer",
                                                                "DecalContainer",
                                                                "ScreenParticleContainer",
                                                                "SparkContainer",
                                                                "LightContainer",
                                                                "CameraRumble",
                                                                "ForceField_Box",
                                                                "ForceField",
                                                                "ActionTrigger",
                                                                "MotionBlur",
                                                                "Sound",
                                                                "Light",
                                                                "ParticleEmitter",
                                                                "QuadEmitter",
                                                                "ScreenParticleEmitter",
                                                                "Emitter",
                                                                "ExplodingMesh",
                                                                "VarController"};

// Every row's maker as it was, given back when this goes: the makers are
// process-wide, so what one test registers or clears must not reach the next.
class SavedEffectPartMakers
{
public:
    SavedEffectPartMakers()
    {
        for (size_t i = 0; i < kEffectPartRows.size(); ++i)
            saved_[i] = FindEffectPartMaker(kEffectPartRows[i]);
    }
    ~SavedEffectPartMakers()
    {
        for (size_t i = 0; i < kEffectPartRows.size(); ++i)
            RegisterEffectPartMaker(kEffectPartRows[i], saved_[i]);
    }
    SavedEffectPartMakers(const SavedEffectPartMakers&) = delete;
    SavedEffectPartMakers& operator=(const SavedEffectPartMakers&) = delete;

private:
    std::array<krEffectPartMaker, kEffectPartRows.size()> saved_{};
};

// The ear fills the Sound row while the rig lives (a row no class of this
// folder fills); the rig and what derives from it register makers freely,
// and all of them go back as they were with the rig.
struct EffectRig
{
    EffectRig()
    {
        SeedRandom(1);
        RegisterLightEffectParts();
        RegisterEffectPartMaker("Sound", &PartEar::Make);
    }

    void Put(const std::string& path, const std::string& text)
    {
        files.Put(std::u16string(path.begin(), path.end()), text);
    }
    // The effect of that file, placed, with its owner, in the scene.
    krEffectSystem* Spawn(const std::string& path, const krVertex& at = {}, bool autoRelease = true)
    {
        auto effectOwned =
            std::make_unique<krEffectSystem>(game, krString::FromUtf8(path.c_str()), autoRelease);
        auto* effect = effectOwned.get();
        Place(*effect, at);
        scene.AddEntity(std::move(effectOwned));
        return effect;
    }
    static void Place(krMessageReceiver& effect, const krVertex& at)
    {
        krUpdateOrientationData placement{};
        placement.transform = krMatrix34::FromRotation(krMatrix33::Identity, at);
        krSendMessage<krUpdateOrientation>(effect, placement);
    }
    // One world step's post-update.
    void Step(float dt = 0.25f)
    {
        krStepData step{dt, 1.0f / dt, 1};
        scene.Broadcast<krPostUpdate>(step);
    }
    static krUpdateData UpdateOf(float dt)
    {
        krUpdateData update{};
        update.stepTime = dt;
        update.stepsPerSecond = 1.0f / dt;
        update.speedMultiplier = 1;
        return update;
    }
    // One world step: the update, then the post-update.
    void WorldStep(float dt)
    {
        krUpdateData update = UpdateOf(dt);
        scene.Broadcast<krUpdate>(update);
        Step(dt);
    }
    template <class Part> Part* PartOf(const krEffectSystem& effect, size_t i = 0)
    {
        if (i >= effect.timedParts.size()) return nullptr;
        krMessageReceiver* part = effect.timedParts[i].entityId != 0
                                      ? scene.GetEntity(effect.timedParts[i].entityId)
                                      : effect.timedParts[i].part.get();
        return part && part->IsKindOf(Part::ClassId) ? static_cast<Part*>(part) : nullptr;
    }
    // The containers of the effect leave the scene and go (the effect leaves them there).
    void DeleteContainers(const krEffectSystem& effect)
    {
        for (const krEffectSystem::PermanentPart& container : effect.permanentParts)
            scene.DeleteEntityById(container.entityId, true);
    }
    // The entities of that class in the scene, in the order they joined it.
    template <class Entity> std::vector<Entity*> All() const
    {
        std::vector<krMessageReceiver*> found;
        scene.FindAllEntitiesOfClass(found, Entity::ClassId);
        std::vector<Entity*> out;
        for (krMessageReceiver* entity : found)
            out.push_back(static_cast<Entity*>(entity));
        return out;
    }
    std::vector<krEffectSystem*> Effects() const
    {
        std::vector<krMessageReceiver*> found;
        scene.FindAllEntitiesOfClass(found, krEffectSystem::ClassId);
        std::vector<krEffectSystem*> effects;
        for (krMessageReceiver* entity : found)
            effects.push_back(static_cast<krEffectSystem*>(entity));
        return effects;
    }

    // First, so that it goes last.
    SavedEffectPartMakers savedMakers;
    MemoryFileSystem files;
    ConsoleCapture console{1};
    SlotGame game;
    krNetScene scene;
};
