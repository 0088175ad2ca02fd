#pragma once
// The AI of a computer-controlled car in the racing game types, and of a
// player's car once its race is over. It follows the racing path the car
// carries node by node, seeking the next node with obstacle avoidance; it
// races harder while away from the first local player, boosts on straights,
// reels for a moment after a heavy hit, reverses out of trouble and asks for
// a respawn when stuck. It hands its controls to the car as a message, and
// only when they change.
//
// The driver owns its steering behaviours (krSteeringHolder).
#include "engine/core/scene/krPhaseMessages.h"
#include "engine/core/scene/krScene.h"
#include "engine/physics/krPhysicsMessages.h"
#include "game/ai/krDriver.h"
#include "game/ai/krRaceDriving.h"
#include "game/ai/krSteeringHolder.h"
#include "game/base/messages/krPlayMessages.h"
#include "game/base/records/krCarPath.h"

#include <cstdint>
#include <memory>

class krNewCar;
class krRunningGame;
class krSteeringBehaviours;
struct krQuaternion;

class krSmartRaceDriver : public krDriver
{
    KR_CLASS(krSmartRaceDriver, krDriver)
public:
    static void DeclareMessages(krMessageDeclarer<krSmartRaceDriver>& messages)
    {
        messages.Handle<krSceneAdd, &krSmartRaceDriver::OnSceneAdd>();
        messages.Handle<krSceneDel, &krSmartRaceDriver::OnSceneDel>();
        messages.Handle<krUpdate, &krSmartRaceDriver::OnUpdate>();
        messages.Handle<krRender, &krSmartRaceDriver::OnRender>();
        messages.Handle<krRespawnMessage, &krSmartRaceDriver::OnRespawn>();
        messages.Handle<krAddTarget, &krSmartRaceDriver::OnReplan>();
        messages.Handle<krDelTarget, &krSmartRaceDriver::OnReplan>();
        messages.Handle<krContact, &krSmartRaceDriver::OnContact>();
    }

    static constexpr int32_t kDrawPass = 23;

    // game: the game it drives in.
    explicit krSmartRaceDriver(krRunningGame& game);
    ~krSmartRaceDriver() override;

    // Hands the driver to its game's scene under the id (its next id for 0);
    // there it becomes its car's driver and makes its steering, which seeks
    // with obstacle avoidance. The joined driver; null when it could not
    // join, and it then stays in `made`.
    static krSmartRaceDriver* Activate(std::unique_ptr<krSmartRaceDriver>&& made, int32_t id);

    virtual void OnSceneAdd();
    virtual void OnSceneDel(const uint8_t& flag);
    virtual void OnUpdate(const krUpdateData& step);
    virtual void OnRender(const krRenderContext& render);
    // The node pair is thrown away; the next step chooses again.
    virtual void OnReplan();
    // The car was put back on its path: it chooses its nodes from where it
    // stands, and its stuck clocks start again with it at rest.
    virtual void OnRespawn();
    virtual void OnContact(krContact& contact);

    // The steering while the driver has it; null once the scene deleted it.
    krSteeringBehaviours* GetSteering() const { return steering_.Get(); }

    // Where the driver looks for a node when it has none: 750 units ahead of
    // the car (x and z).
    static krVertex ReferencePoint(const krVertex& position, const krQuaternion& orientation);

    krRaceProbe probe{this};
    krVertex steerTarget;
    krRaceRecovery recovery;
    bool replan = false;
    // The next choice of nodes starts at the car, not ahead of it.
    bool chooseAtCar = false;
    // The segment being driven: indices into path, the racing path the car
    // carried when they were chosen (-1: none).
    std::shared_ptr<const krCarPath> path;
    int32_t currentNode = -1;
    int32_t nextNode = -1;
    float segmentTime = 0.0f;
    // The steering offset while the car reels from a hit: -0.5, 0.5 or 0.
    float wobbleSteer = 0.0f;
    float boostTime = 0.0f;
    float throttleFactor = 1.0f;

private:
    krRunningGame& Game() const;
    // The steps of one update (krSmartRaceDriverStep.cpp). Chooses the node
    // pair when it is wanted; false when the car's path offers none.
    bool ChooseNodes(const krNewCar& car);
    krCarControls Drive(krNewCar& car, float speed, float dt);
    void Advance(const krVertex& position, float speed, float dt);
    // The index of the node's first successor on path; -1 for none.
    int32_t NextOf(int32_t node) const;
    // Far from every segment of the path.
    bool IsAwayFromPath(const krVertex& position) const;

    krSteeringHolder steering_{*this};
    krRunningGame& game_;
};
