#include "game/ai/krAIDriver.h"

#include "engine/core/config/krVariables.h"
#include "engine/core/math/krColor.h"
#include "engine/runtime/krEngine.h"
#include "engine/video/krVideo.h"
#include "game/ai/krFastLength.h"
#include "game/ai/krSteeringBehaviours.h"
#include "game/base/krRunningGame.h"
#include "game/car/krNewCar.h"
#include "game/world/nets/krCarNet.h"
#include "game/world/nets/krLevelNets.h"

namespace
{
constexpr float kAvoidanceWeight = 2.5f;
} // namespace

krAIDriver::krAIDriver() = default;

krAIDriver::~krAIDriver()
{
    if (steeringHeld_)
        delete steering_;
    else if (GetSteering())
        krScene::DeleteEntityById(GetOwnerScene(), steeringId_, true);
    pathFinder.reset();
}

krSteeringBehaviours* krAIDriver::GetSteering() const
{
    if (steeringHeld_) return steering_;
    if (!steering_) return nullptr;
    const krMessageReceiver* inScene = krScene::GetEntity(GetOwnerScene(), steeringId_);
    return inScene == steering_ ? steering_ : nullptr;
}

bool krAIDriver::Activate(int32_t id)
{
    const krLevelNets* nets = RunningGame().GetLevelNets();
    carNet = nets ? nets->CarNet : nullptr;
    if (!JoinGameScene(id)) return false;
    chosenTarget = 0;
    pathFinder = std::make_unique<krPathFinder>();
    pathFinder->net = carNet;
    steering_ = new krSteeringBehaviours(this, 1);
    steeringId_ = GetOwnerScene()->AddEntity(steering_);
    // A scene that refuses it leaves it with the driver.
    steeringHeld_ = steeringId_ == 0;
    steering_->SeekOn();
    steering_->ObstacleAvoidanceOn();
    steering_->PursuitOff();
    steering_->weights[krSteeringBehaviours::ObstacleAvoid] = kAvoidanceWeight;
    Enable();
    return true;
}

void krAIDriver::OnSceneAdd()
{
    replan = true;
}

void krAIDriver::OnSceneDel(uint8_t* flag)
{
    krSteeringBehaviours* steering = GetSteering();
    if (!steering)
    {
        // The scene took it (its teardown reached it first): not ours to touch.
        steering_ = nullptr;
        return;
    }
    steering->ObstacleAvoidanceOff();
    if (!steeringHeld_) steeringHeld_ = GetOwnerScene()->DetachEntity(steering, *flag != 0) != 0;
    if (!steeringHeld_) steering_ = nullptr;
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
    if (car->health <= 0.0f)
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
    car->controls = DriveWithForce(steering->Calculate(), *car, dt);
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
