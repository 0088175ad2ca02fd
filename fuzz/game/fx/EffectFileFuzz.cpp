// Effect files from the fuzzer: the effect reads the file, a definition of it
// serves a cached spawn, and both enter a scene beside a local player's
// camera and run 60 steps with the debug views on; every timing stays as
// read and nothing outlives its scene. Generated sound files, one that does
// not decode among them, are there for the containers and sounds to load on
// the silent audio device. A mesh container "Debris" of two box meshes is in
// the registry before the file is read, and the mesh-throwing kinds are
// registered, so emitters of the file throw meshes. A spark container
// "Sparks" and a decal container "Marks" are registered too, the level's
// world holds one box for decal probes to hit, and "FX\Ember.xml" is there
// for effect emitters to throw (as is the file itself).
// The scene's owner keeps a physics world with bodies around the effect,
// which collides every step, so force fields of the file push and damage them.
#include "engine/core/config/krVariables.h"
#include "engine/core/scene/krPhaseMessages.h"
#include "engine/devices/audio/krSoundFactory.h"
#include "engine/net/krNetConnectionManager.h"
#include "engine/net/krNetScene.h"
#include "engine/physics/world/krPhysicsWorld.h"
#include "engine/physics/world/krShapeGeometries.h"
#include "engine/runtime/krEngine.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzFiles.h"
#include "game/camera/krEntityCamera.h"
#include "game/carattach/krMeshObjectKinds.h"
#include "game/fx/core/krEffectCache.h"
#include "game/fx/core/krEffectSystem.h"
#include "game/forcefields/krFieldEffectParts.h"
#include "game/fx/krLightEffectParts.h"
#include "game/fx/mesh/krFileContainerParts.h"
#include "game/fx/mesh/krMeshContainer.h"
#include "game/fx/mesh/krMeshEffectParts.h"
#include "game/fx/particles/krDecalContainer.h"
#include "game/fx/particles/krParticleEffectParts.h"
#include "game/fx/particles/krSparkContainer.h"
#include "game/fx/sound/krSoundEffectParts.h"
#include "tests/support/krTestRunningGame.h"
#include "tests/support/krTestWorldOwner.h"
#include "tools/mesh/MeshWriter.h"
#include "tools/sound/SoundWriter.h"

#include <memory>
#include <string_view>
#include <vector>

namespace
{
class OneCameraGame : public TestRunningGame
{
public:
    int32_t GetPlayerSlotCount() const override { return 1; }
    krEntityCamera* GetPlayerCamera(int32_t slot) const override { return slot == 0 ? &camera : nullptr; }
    // The player's car is the effect's owner, so HitID 7 picks the player.
    int32_t FindPlayerByCar(int32_t entityId) const override { return entityId == 7 ? 0 : -1; }
    krPhysicsWorld* GetPhysicsWorld() const override { return world; }
    mutable krEntityCamera camera{nullptr};
    krPhysicsWorld* world = nullptr;
};

// The level's world: one box whose top is at y 1 under the effects.
struct EffectFuzzLevel
{
    EffectFuzzLevel()
    {
        const krVertex bounds[2] = {{-64, 0, -64}, {64, 0, 64}};
        world.CreateSpace(bounds, 2);
        box.SetPosition({3, 0, 4});
        box.SetCategoryBits(1);
        box.SetCollideBits(0xFFFFFFFFu);
        world.AddGeometry(&box);
    }
    ~EffectFuzzLevel() { world.RemoveGeometry(&box); }
    krPhysicsWorld world;
    krBoxGeometry box{{4, 1, 4}};
};

// A container of the kind declared by that element, in the registry.
template <class Container>
void DeclareFuzzContainer(Container& container, const char* element, const char** declared)
{
    krXmlParseContext reading(container);
    container.OnStartElement(reading, element, declared);
    container.OnSceneAdd();
}

// The silent device and the sound loaders, once for the process.
const std::string& EffectFuzzWav()
{
    static const std::string wav = []
    {
        krEngine::Global().Init(nullptr, CreateAudioDevice(1), nullptr);
        AddDefaultSoundFolderAndLoaders();
        const sound::Bytes bytes = sound::WriteWav(sound::ToneWav({22050, 1, 0.01, 440.0, 0.5}));
        return std::string(bytes.begin(), bytes.end());
    }();
    return wav;
}

// A 1 × 1 × 1 box on a body in the world, which hears the damage it gets.
struct EffectFuzzBody
{
    EffectFuzzBody(krPhysicsWorld& world, const krVertex& at) : body(&world)
    {
        body.SetGeometry(&box);
        body.SetMass(100.0f);
        body.SetPosition(at);
        body.Enable();
        box.SetCategoryBits(0x4);
        world.AddGeometry(&box);
    }
    krBoxGeometry box{krVertex{0.5f, 0.5f, 0.5f, 0.0f}};
    krBody body;
};

std::string MeshText(float half)
{
    const std::vector<uint8_t> bytes =
        meshfile::WriteMesh(meshfile::BoxMesh({half, half, half, 0.0f}, "Debris.KRS"));
    return std::string(bytes.begin(), bytes.end());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RegisterLightEffectParts();
    RegisterParticleEffectParts();
    RegisterSoundEffectParts();
    RegisterTextureAndShaderContainers();
    RegisterMeshEffectParts();
    RegisterFieldEffectParts();
    static const bool kinds = (RegisterMeshObjectKinds(), true);
    (void)kinds;
    static const std::string debris1 = MeshText(0.2f);
    static const std::string debris2 = MeshText(0.5f);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    fuzz::FuzzFiles files;
    files.Put(u"FX\\Fuzz.xml", text);
    files.Put(u"Audio\\FX\\Hit1.wav", EffectFuzzWav());
    files.Put(u"Audio\\FX\\Hit2.wav", EffectFuzzWav());
    files.Put(u"Audio\\FX\\Torn.wav", std::string_view(EffectFuzzWav()).substr(0, 30));
    files.Put(u"Models\\Debris1.KRM", debris1);
    files.Put(u"Models\\Debris2.KRM", debris2);
    files.Put(u"FX\\Ember.xml", "<FX><Null TTL=\"0.1\"/></FX>");
    EffectFuzzLevel level;
    OneCameraGame game;
    game.world = &level.world;
    krMeshContainer debris(game);
    const char* declared[] = {"Name", "Debris", "FileName", "Models\\Debris*.KRM", nullptr};
    DeclareFuzzContainer(debris, "MeshContainer", declared);
    krSparkContainer sparks(game);
    const char* sparkPool[] = {"Name", "Sparks", "MaxSparks", "64", nullptr};
    DeclareFuzzContainer(sparks, "SparkContainer", sparkPool);
    krDecalContainer marks(game);
    const char* decalPool[] = {"Name", "Marks", "Count", "16", nullptr};
    DeclareFuzzContainer(marks, "DecalContainer", decalPool);
    krVariables.Set(krString(u"ShowRumble"), krString(u"1"));
    krVariables.Set(krString(u"ShowForceField"), krString(u"1"));
    TestWorldOwner world;
    std::vector<std::unique_ptr<EffectFuzzBody>> bodies;
    for (int i = 0; i < 4; ++i)
        bodies.push_back(
            std::make_unique<EffectFuzzBody>(world.world, krVertex{2.0f + float(i), 4.0f, 0.5f, 0.0f}));
    {
        krNetScene scene;
        scene.SetSceneReceiver(&world);
        auto definition = std::make_unique<krEffectSystem>(game, krString(u"FX\\Fuzz.xml"), true);
        for (const krEffectSystem::TimedPart& record : definition->timedParts)
            FUZZ_CHECK(record.prototype == nullptr || record.part != nullptr);
        auto cache = std::make_unique<krEffectCache>(game);
        cache->Insert(definition->GetFileName().Hash(), definition.get());
        auto cached = std::make_unique<krEffectSystem>(game, krString(u"FX\\Fuzz.xml"), true);
        FUZZ_CHECK(cached->timedParts.size() == definition->timedParts.size() &&
                   cached->permanentParts.empty());
        cache.reset();
        for (std::unique_ptr<krEffectSystem>* effect : {&definition, &cached})
        {
            krUpdateEffectVarData owner{EffectVarOwnerId(), u"7"};
            krSendMessage<krUpdateEffectVar>(**effect, owner);
            krUpdateEffectVarData hit{int32_t(krString(u"HitID").Hash()), u"7"};
            krSendMessage<krUpdateEffectVar>(**effect, hit);
            krUpdateOrientationData placement{};
            placement.transform = krMatrix34::FromRotation(krMatrix33::Identity, {3.0f, 4.0f, 0.0f, 0.0f});
            krSendMessage<krUpdateOrientation>(**effect, placement);
            scene.AddEntity(std::move(*effect));
        }
        krRenderContext render;
        render.pass = 26;
        for (int step = 0; step < 60; ++step)
        {
            krUpdateData update{};
            update.stepTime = 1.0f / 60.0f;
            update.stepsPerSecond = 60.0f;
            update.speedMultiplier = 1;
            world.world.Collide();
            scene.Broadcast<krUpdate>(update);
            krStepData post{1.0f / 60.0f, 60.0f, 1};
            scene.Broadcast<krPostUpdate>(post);
            scene.Broadcast<krRender>(render);
            world.world.Step(1.0f / 60.0f);
        }
    }
    for (const auto& body : bodies)
        world.world.RemoveGeometry(&body->box);
    krVariables.Set(krString(u"ShowRumble"), krString(u"0"));
    krVariables.Set(krString(u"ShowForceField"), krString(u"0"));
    return 0;
}
