// Choosing the target: the best of the candidates the target list stands
// for, by priority, then distance; whether it can be seen; and the one
// respawn attempt when it is neither seen nor near.
#include "engine/core/math/krMathOrientation.h"
#include "engine/viewray/krViewRay.h"
#include "game/ai/krAIDriver.h"
#include "game/ai/krFastLength.h"
#include "game/base/krGameWorldAccess.h"
#include "game/base/messages/krDamageMessages.h"
#include "game/base/messages/krPlayMessages.h"
#include "game/base/messages/krTriggerTargetQuery.h"
#include "game/car/krNewCar.h"
#include "game/roadnets/krCarNet.h"

namespace
{

// The answer of a target, or false when it gives none.
bool AskTarget(krMessageReceiver* entity, krTargetMessageData& answer)
{
    answer = {};
    return entity && krSendMessage<krTargetMessage>(*entity, answer) != 0;
}

constexpr float kEyeHeight = 20.0f;
constexpr float kSightReach = 1.25f;

} // namespace

std::vector<int32_t> krAIDriver::CandidatesOf(int32_t id) const
{
    krTriggerTargets answer;
    krMessageReceiver* entity = krScene::GetEntity(GetOwnerScene(), id);
    if (entity && krSendMessage<krGetTriggerTarget>(*entity, answer) != 0) return answer;
    return {id};
}

bool krAIDriver::CanSee(const krVertex& eye, const krVertex& at, krGeometry* geometry) const
{
    krViewRay* ray = game_.GetViewRay();
    if (!ray) return false;
    const krVertex toward = at - eye;
    ray->Set(eye, toward.Normalized());
    ray->targetGeometry = geometry;
    return ray->Cast(kSightReach * krFastLength(toward));
}

void krAIDriver::SelectTarget(krNewCar& car, float dt)
{
    targetTimer -= dt;
    if (targetTimer > 0.0f) return;
    chosenTarget = 0;
    targetVisible = false;
    replan = false;
    if (targets.empty()) return;
    const krVertex position = car.Body().GetPosition();
    const krVertex eye = position + krVertex{0.0f, kEyeHeight, 0.0f, 0.0f};
    float bestPriority = 0.0f;
    float bestDistance = 1e18f;
    bool taken = false;
    for (const int32_t id : std::vector<int32_t>(targets))
        for (const int32_t candidate : CandidatesOf(id))
        {
            krTargetMessageData answer;
            if (!AskTarget(krScene::GetEntity(GetOwnerScene(), candidate), answer) || answer.alive == 0.0f)
                continue;
            const float distance = DistanceSquared(answer.position, position);
            if (taken && !(answer.alive > bestPriority) &&
                !(answer.alive == bestPriority && distance < bestDistance))
                continue;
            // A target without geometry cannot be seen.
            targetVisible = answer.geometry && CanSee(eye, answer.position, answer.geometry);
            bestPriority = answer.alive;
            bestDistance = distance;
            chosenTarget = candidate;
            taken = true;
        }
    if (!taken) return;
    krTargetMessageData answer;
    AskTarget(krScene::GetEntity(GetOwnerScene(), chosenTarget), answer);
    targetPosition = answer.position;
    targetVelocity = answer.velocity;
    targetTimer = kRethinkTime;
    const bool near = krFastLength(targetPosition - position) <= kPursuitRange;
    if ((targetVisible && near) || respawnUsed) return;
    AskToRespawnBehindTarget(car);
    respawnUsed = true;
}

krRespawnMessageData krAIDriver::PlaceBehind(const krCarNet& net, const krVertex& position,
                                             const krVertex& velocity)
{
    // Every byte set, the unused tail and padding zero.
    krRespawnMessageData place{};
    if (net.Nodes.GetCount() == 0) return place;
    // The net node nearest where the target was a second ago, facing away from it.
    const krNetNode& node = net.Nodes[uint32_t(net.FindNearestEnabledNode(position - velocity))];
    place.position = node.Position;
    place.orientation.FromMatrix(OrientationFromDirection(node.Position - position));
    return place;
}

void krAIDriver::AskToRespawnBehindTarget(krNewCar& car)
{
    if (!carNet) return;
    krRespawnMessageData place = PlaceBehind(*carNet, targetPosition, targetVelocity);
    krSendMessage<krRespawnMessage>(car, place);
}
