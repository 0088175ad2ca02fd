// Hunting while roaming, in the battle types: steering at the players' cars
// that come near, looking whether they can be seen from the road.
#include "engine/core/math/krRandom.h"
#include "engine/core/scene/krScene.h"
#include "engine/viewray/krViewRay.h"
#include "game/ai/krNewRaceDriver.h"
#include "game/base/krRunningGame.h"
#include "game/base/records/krGameOptions.h"
#include "game/car/krCarLookup.h"
#include "game/car/krNewCar.h"
#include "game/roadnets/krNetNode.h"

#include <cmath>

namespace
{
// Cars nearer than 3000 units are hunted.
constexpr float kHuntRangeSquared = 9e6f;
constexpr float kLookAhead = 0.5f;
// The hunted point and the eye on the road are both this high up.
constexpr float kHuntHeight = 20.0f;
constexpr float kHoldUnseen = 1.0f;
constexpr float kHoldUnseenBigbattle = 10.0f;

} // namespace

std::vector<const krNewCar*> krNewRaceDriver::HuntedCars() const
{
    const krRunningGame& game = Game();
    std::vector<const krNewCar*> cars;
    const auto playerCars = [&]
    {
        for (int32_t slot = 0; slot < game.GetPlayerSlotCount(); ++slot)
            cars.push_back(AsNewCar(game.GetPlayerCar(slot)));
    };
    switch (CurrentGameType(game))
    {
    case krGameTypeBattle:
    case krGameTypeBigbattle:
        playerCars();
        break;
    case krGameTypeMonsterTrucks:
    {
        // Own odd record: the players' cars; own even one: the odd records' cars.
        const std::vector<int32_t> records = game.GetPlayerRecordCars();
        size_t own = 0;
        for (size_t i = 0; i < records.size(); ++i)
            if (records[i] == carId) own = i;
        if (own % 2 == 1)
            playerCars();
        else
            for (size_t i = 1; i < records.size(); i += 2)
                cars.push_back(AsNewCar(krScene::GetEntity(GetOwnerScene(), records[i])));
        break;
    }
    default:
        break;
    }
    return cars;
}

bool krNewRaceDriver::CanSee(const krVertex& target) const
{
    krViewRay* ray = Game().GetViewRay();
    if (!ray || !currentNode) return false;
    const krVertex eye = currentNode->Position + krVertex{0.0f, kHuntHeight, 0.0f, 0.0f};
    const krVertex toward = target - eye;
    ray->Set(eye, toward.Normalized());
    return !ray->Cast(std::sqrt(toward.LengthSquared()));
}

void krNewRaceDriver::Hunt(const krVertex& position, float dt)
{
    if (holdTime > 0.0f)
    {
        holdTime -= dt;
        return;
    }
    bool found = false;
    for (const krNewCar* car : HuntedCars())
    {
        if (!car || car->Condition().Health() == 0.0f) continue;
        const krVertex at = car->Body().GetPosition();
        if (!(DistanceSquared(at, position) < kHuntRangeSquared)) continue;
        steerTarget = at + car->Body().GetLinearVelocity() * kLookAhead;
        found = true;
    }
    steerTarget.y += kHuntHeight;
    if (!found)
    {
        if (RandomInt() % 1200 == 0) replan = true;
        if (targetSeen) replan = true;
        targetSeen = false;
        return;
    }
    // A car in sight is looked at again about one step in 360.
    if (RandomInt() % 360 != 0 && targetSeen) return;
    if (CanSee(steerTarget))
    {
        targetSeen = true;
        return;
    }
    holdTime = CurrentGameType(Game()) == krGameTypeBigbattle ? kHoldUnseenBigbattle : kHoldUnseen;
    if (targetSeen) replan = true;
    targetSeen = false;
}
