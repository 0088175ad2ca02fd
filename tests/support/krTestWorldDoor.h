#pragma once
// A scene's way into a physics world made elsewhere: takes the geometry in and
// out that entities of its scene ask for (krGeometryAdd, krGeometryDel), as
// the game root does. Header-only; for tests and benchmarks.
#include "engine/core/base/krClass.h"
#include "engine/physics/world/krGeometry.h"
#include "engine/physics/krPhysicsMessages.h"
#include "engine/physics/world/krPhysicsWorld.h"

class TestWorldDoor : public krMessageReceiver
{
    KR_CLASS(TestWorldDoor, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<TestWorldDoor>& messages)
    {
        messages.Handle<krGeometryAdd, &TestWorldDoor::OnAdd>();
        messages.Handle<krGeometryDel, &TestWorldDoor::OnDel>();
    }
    explicit TestWorldDoor(krPhysicsWorld* into = nullptr) : world(into) {}

    krPhysicsWorld* world;

private:
    void OnAdd(krGeometryMessageData* add) { add->geometry->AddToWorld(world); }
    void OnDel(krGeometryMessageData* del) { del->geometry->RemoveFromWorld(world); }
};
