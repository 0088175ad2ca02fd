/*
 * Runs the traffic: fixed pools of cars and wrecks sized once from the game settings, routes built
 * from the level's traffic net, and a per-frame update in fixed phases. Free cars sit in a vector
 * of pointers into the car pool, and wrecks move between intrusive free and active lists, so
 * neither pool may be resized after construction. Building happens at most once, and teardown
 * takes each route car's geometry out of its physics world where it is in one.
 */
#include "game/traffic/krTraffic.h"

#include "engine/core/config/krPropertyTable.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/physics/world/krPhysicsWorld.h"
#include "game/base/krGamePlayers.h"
#include "game/base/krGameWorldAccess.h"
#include "game/camera/krEntityCamera.h"
#include "game/roadnets/krCarNet.h"
#include "game/roadnets/krLevelNets.h"
#include "game/traffic/krTrafficLists.h"
#include "game/traffic/krTrafficModels.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kTrafficFarAway = 10000000.0f;
} // namespace

int32_t TrafficPoolSize(const krPropertyTable& variables, const char16_t* name, int32_t fallback)
{
    const int32_t asked = variables.Get(name).GetInt(fallback);
    // Negative sizes become 0; anything above kMostPoolRecords prints a line and returns the cap.
    if (asked <= krTraffic::kMostPoolRecords) return std::max(asked, 0);
    krConsoleHub::Printf("Traffic: %ls %d is more than %d; %d it is", krString(name), asked,
                         krTraffic::kMostPoolRecords, krTraffic::kMostPoolRecords);
    return krTraffic::kMostPoolRecords;
}

void krTrafficRoute::Append(krTrafficCar* car)
{
    krListAppend(carsHead, carsTail, car);
}

void krTrafficRoute::Prepend(krTrafficCar* car)
{
    krListPrepend(carsHead, carsTail, car);
}

void krTrafficRoute::Unlink(krTrafficCar* car)
{
    krListUnlink(carsHead, carsTail, car);
}

krTraffic::krTraffic(const krGameMember& owner, krMessageReceiver* receiver)
    : carPoolSize(TrafficPoolSize(owner.Game().GetSettings(), u"CarPoolSize", 100)),
      collCarPoolSize(TrafficPoolSize(owner.Game().GetSettings(), u"CollCarPoolSize", 40)),
      cars(size_t(carPoolSize)), wrecks(size_t(collCarPoolSize)), owner_(owner), receiver_(receiver)
{
    freeCars.reserve(cars.size());
    for (size_t i = 0; i < cars.size(); ++i)
    {
        // Spreads cars over the check slots round-robin: car i gets i modulo kCheckInterval.
        cars[i].checkSlot = int32_t(i % kCheckInterval);
        freeCars.push_back(&cars[i]);
    }
    for (krTrafficWreck& wreck : wrecks)
        krListAppend(freeHead, freeTail, &wreck);
}

krTraffic::~krTraffic()
{
    TearDown();
}

void krTraffic::TearDown()
{
    // Relies on ReleaseWreck taking the wreck off the active list, or this loop would not end.
    while (activeHead)
        ReleaseWreck(*activeHead);
    for (krTrafficRoute& route : network.routes)
        for (krTrafficCar* car = route.carsHead; car; car = car->next)
        {
            // Geometry still in a physics world is removed there before its owner resets it.
            if (car->geometry && car->geometry->world)
                car->geometry->world->RemoveGeometry(car->geometry.get());
            car->geometry.reset();
        }
}

void krTraffic::PreCache()
{
    if (IsBuilt()) return;
    krLevelNets* nets = Game().GetLevelNets();
    const krCarNet* net = nets ? nets->TrafficNet : nullptr;
    // Models already present are reused; with no level nets the route network stays unbuilt.
    Build(models.empty() ? LoadTrafficModels() : std::move(models), net);
}

void krTraffic::Build(std::vector<krTrafficModel> newModels, const krCarNet* net)
{
    // Built once: the cars on the routes point into them.
    if (IsBuilt()) return;
    models = std::move(newModels);
    if (net) network.Build(*net);
}

void krTraffic::Update(float dt)
{
    MakeWrecks();
    FillRoutes();
    RetireWrecks();
    DriveCars(dt);
    ++frameCount;
}

bool krTraffic::IsNearTrafficCar(const krVertex& point) const
{
    // The threshold is the longest model half-size, so any car within one model's half diagonal
    // counts.
    float reach = 0.0f;
    for (const krTrafficModel& model : models)
        reach = std::max(reach, model.halfSize.Length());
    float nearest = kTrafficFarAway;
    bool found = false;
    for (const krTrafficRoute& route : network.routes)
        for (const krTrafficCar* car = route.carsHead; car; car = car->next)
        {
            nearest = std::min(nearest, (car->position - point).Length());
            found = true;
        }
    if (found) krConsoleHub::Printf("Dist: %f, %f", nearest, reach);
    // With no cars, nearest stays at kTrafficFarAway and the answer is false.
    return nearest < reach;
}

std::vector<krTraffic::Viewer> krTraffic::Viewers() const
{
    std::vector<Viewer> viewers;
    for (int32_t slot = 0; slot < Game().GetPlayerSlotCount(); ++slot)
        if (const krEntityCamera* camera = Game().GetPlayerCamera(slot))
            viewers.push_back({camera->position, camera});
    return viewers;
}

bool krTraffic::Sees(const std::vector<Viewer>& viewers, const krVertex& point)
{
    for (const Viewer& viewer : viewers)
    {
        // A point close to any viewer counts as seen whatever its direction.
        if (DistanceSquared(point, viewer.position) < kNearDistanceSquared) return true;
        bool inside = true;
        for (int plane = 0; plane < 6 && inside; ++plane)
            inside = Dot(viewer.camera->planes[plane].normal, point) - viewer.camera->planes[plane].distance >
                     0.0f;
        if (inside) return true;
    }
    return false;
}

int32_t TrafficCandidateCount(size_t freeCars, float share)
{
    // Compared before converting: a share can be far beyond any int.
    if (!(share >= 1.0f)) return 0;
    // Share 2.7 with 5 free cars gives 2; share 9 gives 5.
    return int32_t(std::min(double(freeCars), std::floor(double(share))));
}
