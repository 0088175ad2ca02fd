// Meshes thrown onto a floor while the collision pass runs on worker threads:
// their contacts come on the workers, and the effects they start are made on
// the main thread once the pass is over, as many as with one thread.
#include "engine/physics/world/krGeometry.h"
#include "tests/game/carattach/emitters/EmitterTestSupport.h"
#include "tests/support/krSceneTestEntity.h"

#include <gtest/gtest.h>

namespace
{

class Floor : public krMessageReceiver
{
    KR_CLASS(Floor, krMessageReceiver)
public:
    Floor() : shape({200.0f, 1.0f, 200.0f, 0.0f})
    {
        shape.receiver = this;
        shape.SetCategoryBits(0x1);
        shape.SetPosition({128, -1, 128, 0});
        shape.SetStatic();
    }
    krBoxGeometry shape;
};

class ThrownOntoAFloor : public EmitterTest
{
protected:
    explicit ThrownOntoAFloor(int32_t threads) : EmitterTest(threads)
    {
        files.Put(u"FX\\Hit.xml", "<Effect/>");
        floor = krAddToScene(*scene, std::make_unique<Floor>());
        owner->world.AddGeometry(&floor->shape);
        krEntityEmitter emitter = Emitter({{"BoxMeshEmitter", "Container", "Rocks"},
                                           {"TTL", "Min", "30", "Max", "30"},
                                           {"Collision", "World", "1"},
                                           {"DestroyType", "World", "1", "Delay", "10"},
                                           {"HitEffect", "FileName", "FX\\Hit.xml"}});
        for (int i = 0; i < kMeshes; ++i)
            Throw(emitter, {float(8 + (i % 16) * 15), 1.0f + float(i % 3), float(8 + (i / 16) * 15), 0});
    }
    ~ThrownOntoAFloor() override { owner->world.RemoveGeometry(&floor->shape); }

    // Steps until every mesh has hit the floor (or a second has gone); the
    // number of effects after each collision pass never falls behind the hits
    // recorded by then.
    size_t Run()
    {
        for (int step = 0; step < 60; ++step)
        {
            krUpdateData update{};
            update.stepTime = 1.0f / 60;
            scene->Broadcast<krUpdate>(update);
            owner->world.Collide();
            EXPECT_EQ(Effects().size(), Hits());
            owner->world.Step(1.0f / 60);
            owner->world.SendContactForces();
        }
        return Effects().size();
    }

    size_t Hits() const
    {
        std::vector<krMessageReceiver*> meshes;
        scene->GetEntitiesHandling(meshes, krContact::ClassId);
        size_t hits = 0;
        for (krMessageReceiver* entity : meshes)
            if (auto* mesh = dynamic_cast<krPhysicsMeshBase*>(entity); mesh && mesh->HitEffect.IsEmpty())
                ++hits;
        return hits;
    }

    static constexpr int kMeshes = 64;
    Floor* floor = nullptr;
};

class krPhysicsMeshOneThread : public ThrownOntoAFloor
{
protected:
    krPhysicsMeshOneThread() : ThrownOntoAFloor(0) {}
};

class krPhysicsMeshThreads : public ThrownOntoAFloor
{
protected:
    krPhysicsMeshThreads() : ThrownOntoAFloor(4) {}
};

TEST_F(krPhysicsMeshOneThread, EveryMeshStartsItsHitEffectOnce)
{
    EXPECT_EQ(Run(), size_t(kMeshes));
}

TEST_F(krPhysicsMeshThreads, ContactsOnWorkersStartTheSameEffectsAfterThePass)
{
    EXPECT_EQ(Run(), size_t(kMeshes));
}

} // namespace
