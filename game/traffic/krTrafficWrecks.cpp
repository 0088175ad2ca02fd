/*
 * Turns hit traffic cars into physical wrecks and takes wrecks back once no viewer sees them.
 * Wreck records move between a free list and an active list. MakeWrecks takes one free record per
 * hit car, hands it the car's geometry and a new box-inertia body, takes the car off its route and
 * adds it to freeCars. RetireWrecks and ReleaseWreck undo this: they destroy the body and geometry
 * and return the record to the free list.
 */
#include "engine/physics/world/krPhysicsWorld.h"
#include "game/base/records/krCollisionCategories.h"
#include "game/traffic/krTraffic.h"
#include "game/traffic/krTrafficLists.h"

namespace
{
constexpr float kTrafficWreckMass = 1000.0f;
constexpr uint32_t kTrafficWreckCollides =
    krCollisionCategory::kWorld | krCollisionCategory::kTram | krCollisionCategory::kBody;
} // namespace

void krTraffic::MakeWrecks()
{
    krPhysicsWorld* world = Game().GetPhysicsWorld();
    for (krTrafficRoute& route : network.routes)
        for (krTrafficCar *car = route.carsHead, *following = nullptr; car; car = following)
        {
            following = car->next;
            // Without a free record or a world to fall in, the car waits.
            if (!car->hit || !freeHead || !world) continue;
            krTrafficWreck& wreck = *freeHead;
            krListUnlink(freeHead, freeTail, &wreck);
            krListAppend(activeHead, activeTail, &wreck);
            wreck.model = car->model;
            // The car's geometry moves to the wreck and is re-categorised there.
            wreck.geometry = std::move(car->geometry);
            wreck.geometry->SetCategoryBits(krCollisionCategory::kTraffic | krCollisionCategory::kBody);
            wreck.geometry->SetCollideBits(kTrafficWreckCollides);
            wreck.shape = {nullptr, &wreck};
            // The geometry's user pointer leads to the wreck's shape, whose second field is the
            // wreck itself.
            wreck.geometry->userPointer = &wreck.shape;
            wreck.body = std::make_unique<krBody>(world);
            wreck.body->SetGeometry(wreck.geometry.get());
            wreck.body->SetMass(kTrafficWreckMass);
            const krVertex& half = models[size_t(wreck.model)].halfSize;
            // Box inertia for the model's full size, which is twice its half size.
            wreck.body->SetBoxInertia(half * 2.0f);
            wreck.body->SetTransform(car->transform);
            wreck.body->owner = receiver_;
            wreck.body->Enable();
            route.Unlink(car);
            car->route = nullptr;
            car->target = nullptr;
            freeCars.push_back(car);
        }
}

void krTraffic::RetireWrecks()
{
    const std::vector<Viewer> viewers = Viewers();
    // following is read before ReleaseWreck moves the wreck onto the free list, where its next
    // changes.
    for (krTrafficWreck *wreck = activeHead, *following = nullptr; wreck; wreck = following)
    {
        following = wreck->next;
        if (!Sees(viewers, wreck->body->GetPosition())) ReleaseWreck(*wreck);
    }
}

void krTraffic::ReleaseWreck(krTrafficWreck& wreck)
{
    krListUnlink(activeHead, activeTail, &wreck);
    krListAppend(freeHead, freeTail, &wreck);
    // The body is reset before the geometry it was given. A geometry still in a world is taken out
    // of that world before it is destroyed.
    wreck.body.reset();
    if (wreck.geometry->world) wreck.geometry->world->RemoveGeometry(wreck.geometry.get());
    wreck.geometry.reset();
}
