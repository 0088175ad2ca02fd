/*
 * Sets up the smart race driver: joining the scene, seating it in its car and making its steering.
 * It also holds the message handlers that reset its node pair and recovery state, and it forwards
 * the probe's contacts.
 */
#include "game/ai/krSmartRaceDriver.h"

#include "engine/core/math/krQuaternion.h"
#include "game/ai/krSteeringBehaviours.h"
#include "game/base/krRunningGame.h"
#include "game/car/krNewCar.h"

namespace
{
constexpr float kSmartAvoidanceWeight = 1.0f;
constexpr float kReferenceReach = 750.0f;
} // namespace

krSmartRaceDriver::krSmartRaceDriver(krRunningGame& game) : krDriver(game), game_(game) {}

krSmartRaceDriver::~krSmartRaceDriver() = default;

krRunningGame& krSmartRaceDriver::Game() const
{
    return game_;
}

krSmartRaceDriver* krSmartRaceDriver::Activate(std::unique_ptr<krSmartRaceDriver>&& made, int32_t id)
{
    if (!made) return nullptr;
    // The game is read before made is moved into the join.
    const krRunningGame& game = made->Game();
    krSmartRaceDriver* driver = JoinGameScene(std::move(made), id, game);
    if (!driver) return nullptr;
    SeatDriver(*driver, driver->GetCar());
    krSteeringBehaviours& steering = driver->steering_.Create(1);
    steering.SeekOn();
    steering.ObstacleAvoidanceOn();
    steering.weights[krSteeringBehaviours::ObstacleAvoid] = kSmartAvoidanceWeight;
    return driver;
}

void krSmartRaceDriver::OnSceneAdd()
{
    probe.AddTo(Game().GetPhysicsWorld());
    // The first update then chooses a node pair.
    replan = true;
}

void krSmartRaceDriver::OnSceneDel(const uint8_t& flag)
{
    probe.Remove();
    steering_.Detach(flag != 0);
}

void krSmartRaceDriver::OnReplan()
{
    replan = true;
    currentNode = nextNode = -1;
}

void krSmartRaceDriver::OnRespawn()
{
    OnReplan();
    chooseAtCar = true;
    // Restarts every clock, including a reverse in progress.
    recovery = {};
}

void krSmartRaceDriver::OnContact(krContact& contact)
{
    probe.OnContact(contact, GetCar());
}

// With the identity quaternion, the result is (x, y, z - 750), straight along -z.
krVertex krSmartRaceDriver::ReferencePoint(const krVertex& position, const krQuaternion& q)
{
    // The chassis rotation applied to (0, 0, -750), x and z only.
    return {position.x - 2.0f * kReferenceReach * (q.x * q.z + q.w * q.y), position.y,
            position.z - kReferenceReach * (1.0f - 2.0f * q.x * q.x - 2.0f * q.y * q.y), 0.0f};
}
