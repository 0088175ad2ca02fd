// Fuzzed effect-file elements read through an entity emitter into the
// mesh-throwing kinds, then a few throws into a scene with a physics world and
// a few steps of it: whatever the definition, a throw adds at most one mesh,
// its numbers stay finite, and updates, collision passes and steps run over it.
#include "engine/core/scene/krPhaseMessages.h"
#include "engine/core/scene/krScene.h"
#include "engine/mesh/krMesh.h"
#include "engine/mesh/krMeshEntityMessages.h"
#include "fuzz/support/FuzzCheck.h"
#include "game/carattach/emitters/krPhysicsMeshBase.h"
#include "game/carattach/krMeshObjectKinds.h"
#include "game/fx/mesh/krEntityEmitter.h"
#include "tests/game/carattach/emitters/RockContainer.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krTestRunningGame.h"
#include "tests/support/krTestWorldOwner.h"

#include <cmath>
#include <expat.h>
#include <memory>

namespace
{

// The rocks the definitions name in their game, and effect files their
// patterns find.
struct EmitterWorld
{
    EmitterWorld()
    {
        RegisterMeshObjectKinds();
        rockContainer.files.Put(u"FX\\Hit.xml", "<Effect/>");
        rockContainer.files.Put(u"FX\\Scrape.xml", "<Effect/>");
    }

    TestRunningGame game;
    RockContainer rockContainer{game};
};

void OnStart(void* user, const XML_Char* name, const XML_Char** attributes)
{
    FeedEmitter(*static_cast<krEntityEmitter*>(user), name, attributes);
}

bool IsFinite(const krVertex& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static EmitterWorld world;
    RecordingSink console;
    krConsoleHub::Global()->AddSink(&console);

    krEntityEmitter emitter(world.game);
    XML_Parser parser = XML_ParserCreate(nullptr);
    XML_SetUserData(parser, &emitter);
    XML_SetStartElementHandler(parser, &OnStart);
    XML_Parse(parser, reinterpret_cast<const char*>(data), int(size), 1);
    XML_ParserFree(parser);

    if (emitter.GetKind())
    {
        TestWorldOwner owner;
        ThrowScene* scene = new ThrowScene;
        scene->SetSceneReceiver(&owner);
        krEntityEmitter instance(emitter);
        SendEffectVar(instance, EffectVarOwnerId(), u"7");
        for (int i = 0; i < 3; ++i)
        {
            const uint32_t before = scene->GetNextId();
            instance.EmitOne(scene, {64.0f + float(i), 2.0f, 64.0f, 0.0f}, {}, {1.0f, 0.0f, 0.0f, 0.0f});
            FUZZ_CHECK(scene->GetNextId() - before <= 1);
        }
        for (int step = 0; step < 4; ++step)
        {
            krUpdateData update{};
            update.stepTime = 1.0f / 60;
            scene->Broadcast<krUpdate>(update);
            owner.world.Collide();
            owner.world.Step(update.stepTime);
            owner.world.SendContactForces();
        }
        std::vector<krMessageReceiver*> meshes;
        scene->GetEntitiesHandling(meshes, krContact::ClassId);
        for (krMessageReceiver* entity : meshes)
        {
            auto* mesh = dynamic_cast<krPhysicsMeshBase*>(entity);
            FUZZ_CHECK(mesh != nullptr);
            FUZZ_CHECK(std::isfinite(mesh->Lifetime));
            if (mesh->HasBody()) FUZZ_CHECK(IsFinite(mesh->Body().GetPosition()));
        }
        scene->Destroy();
    }
    krConsoleHub::Global()->RemoveSink(&console);
    return 0;
}
