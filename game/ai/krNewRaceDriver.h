#pragma once
// The AI of a computer-controlled car in the combat game types. It plans a
// path over the car net to the nearest of its targets (the race's
// checkpoints) and follows it segment by segment, or, once it has no path,
// roams the net from node to random linked node for good, hunting the
// players' cars that come near in the battle types. In the stunt type it only
// drives flat out and throws its driver out once fast enough. Each step it
// writes the car's controls straight into the car, uses the car's item now
// and then, reverses out of trouble and asks for a respawn when stuck.
#include "engine/core/scene/krPhaseMessages.h"
#include "engine/core/scene/krScene.h"
#include "engine/physics/krPhysicsMessages.h"
#include "game/ai/krDriver.h"
#include "game/ai/krPathFinder.h"
#include "game/ai/krRaceDriving.h"
#include "game/base/messages/krPlayMessages.h"

#include <cstdint>
#include <vector>

class krCarNet;
class krNewCar;
class krRunningGame;
struct krNetNode;

class krNewRaceDriver : public krDriver
{
    KR_CLASS(krNewRaceDriver, krDriver)
public:
    static void DeclareMessages(krMessageDeclarer<krNewRaceDriver>& messages)
    {
        messages.Handle<krSceneAdd, &krNewRaceDriver::OnSceneAdd>();
        messages.Handle<krSceneDel, &krNewRaceDriver::OnSceneDel>();
        messages.Handle<krUpdate, &krNewRaceDriver::OnUpdate>();
        messages.Handle<krRender, &krNewRaceDriver::OnRender>();
        messages.Handle<krRespawnMessage, &krNewRaceDriver::OnRespawn>();
        messages.Handle<krAddTarget, &krNewRaceDriver::OnAddTarget>();
        messages.Handle<krDelTarget, &krNewRaceDriver::OnDelTarget>();
        messages.Handle<krContact, &krNewRaceDriver::OnContact>();
    }

    // The drawings' render pass.
    static constexpr int32_t kDrawPass = 23;
    // Seconds between two uses of the car's item, drawn anew after each.
    static constexpr float kItemPauseMin = 0.5f;
    static constexpr float kItemPauseMax = 2.0f;

    // game: the game it drives in.
    explicit krNewRaceDriver(krRunningGame& game);
    ~krNewRaceDriver() override;

    // Hands the driver to its game's scene under the id (its next id for 0);
    // there it becomes its car's driver, takes the car's targets and plans to
    // the one most nearly ahead on the net. The joined driver; null when it
    // could not join, and it then stays in `made`.
    static krNewRaceDriver* Activate(std::unique_ptr<krNewRaceDriver>&& made, krCarNet* carNet, int32_t id);

    virtual void OnSceneAdd();
    virtual void OnSceneDel();
    virtual void OnUpdate(const krUpdateData& step);
    virtual void OnRender(const krRenderContext& render);
    virtual void OnRespawn();
    virtual void OnDelTarget(const krEntityIdData& target);
    virtual void OnAddTarget(const krEntityIdData& target);
    virtual void OnContact(krContact& contact);

    std::vector<int32_t> targets;
    krNetNodeList path;
    int32_t pathIndex = 0;
    bool replan = false;
    bool freeRoam = false;
    krCarNet* net = nullptr;
    krVertex steerTarget;
    krRaceRecovery recovery;
    float itemTime;
    // Seconds the car has been out of action.
    float waitTime = 0.0f;
    // Free roaming: the segment being driven.
    krNetNode* currentNode = nullptr;
    krNetNode* nextNode = nullptr;
    // Free roaming: the hunted car was visible at the last look; hunting
    // waits while holdTime is positive.
    bool targetSeen = false;
    float holdTime = 0.0f;
    krRaceProbe probe{this};
    krPathFinder pathFinder;

private:
    krRunningGame& Game() const;
    // The net node nearest the point; null for a net without nodes.
    krNetNode* NearestNode(const krVertex& point) const;
    // Plans to the target's goal nodes from the node nearest the position;
    // false, planning nothing, when the target is gone or no checkpoint.
    bool PlanTo(int32_t target, const krVertex& position);
    // The id of the target most nearly ahead of the car, and of the nearest
    // one; 0 when no target is a checkpoint.
    int32_t TargetAhead(const krNewCar& car) const;
    int32_t NearestTarget(const krVertex& position) const;

    // The steps of one update (krNewRaceDriverStep.cpp).
    void DriveStunt(krNewCar& car);
    // Chooses the steer target; false when the step ends here.
    bool ChooseSteerTarget(krNewCar& car, const krVertex& position, float dt, bool& braking);
    void Hunt(const krVertex& position, float dt);
    krCarControls ControlSpeed(krNewCar& car, float speed, bool braking, float dt);
    // The car off the segment it drives for too long asks for a respawn.
    void WatchCourse(krNewCar& car, float dt);
    // False when the step ends here.
    bool Advance(const krVertex& position, float speed);
    void UseItem(krNewCar& car, float dt);
    // Hunting's candidates (krNewRaceDriverHunting.cpp).
    std::vector<const krNewCar*> HuntedCars() const;
    bool CanSee(const krVertex& target) const;
    // The rest of the activation, once the driver joined.
    void Start();

    krRunningGame& game_;
};
