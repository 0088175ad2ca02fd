/*
 * Sets up the race driver and answers its scene's messages; the driving itself happens in
 * OnUpdate. Activate stores the net, joins the scene, then calls Start, which seats the driver,
 * copies the car's checkpoint targets and plans over pathFinder to one of them. Most handlers
 * raise replan, which OnUpdate consumes, and some game types switch to roaming when targets come
 * or go.
 */
#include "game/ai/krNewRaceDriver.h"

#include "engine/core/config/krPropertyTable.h"
#include "engine/core/math/krColor.h"
#include "engine/core/math/krRandom.h"
#include "engine/core/scene/krScene.h"
#include "engine/runtime/krEngine.h"
#include "engine/video/krVideo.h"
#include "game/ai/krCheckpointGoals.h"
#include "game/base/krRunningGame.h"
#include "game/base/records/krGameOptions.h"
#include "game/car/krNewCar.h"
#include "game/roadnets/krCarNet.h"

#include <algorithm>

namespace
{
// Start of the search in NearestTarget: a checkpoint whose squared distance is 1e10 or more,
// 100000 units or farther, is never chosen.
constexpr float kFarAway = 1e10f;
} // namespace

krNewRaceDriver::krNewRaceDriver(krRunningGame& game)
    : krDriver(game), itemTime(RandomFloat(kItemPauseMin, kItemPauseMax)), game_(game)
{
}

krNewRaceDriver::~krNewRaceDriver() = default;

krRunningGame& krNewRaceDriver::Game() const
{
    return game_;
}

krNewRaceDriver* krNewRaceDriver::Activate(std::unique_ptr<krNewRaceDriver>&& made, krCarNet* carNet,
                                           int32_t id)
{
    if (!made) return nullptr;
    // Set before Start, which plans over the net and plans nothing without it.
    made->net = carNet;
    // Taken before made is moved into JoinGameScene.
    const krRunningGame& game = made->Game();
    krNewRaceDriver* driver = JoinGameScene(std::move(made), id, game);
    if (driver) driver->Start();
    return driver;
}

void krNewRaceDriver::Start()
{
    krNewCar* car = SeatDriver(*this, GetCar());
    int32_t ahead = 0;
    if (car)
    {
        targets = car->Race().CheckpointTargets();
        ahead = TargetAhead(*car);
    }
    pathIndex = 0;
    // The stunt type drives by DriveStunt and needs no plan; a roaming driver or one without a net
    // plans nothing here.
    if (CurrentGameType(Game()) == krGameTypeStuntman || freeRoam || !net) return;
    if (targets.empty())
    {
        freeRoam = true;
        return;
    }
    if (car) PlanTo(ahead, car->Body().GetPosition());
}

int32_t krNewRaceDriver::TargetAhead(const krNewCar& car) const
{
    const krVertex position = car.Body().GetPosition();
    const krVertex axis = car.Body().GetRotation().GetColumn(2);
    // Every cosine is at least -1, so the first checkpoint always beats -2; on equal scores the
    // earlier one stays.
    float best = -2.0f;
    int32_t chosen = 0;
    for (const int32_t id : targets)
    {
        krMessageReceiver* target = krScene::GetEntity(GetOwnerScene(), id);
        // Only a checkpoint is a target.
        if (!FindCheckpointGoals(target)) continue;
        // The cosine between the car's third rotation column and the direction from the target to
        // the car: 1 when they point the same way, -1 when opposite.
        const float score = Dot((position - AskPosition(target)).Normalized(), axis);
        if (score > best)
        {
            best = score;
            chosen = id;
        }
    }
    return chosen;
}

int32_t krNewRaceDriver::NearestTarget(const krVertex& position) const
{
    float best = kFarAway;
    int32_t chosen = 0;
    for (const int32_t id : targets)
    {
        krMessageReceiver* target = krScene::GetEntity(GetOwnerScene(), id);
        if (!FindCheckpointGoals(target)) continue;
        const float distance = DistanceSquared(AskPosition(target), position);
        if (distance < best)
        {
            best = distance;
            chosen = id;
        }
    }
    return chosen;
}

krNetNode* krNewRaceDriver::NearestNode(const krVertex& point) const
{
    if (!net || net->Nodes.GetCount() == 0) return nullptr;
    return &net->Nodes[uint32_t(net->FindNearestNode(point))];
}

bool krNewRaceDriver::PlanTo(int32_t target, const krVertex& position)
{
    const std::vector<krNetNode*>* gate = FindCheckpointGoals(krScene::GetEntity(GetOwnerScene(), target));
    if (!gate) return false;
    const krNetNodeList goals(gate->begin(), gate->end());
    // A null start node or an unreachable goal leaves path empty, yet PlanTo still answers true,
    // so the caller clears replan.
    pathFinder.FindPath(goals, NearestNode(position), path);
    pathIndex = 0;
    return true;
}

void krNewRaceDriver::OnSceneAdd()
{
    probe.AddTo(Game().GetPhysicsWorld());
    replan = true;
}

void krNewRaceDriver::OnSceneDel()
{
    probe.Remove();
}

void krNewRaceDriver::OnAddTarget(const krEntityIdData& target)
{
    // No check for duplicates; OnDelTarget removes one entry per message.
    targets.push_back(target.entity);
    replan = true;
    if (CurrentGameType(Game()) == krGameTypeMonsterTrucks) freeRoam = true;
}

void krNewRaceDriver::OnDelTarget(const krEntityIdData& target)
{
    const auto found = std::find(targets.begin(), targets.end(), target.entity);
    if (found != targets.end()) targets.erase(found);
    replan = true;
    const int32_t gameType = CurrentGameType(Game());
    // In the battle types losing a target starts roaming.
    if (gameType == krGameTypeBattle || gameType == krGameTypeBigbattle) freeRoam = true;
    pathFinder.randomness = Game().GetPathRandomizer();
}

void krNewRaceDriver::OnRespawn()
{
    replan = true;
    // The car stands still where it was put: its stuck clocks start again.
    recovery = {};
    const krNewCar* car = GetNewCar();
    if (!car) return;
    path.clear();
    // A one-node path has no segment, so OnUpdate only brakes until the replan set above gives a
    // longer one.
    if (const krNetNode* node = NearestNode(car->Body().GetPosition())) path.push_back(node);
}

void krNewRaceDriver::OnContact(krContact& contact)
{
    probe.OnContact(contact, GetCar());
}

void krNewRaceDriver::OnRender(const krRenderContext& render)
{
    if (render.pass != kDrawPass || Services().GetSettings().Get(u"ShowAIPath").GetInt(0) == 0 ||
        path.empty())
        return;
    krVideo* video = Services().GetVideo();
    if (!video) return;
    for (size_t i = 1; i < path.size(); ++i)
        video->DrawLine(path[i - 1]->Position, path[i]->Position, krColor::White);
    if (const krNewCar* car = GetNewCar())
        video->DrawLine(car->Body().GetPosition(), steerTarget, krColor::Blue);
}
