/*
 * Joins the driver to its scene and wires up its car net, path finder and steering. Each update
 * selects a target, follows the path, then either pursues the target or seeks the next waypoint
 * with obstacle avoidance, and turns the steering force into controls.
 */
#include "game/ai/krAIDriver.h"

#include "engine/core/config/krPropertyTable.h"
#include "engine/core/math/krColor.h"
#include "engine/runtime/krEngine.h"
#include "engine/video/krVideo.h"
#include "game/ai/krFastLength.h"
#include "game/ai/krSteeringBehaviours.h"
#include "game/car/krNewCar.h"
#include "game/roadnets/krCarNet.h"
#include "game/roadnets/krLevelNets.h"

namespace
{
constexpr float kAvoidanceWeight = 2.5f;
} // namespace

krAIDriver::krAIDriver(const krRunningGame& game) : krDriver(game), game_(game) {}

krAIDriver::~krAIDriver() = default;

krSteeringBehaviours* krAIDriver::GetSteering() const
{
    return steering_.Get();
}

krAIDriver* krAIDriver::Activate(std::unique_ptr<krAIDriver>&& made, int32_t id, const krRunningGame& game)
{
    if (!made) return nullptr;
    const krLevelNets* nets = game.GetLevelNets();
    // The car net is set before joining; with no level nets it stays null, and OnUpdate then does
    // nothing.
    made->carNet = nets ? nets->CarNet : nullptr;
    krAIDriver* driver = JoinGameScene(std::move(made), id, game);
    // After a failed join, the path finder and steering are never made.
    if (!driver) return nullptr;
    driver->chosenTarget = 0;
    driver->pathFinder = std::make_unique<krPathFinder>();
    driver->pathFinder->net = driver->carNet;
    krSteeringBehaviours& steering = driver->steering_.Create(1);
    steering.SeekOn();
    steering.ObstacleAvoidanceOn();
    steering.PursuitOff();
    steering.weights[krSteeringBehaviours::ObstacleAvoid] = kAvoidanceWeight;
    driver->Enable();
    return driver;
}

void krAIDriver::OnSceneAdd()
{
    replan = true;
}

void krAIDriver::OnSceneDel(const uint8_t& flag)
{
    if (krSteeringBehaviours* steering = GetSteering()) steering->ObstacleAvoidanceOff();
    // Avoidance is turned off before the holder detaches, while the steering can still be reached;
    // a nonzero flag is passed on to Detach.
    steering_.Detach(flag != 0);
}

void krAIDriver::OnUpdate(const krUpdateData& step)
{
    if (!IsEnabled() || !carNet) return;
    krNewCar* car = GetNewCar();
    if (!car)
    {
        // With no car, the driver releases itself; a car with no health left only disables the
        // driver, which stays in the scene.
        Release(true);
        return;
    }
    if (car->Condition().Health() <= 0.0f)
    {
        enabled = 0;
        return;
    }
    krSteeringBehaviours* steering = GetSteering();
    if (!steering) return;
    const float dt = step.stepTime;
    SelectTarget(*car, dt);
    FollowPath(*car, dt);
    const float distance = krFastLength(targetPosition - car->Body().GetPosition());
    // Pursues when the target is seen or near. At 400 units an unseen target is pursued; at 600
    // only a seen one is, and otherwise the driver seeks the waypoint.
    if (targetVisible || distance < kPursuitRange)
    {
        steering->evaderPosition = targetPosition;
        steering->evaderVelocity = targetVelocity;
        steering->SeekOff();
        steering->PursuitOn();
        steering->ObstacleAvoidanceOff();
        replan = false;
        // Both run again at the next step.
        targetTimer = 0.0f;
        replanTimer = 0.0f;
    }
    else
    {
        steering->seekTarget = waypoint;
        steering->SeekOn();
        steering->PursuitOff();
        steering->ObstacleAvoidanceOn();
        replan = true;
    }
    car->TakeControls(DriveWithForce(steering->Calculate(), *car, dt));
}

void krAIDriver::OnRender(const krRenderContext&)
{
    // Draws only while the ShowAIPath setting is nonzero, and a missing setting reads as 0. It
    // draws blue to the waypoint, red to the target and white along the path.
    if (Services().GetSettings().Get(u"ShowAIPath").GetInt(0) == 0) return;
    const krNewCar* car = GetNewCar();
    krVideo* video = Services().GetVideo();
    if (!car || !video) return;
    const krVertex position = car->Body().GetPosition();
    video->DrawLine(position, waypoint, krColor::Blue);
    video->DrawLine(position, targetPosition, krColor::Red);
    for (size_t i = 1; i < path.size(); ++i)
        video->DrawLine(path[i - 1]->Position, path[i]->Position, krColor::White);
}
