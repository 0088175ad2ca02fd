// Going the wrong way: in the racing games the car counts how long it has
// faced away from its route or been far from its track, tells the HUD, and
// asks for a respawn when the settings' time runs out.
#include "engine/core/math/krFastInverseSqrt.h"
#include "game/base/records/krGameOptions.h"
#include "game/base/krGameMission.h"
#include "game/car/math/krCarMath.h"
#include "game/car/krNewCar.h"
#include "game/roadnets/krNetNode.h"

#include <algorithm>
#include <cstdint>

namespace
{
// Nearer than 500 to its track the car is on its way.
constexpr float kOnTrackSquared = 250000.0f;
constexpr float kNoSegment = 1e13f;
// The HUD shows the wrong way after this long.
constexpr float kWrongWayShown = 1.5f;
// The route node the car is measured against: the fourth ahead.
constexpr size_t kTargetAhead = 3;

bool CountsWrongWayIn(int32_t gameType)
{
    return gameType == krGameTypeRace || gameType == krGameTypeNightshift || gameType == krGameTypeSpeed;
}

// The nearest segment between two enabled nodes of the track's lines.
float NearestTrackDistanceSquared(const krCarTrackLines& track, const krVertex& point)
{
    float best = kNoSegment;
    for (const std::vector<const krNetNode*>& line : track)
        for (size_t i = 1; i < line.size(); ++i)
        {
            const krNetNode* a = line[i - 1];
            const krNetNode* b = line[i];
            if (a && b && a->Enabled && b->Enabled)
                best = std::min(best, SegmentDistanceSquared(point, a->Position, b->Position));
        }
    return best;
}
} // namespace

void krNewCar::UpdateWrongWay(float dt, const krVertex& p, const krQuaternion& q)
{
    const bool racing = CountsWrongWayIn(GameType());
    const auto respawnWhenDue = [this]
    {
        if (aids.wrongWayTime > condition.allowRespawnWrongWayTime && condition.allowRespawnWrongWay)
            RequestRespawn();
    };
    if (racing) respawnWhenDue();

    if (race.offRouteTrack)
    {
        if (NearestTrackDistanceSquared(*race.offRouteTrack, takeoffPosition) < kOnTrackSquared)
        {
            aids.wrongWayTime = 0.0f;
            CallScriptEvent("HUD_EndWrongWay");
            return;
        }
        if (racing)
        {
            aids.wrongWayTime += dt;
            respawnWhenDue();
        }
    }

    if (!racing || race.route.empty()) return;
    const krNetNode* target = race.route[std::min(race.route.size() - 1, kTargetAhead)];
    if (!target) return;
    // The body's local Z axis: backwards, as forward is -Z.
    const krVertex backward{2.0f * (q.x * q.z + q.y * q.w), 2.0f * (q.y * q.z - q.x * q.w),
                            1.0f - 2.0f * q.x * q.x - 2.0f * q.y * q.y, 0.0f};
    const krVertex away{p.x - target->Position.x, p.y - target->Position.y, p.z - target->Position.z, 0.0f};
    const float cosine = Dot(away, backward) * krFastInverseSqrt(Dot(away, away));
    if (cosine >= 0.0f)
        aids.wrongWayTime = 0.0f;
    else if (!inAir)
        aids.wrongWayTime += dt;
    CallScriptEvent(aids.wrongWayTime > kWrongWayShown && condition.health > 0.0f ? "HUD_StartWrongWay"
                                                                                  : "HUD_EndWrongWay");
}
