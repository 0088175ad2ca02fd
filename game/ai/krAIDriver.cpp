#include "game/ai/krAIDriver.h"

#include "engine/core/config/krVariables.h"
#include "engine/core/math/krColor.h"
#include "engine/runtime/krEngine.h"
#include "engine/video/krVideo.h"
#include "game/ai/krFastLength.h"
#include "game/ai/krSteeringBehaviours.h"
#include "game/base/krGameWorldAccess.h"
#include "game/car/krNewCar.h"
#include "game/world/nets/krCarNet.h"
#include "game/world/nets/krLevelNets.h"

namespace
{
constexpr float kAvoidanceWeight = 2.5f;
} // namespace

krAIDriver::krAIDriver() = default;

krAIDriver::~krAIDriver() = default;

krSteeringBehaviours* krAIDriver::GetSteering() const
{
    return steering_.Get();
}

bool krAIDriver::Activate(int32_t id)
{
    const krLevelNets* nets = GameWorld().GetLevelNets();
    carNet = nets ? nets->CarNet : nullptr;
    if (!JoinGameScene(id)) return false;
    chosenTarget = 0;
    pathFinder = std::make_unique<krPathFinder>();
    pathFinder->net = carNet;
    krSteeringBehaviours& steering = steering_.Create(1);
    steering.SeekOn();
    steering.ObstacleAvoidanceOn();
    steering.PursuitOff();
    steering.weights[krSteeringBehaviours::ObstacleAvoid] = kAvoidanceWeight;
    Enable();
    return true;
}

void krAIDriver::OnSceneAdd()
{
    replan = true;
}

void krAIDriver::OnSceneDel(uint8_t* flag)
{
    if (krSteeringBehaviours* steering = GetSteering()) steering->ObstacleAvoidanceOff();
    steering_.Detach(*flag != 0);
}

void krAIDriver::OnUpdate(krUpdateData* step)
{
    if (!IsEnabled() || !carNet) return;
    krNewCar* car = GetNewCar();
    if (!car)
    {
        Release(true);
        return;
    }
    if (car->condition.health <= 0.0f)
    {
        enabled = 0;
        return;
    }
    krSteeringBehaviours* steering = GetSteering();
    if (!steering) return;
    const float dt = step->stepTime;
    SelectTarget(*car, dt);
    FollowPath(*car, dt);
    const float distance = krFastLength(targetPosition - car->chassisBody.GetPosition());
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

void krAIDriver::OnRender(krRenderContext*)
{
    if (krVariables.Get(u"ShowAIPath").GetInt(0) == 0) return;
    const krNewCar* car = GetNewCar();
    krVideo* video = krEngine::Global().GetVideo();
    if (!car || !video) return;
    const krVertex position = car->chassisBody.GetPosition();
    video->DrawLine(position, waypoint, krColor::Blue);
    video->DrawLine(position, targetPosition, krColor::Red);
    for (size_t i = 1; i < path.size(); ++i)
        video->DrawLine(path[i - 1]->Position, path[i]->Position, krColor::White);
}
