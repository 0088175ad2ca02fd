// Thrown-out drivers landing on a stunt-score trigger and on a destroyable
// object, and drivers and cars falling into the ocean, with the collision pass
// on four workers: the triangle-contact handlers keep their marks under the
// world's contact lock and leave events and splashes to the main thread, so
// each driver scores once on the trigger, only one scores on the object, and
// everything splashes exactly once.
#include "engine/physics/world/krBody.h"
#include "game/fx/core/krEffectSystem.h"
#include "game/world/objects/krDestroyableObject.h"
#include "game/world/objects/krOcean.h"
#include "game/world/objects/krSkarvolTrigger.h"
#include "tests/game/world/objects/krContactPartiesRig.h"
#include "tests/game/world/objects/krWorldObjectRig.h"
#include "tests/support/krSceneTestEntity.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

// The object's mesh triangles as the level's static collision.
void AddCollision(krWorldObjectBase& object, krPhysicsWorld& physics)
{
    krTriMeshGeometry& geometry = object.collisionGeometry;
    geometry.SetData(object.mesh->triangles);
    geometry.SetCategoryBits(1);
    geometry.SetCollideBits(0);
    geometry.receiver = &object;
    geometry.SetTransform(*object.transform);
    geometry.SetStatic();
    physics.AddGeometry(&geometry);
}

// A falling body for the geometry, at the place.
std::unique_ptr<krBody> Drop(krPhysicsWorld& physics, krGeometry& geometry, const krVertex& at)
{
    auto body = std::make_unique<krBody>();
    body->Create(&physics);
    body->SetGeometry(&geometry);
    body->SetMass(1.0f);
    body->SetSphereInertia(0.5f);
    geometry.AddToWorld(&physics);
    body->SetPosition(at);
    body->Enable();
    return body;
}

TEST(WorldObjectThreads, RagdollsScoreAndEverythingSplashesOnceOnFourWorkers)
{
    ContactGame game(true);
    game.physics.SetGravity({0.0f, -20.0f, 0.0f, 0.0f});
    WorldObjectRig objects{1, game};
    krTriMeshData& ground = *objects.render.meshes[0].triangles;
    ground.GetVertices() = {{-30, 0, -30, 0}, {30, 0, -30, 0}, {30, 0, 30, 0}, {-30, 0, 30, 0}};
    ground.GetIndices() = {{{0, 2, 1}}, {{0, 3, 2}}};
    ground.Build();
    krSkarvolTrigger& trigger =
        *objects.Place<krSkarvolTrigger>(-40.0f, ObjectParameters({{u"Score", u"5"}, {u"ExtraSteer", u"1"}}));
    krOcean& sea = *objects.Place<krOcean>(40.0f);
    krDestroyableObject& sign =
        *objects.Place<krDestroyableObject>(120.0f, ObjectParameters({{u"HP", u"1e9"}, {u"Score", u"9"}}));
    AddCollision(trigger, game.physics);
    AddCollision(sea, game.physics);
    AddCollision(sign, game.physics);

    EventCar owner;
    EventCar signOwner;
    std::vector<krTestOccupant*> onTrigger, inSea;
    std::vector<std::unique_ptr<krBody>> bodies;
    std::vector<std::unique_ptr<EventCar>> cars;
    // Everything straddles the space's middle line x = 0, so each falling
    // body is a job of its own and the workers meet the same objects at once.
    for (int i = 0; i < 16; ++i)
    {
        const float z = float(i) * 2.4f - 18.0f;
        for (float centre : {-40.0f, 40.0f})
        {
            auto* figure = krAddToScene(objects.scene, Ragdoll(&owner));
            (centre < 0.0f ? onTrigger : inSea).push_back(figure);
            bodies.push_back(Drop(game.physics, figure->bone, {0.0f, 1.0f, centre + z, 0.0f}));
        }
        auto* onSign = krAddToScene(objects.scene, Ragdoll(&signOwner));
        bodies.push_back(Drop(game.physics, onSign->bone, {0.0f, 1.0f, 120.0f + z, 0.0f}));
        auto& car = *cars.emplace_back(std::make_unique<EventCar>());
        car.chassis.SetCollideBits(1);
        bodies.push_back(Drop(game.physics, car.chassis, {0.0f, 4.0f, 40.0f + z, 0.0f}));
    }

    for (int step = 0; step < 90; ++step)
    {
        game.physics.Collide();
        game.physics.Step(1.0f / 60.0f);
        game.physics.SendContactForces();
    }

    EXPECT_EQ(owner.Events("HUD_StuntScore").size(), onTrigger.size());
    EXPECT_EQ(signOwner.Events("HUD_StuntScore").size(), 1u) << "the object scores its first driver only";
    EXPECT_EQ(trigger.scoredEntities.size(), onTrigger.size());
    for (const krTestOccupant* figure : onTrigger)
        EXPECT_EQ(figure->steeringTimeLeft, 1.0f);
    for (const krTestOccupant* figure : inSea)
        EXPECT_EQ(figure->splashed, 1);
    EXPECT_EQ(EffectsOf(objects.scene, u"FX\\Plons_Character.xml").size(), inSea.size());
    EXPECT_EQ(EffectsOf(objects.scene, u"FX\\Plons.xml").size(), cars.size());
    for (const auto& car : cars)
        EXPECT_TRUE(car->inputLocked);
}

} // namespace
