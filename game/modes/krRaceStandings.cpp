// The race standings the finish line keeps: how far each racer has come, how
// far it has to go to its next checkpoint along the AI's car net, and how many
// seconds it runs behind the leader, taken from a trail of where the leader
// stood when.
#include "engine/core/scene/krScene.h"
#include "game/ai/krFastLength.h"
#include "game/base/krGameMission.h"
#include "game/base/records/krGameOptions.h"
#include "game/car/krCarLookup.h"
#include "game/car/krNewCar.h"
#include "game/modes/krCheckpoint.h"
#include "game/modes/krFinish.h"
#include "game/modes/krRaceCar.h"
#include "game/roadnets/krCarNet.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace
{
constexpr float kEvaluationPeriod = 0.2f;
// The distance to go of a car with no checkpoint to go to.
constexpr float kNoDistanceToGo = 1e11f;
// Closer than this, two distances to go of one leader add no trail point.
constexpr double kTrailStep = 0.001;

// Battles and monster trucks keep no standings of progress.
bool KeepsNoProgress(int32_t gameType)
{
    return gameType == krGameTypeBigbattle || gameType == krGameTypeBattle ||
           gameType == krGameTypeMonsterTrucks;
}

// Strictly ahead on the track: further round, or as far and nearer the next
// checkpoint.
bool IsAhead(int32_t progress, float distanceToGo, int32_t otherProgress, float otherDistanceToGo)
{
    return progress > otherProgress || (progress == otherProgress && distanceToGo < otherDistanceToGo);
}
} // namespace

void krFinish::OnUpdate(const krUpdateData& step)
{
    if (racers.empty()) return;
    if (started)
    {
        raceTime += step.stepTime;
        for (krFinishRacer& racer : racers)
        {
            if (racer.finished) continue;
            if (KeepsNoProgress(CurrentGameType(Game()))) continue;
            racer.evalTimer -= step.stepTime;
            if (racer.evalTimer > 0.0f) continue;
            EvaluateRacer(racer);
            racer.evalTimer = kEvaluationPeriod;
        }
        if (!raceDecided) FollowLeader();
        EndWhenAllFinished();
    }
    PublishStandings();
}

void krFinish::EvaluateRacer(krFinishRacer& racer)
{
    krScene* scene = GetOwnerScene();
    krNewCar* car = FindCar(scene, racer.car);
    if (!car || !pathFinder.net) return;
    krOrientationData pose{};
    krSendMessage<krOrientation>(*car, pose);
    const krNetNode* from = nullptr;
    const krNetNode* to = nullptr;
    const float along = pathFinder.net->FindNearestSegment(pose.position, from, to);
    // A net without a road leaves the standings as they were.
    if (!from || !to) return;
    float best = kNoDistanceToGo;
    // The car's route ends as the route to the last checkpoint looked at.
    std::optional<krNetNodeList> route;
    for (const int32_t id : std::vector<int32_t>(car->Race().CheckpointTargets()))
    {
        krMessageReceiver* entity = krScene::GetEntity(scene, id);
        if (!entity || !entity->IsKindOf(krCheckpoint::ClassId)) continue;
        if (!route) route.emplace();
        float distance = pathFinder.FindPath(static_cast<krCheckpoint*>(entity)->gateNodes, from, *route);
        if (route->size() >= 2)
        {
            // Part of the first step is behind the car when it runs towards
            // the route's second node; otherwise the car has to go back first.
            const float step = krFastLength(to->Position - from->Position) * along;
            distance = (*route)[1] == to ? distance - step : distance + step;
        }
        best = std::min(best, distance);
    }
    if (route) car->SetRoute(std::move(*route));
    racer.progress = car->Race().PassedCheckpoints();
    racer.distanceToGo = best;
}

void krFinish::FollowLeader()
{
    int32_t leader = 0;
    for (size_t i = 1; i < racers.size(); ++i)
        if (IsAhead(racers[i].progress, racers[i].distanceToGo, racers[size_t(leader)].progress,
                    racers[size_t(leader)].distanceToGo))
            leader = int32_t(i);
    const krFinishRacer& first = racers[size_t(leader)];
    const krFinishTrailPoint point{raceTime, first.progress, first.distanceToGo, leader};
    // A leader that lost ground (it drove backwards) takes back the points it
    // is now behind, so the trail stays in order.
    while (!leaderTrail.empty() && IsAhead(leaderTrail.back().progress, leaderTrail.back().distanceToGo,
                                           point.progress, point.distanceToGo))
        leaderTrail.pop_back();
    if (leaderTrail.empty())
    {
        leaderTrail.push_back(point);
        return;
    }
    krFinishTrailPoint& last = leaderTrail.back();
    if (last.leader != point.leader)
    {
        last.time = raceTime;
        leaderTrail.push_back(point);
    }
    else if (last.progress != point.progress ||
             std::fabs(double(last.distanceToGo) - double(point.distanceToGo)) >= kTrailStep)
        leaderTrail.push_back(point);
}

void krFinish::PublishStandings()
{
    krScene* scene = GetOwnerScene();
    const size_t points = leaderTrail.size();
    // The script may change the field: it is read afresh each time.
    for (size_t i = 0; i < racers.size(); ++i)
    {
        float gap = 0.0f;
        if (points > 0 && leaderTrail.back().leader != int32_t(i))
        {
            const krFinishRacer& racer = racers[i];
            // The first point the racer has not yet passed; a racer ahead of
            // every point but the last is measured against the last.
            size_t j = 0;
            while (j + 1 < points && IsAhead(racer.progress, racer.distanceToGo, leaderTrail[j].progress,
                                             leaderTrail[j].distanceToGo))
                ++j;
            gap = leaderTrail.back().time - leaderTrail[j].time;
        }
        racers[i].gap = gap;
        krNewCar* car = FindCar(scene, racers[i].car);
        if (!car) continue;
        car->SetRaceGap(gap);
        car->CallScriptEventThreeNumbers("HUD_UpdateRaceData", racers[i].progress, racers[i].distanceToGo,
                                         gap);
    }
}
