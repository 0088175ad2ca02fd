#pragma once
// A physics world owned the way the game root owns its world: it makes the
// bodies and takes the geometry in and out that entities of its scene ask for
// (krBodyInit, krGeometryAdd, krGeometryDel). Header-only; for tests,
// benchmarks and fuzz harnesses.
#include "engine/core/base/krClass.h"
#include "engine/physics/world/krBody.h"
#include "engine/physics/krPhysicsGlobals.h"
#include "engine/physics/krPhysicsMessages.h"
#include "engine/physics/space/krQuadTreeSpace.h"
#include "engine/physics/world/krPhysicsWorld.h"

class TestWorldOwner : public krMessageReceiver
{
    KR_CLASS(TestWorldOwner, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<TestWorldOwner>& messages)
    {
        messages.Handle<krBodyInit, &TestWorldOwner::OnBodyInit>();
        messages.Handle<krGeometryAdd, &TestWorldOwner::OnGeometryAdd>();
        messages.Handle<krGeometryDel, &TestWorldOwner::OnGeometryDel>();
    }

    // With workers, the collision pass runs on that many threads.
    explicit TestWorldOwner(int32_t threads = 0)
    {
        MulticorePhysicsFlag = threads > 0 ? 1 : 0;
        krQuadTreeSpace::SetProcessorCountForTests(threads);
        const krVertex bounds[2] = {{0, 0, 0}, {256, 0, 256}};
        world.CreateSpace(bounds, 6);
        MulticorePhysicsFlag = 0;
        krQuadTreeSpace::SetProcessorCountForTests(0);
        world.SetGravity({0.0f, -10.0f, 0.0f, 0.0f});
    }

    krPhysicsWorld world;

private:
    void OnBodyInit(krBodyInitData* data) { data->body->Create(&world); }
    void OnGeometryAdd(krGeometryMessageData* data) { world.AddGeometry(data->geometry); }
    void OnGeometryDel(krGeometryMessageData* data) { world.RemoveGeometry(data->geometry); }
};
