#pragma once
// The driver of a computer-controlled car in a mission. Given target entities
// (or mission nodes standing for them), every step it picks the best target
// (every 3 seconds, every step while pursuing), keeps a path to it over the
// level's car net (planned every 3 seconds), seeks the path's next waypoint
// with obstacle avoidance while the target is far or hidden and pursues the
// target itself once it is seen or within 500 units, and turns the steering
// force into the car's controls through a forward/reverse state machine that
// flips out of being stuck and asks for a respawn after 3 stuck seconds.
//
// The driver owns its steering behaviours, an entity of its scene that it
// takes out of the scene when it leaves it and deletes once, always finding
// it by its id first, so neither order of a scene's teardown leaves it
// dangling.
#include "engine/core/scene/krPhaseMessages.h"
#include "engine/core/scene/krScene.h"
#include "game/ai/krDriver.h"
#include "game/ai/krPathFinder.h"
#include "game/ai/krSteeringHolder.h"
#include "game/base/messages/krPlayMessages.h"
#include "game/car/state/net/krCarWireRecords.h"

#include <cstdint>
#include <memory>
#include <vector>

class krCarNet;
class krSteeringBehaviours;
struct krVertex;

class krAIDriver : public krDriver
{
    KR_CLASS(krAIDriver, krDriver)
public:
    static void DeclareMessages(krMessageDeclarer<krAIDriver>& messages)
    {
        messages.Handle<krSceneAdd, &krAIDriver::OnSceneAdd>();
        messages.Handle<krSceneDel, &krAIDriver::OnSceneDel>();
        messages.Handle<krUpdate, &krAIDriver::OnUpdate>();
        messages.Handle<krRender, &krAIDriver::OnRender>();
    }

    enum DriveMode : int32_t
    {
        Reverse = -1,
        Idle = 0,
        Forward = 1
    };
    // Nearer than this the target is pursued even unseen.
    static constexpr float kPursuitRange = 500.0f;
    // Target choice and planning wait this long between runs.
    static constexpr float kRethinkTime = 3.0f;

    // Made for the game, whose view ray tells what the driver sees.
    explicit krAIDriver(const krRunningGame& game);
    ~krAIDriver() override;

    // Takes the game's car net, hands the driver to the game's scene under the
    // id (its next id for 0), makes the path finder and the steering, which
    // seeks with obstacle avoidance, and enables the driver. The joined driver;
    // null when it could not join, and it then stays in `made`.
    static krAIDriver* Activate(std::unique_ptr<krAIDriver>&& made, int32_t id, const krRunningGame& game);

    virtual void OnSceneAdd();
    virtual void OnSceneDel(const uint8_t& flag);
    virtual void OnUpdate(const krUpdateData& step);
    virtual void OnRender(const krRenderContext& render);

    // The steering while this driver has it; null once the scene deleted it.
    krSteeringBehaviours* GetSteering() const;

    // The steps of one update.
    void SelectTarget(krNewCar& car, float dt);
    void FollowPath(const krNewCar& car, float dt);
    // Where the one respawn attempt asks the car to be put: on the net node
    // nearest where the target was a second ago, facing away from the target.
    static krRespawnMessageData PlaceBehind(const krCarNet& net, const krVertex& position,
                                            const krVertex& velocity);
    // The controls for this step's steering force.
    krCarControls DriveWithForce(const krVertex& force, krNewCar& car, float dt);

    krCarNet* carNet = nullptr;
    std::unique_ptr<krPathFinder> pathFinder;
    krNetNodeList path;
    // A preset route taken instead of planning when it starts near the car.
    krNetNodeList route;
    int32_t pathIndex = 0;
    krVertex waypoint;
    bool replan = false;
    float replanTimer = 0.0f;
    // Entities, or mission nodes whose targets are wanted.
    std::vector<int32_t> targets;
    float targetTimer = kRethinkTime;
    int32_t chosenTarget = 0;
    bool targetVisible = false;
    krVertex targetPosition;
    krVertex targetVelocity;
    bool respawnUsed = false;
    int32_t driveMode = Idle;
    // While above 0 the drive mode is held.
    float switchTimer = 0.0f;
    // Almost still while not idle: since the last flip, and in all (only
    // moving or idling ends this one, which the respawn rule reads).
    float stuckTime = 0.0f;
    float stuckTotal = 0.0f;
    float stuckAllowance = 0.0f;
    float fullSpeedTime = 0.0f;
    // The mission node that makes the driver hands these over; the driver's
    // own steps do not read them.
    float maxVelocity = 0.0f;
    float maxAcceleration = 0.0f;
    uint8_t weaponControl = 0;
    uint8_t boostControl = 0;
    uint8_t crushTraffic = 0;

private:
    // The candidates a target list entry stands for.
    std::vector<int32_t> CandidatesOf(int32_t id) const;
    // Whether the geometry is the first thing the game's view ray meets from
    // eye.
    bool CanSee(const krVertex& eye, const krVertex& at, krGeometry* geometry) const;
    // Asks the car to be put down on the net one second behind the target.
    void AskToRespawnBehindTarget(krNewCar& car);
    void LeaveStuck(krNewCar& car);

    const krRunningGame& game_;
    krSteeringHolder steering_{*this};
};
