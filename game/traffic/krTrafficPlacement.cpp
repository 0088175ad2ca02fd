/*
 * Places the traffic cars once, before the first counted frame. FillRoutes shares the free pool
 * cars out over the routes in proportion to route length. It skips spots near a player car or too
 * close to the car placed just before on the same route. PlaceCar gives each car its start state,
 * a random cruise speed and a random model, appends it to its route and builds its collision box.
 * FillRoutes then adds that box to the game's physics world when there is one.
 */
#include "engine/core/math/krMathOrientation.h"
#include "engine/core/math/krRandom.h"
#include "engine/physics/world/krPhysicsWorld.h"
#include "game/base/krGamePlayers.h"
#include "game/base/krGameWorldAccess.h"
#include "game/base/records/krCollisionCategories.h"
#include "game/car/krCarLookup.h"
#include "game/car/krNewCar.h"
#include "game/traffic/krTraffic.h"

#include <algorithm>

namespace
{
// Traffic is placed no nearer a player's car than this.
constexpr float kTrafficPlayerClearance = 1500.0f;
constexpr float kTrafficLowestCruise = 180.0f;
constexpr float kTrafficHighestCruise = 250.0f;

std::vector<krVertex> PlayerCarPositions(const krGamePlayers& game)
{
    std::vector<krVertex> positions;
    // A slot whose car is not a krNewCar adds no position.
    for (int32_t slot = 0; slot < game.GetPlayerSlotCount(); ++slot)
        if (const krNewCar* car = AsNewCar(game.GetPlayerCar(slot)))
            positions.push_back(car->Body().GetPosition());
    return positions;
}

bool FarFromPlayers(const std::vector<krVertex>& players, const krVertex& point)
{
    return std::all_of(players.begin(), players.end(),
                       [&point](const krVertex& player)
                       { return (point - player).Length() > kTrafficPlayerClearance; });
}

// The point at distance along the route's points; at stays on a point with
// a next, so a distance past the end lies on the last segment.
krVertex PointAlong(const krTrafficRoute& route, float distance, krTrafficRoutePoint*& at)
{
    at = route.first;
    float reached = at->length;
    float before = 0.0f;
    // The walk stops on the last point of the chain that still has a next, and the at !=
    // route.last test keeps it inside this route.
    while (distance > reached && at->next && at->next->next && at != route.last)
    {
        before = reached;
        at = at->next;
        reached += at->length;
    }
    // t is the fraction of the current segment. For example, segments of 100 and 50 with a
    // distance of 120 stop on the second segment with t = 20/50 = 0.4. A segment of zero length
    // gives its start point.
    const float t = at->length > 0.0f ? (distance - before) / at->length : 0.0f;
    return at->position * (1.0f - t) + at->next->position * t;
}
} // namespace

krMatrix34 TrafficCarTransform(const krVertex& position, const krVertex& heading)
{
    const krVertex back{-heading.x, -heading.y, -heading.z, 0.0f};
    return krMatrix34::FromRotation(OrientationFromDirectionUp(back, krVertex::UnitY), position);
}

void krTraffic::FillRoutes()
{
    // Placement runs only before the first frame, with a model and a net of positive length; the
    // negated comparison also stops on NaN.
    if (frameCount > 0 || models.empty() || !(network.totalLength > 0.0f)) return;
    // Cars per unit length; for example, 100 cars over a total length of 50000 give 0.002, so a
    // route of 5000 asks for 10.
    const float density = float(carPoolSize) / network.totalLength;
    const std::vector<krVertex> players = PlayerCarPositions(Game());
    krPhysicsWorld* world = Game().GetPhysicsWorld();
    // Cars closer than a box's length would start inside each other.
    float gap = 0.0f;
    for (const krTrafficModel& model : models)
        gap = std::max({gap, 2.0f * model.halfSize.x, 2.0f * model.halfSize.y, 2.0f * model.halfSize.z});
    for (krTrafficRoute& route : network.routes)
    {
        // Only routes that have a predecessor, a successor and at least one segment get cars, so
        // steep routes, which are cut off, get none.
        if (route.predecessors.empty() || route.successors.empty() || !route.first->next) continue;
        const int32_t count = TrafficCandidateCount(freeCars.size(), density * route.length);
        if (count <= 0) continue;
        // count cars split the route into count + 1 equal gaps, so no car sits at either end; for
        // example, 10 cars on 5000 are about 454.5 apart.
        const float spacing = route.length / float(count + 1);
        const krTrafficCar* placedBefore = nullptr;
        for (int32_t k = 1; k <= count && !freeCars.empty(); ++k)
        {
            krTrafficRoutePoint* at = nullptr;
            const krVertex candidate = PointAlong(route, float(k) * spacing, at);
            if (!FarFromPlayers(players, candidate)) continue;
            // The gap is checked only against the car placed last on this route.
            if (placedBefore && (candidate - placedBefore->position).Length() < gap) continue;
            krTrafficCar& car = *freeCars.back();
            freeCars.pop_back();
            // The car faces the end of the segment it stands on and takes that point as its
            // target.
            PlaceCar(car, candidate, (at->next->position - candidate).Normalized(), route, at->next);
            if (world) world->AddGeometry(car.geometry.get());
            placedBefore = &car;
        }
    }
}

void krTraffic::PlaceCar(krTrafficCar& car, const krVertex& position, const krVertex& heading,
                         krTrafficRoute& route, krTrafficRoutePoint* target)
{
    car.position = {position.x, position.y, position.z, 0.0f};
    car.direction = {heading.x, heading.y, heading.z, 0.0f};
    car.transform = TrafficCarTransform(car.position, car.direction);
    car.speed = car.acceleration = car.wheelAngle = 0.0f;
    car.cruiseSpeed = RandomFloat(kTrafficLowestCruise, kTrafficHighestCruise);
    car.state = kTrafficStarting;
    car.hazard = car.hit = 0;
    car.route = &route;
    car.model = RandomInt() % int32_t(models.size());
    // Cars are appended in order of distance along the route, so a car's next in the list is the
    // car placed after it on the route.
    route.Append(&car);
    car.target = target;
    const krTrafficModel& model = models[size_t(car.model)];
    car.geometry = std::make_unique<krBoxGeometry>(model.halfSize);
    car.geometry->receiver = receiver_;
    car.geometry->SetOffset(model.centre);
    // The box counts as a traffic body and collides with traffic and cars.
    car.geometry->SetCategoryBits(krCollisionCategory::kTraffic | krCollisionCategory::kBody);
    car.geometry->SetCollideBits(krCollisionCategory::kTraffic | krCollisionCategory::kCar);
    car.geometry->flags |= krGeometry::Query;
    car.geometry->SetTransform(car.transform);
    // The shape names this car, and the geometry's userPointer points at it.
    car.shape = {&car, nullptr};
    car.geometry->userPointer = &car.shape;
    car.geometry->Enable();
}
