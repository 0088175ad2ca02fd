#pragma once
// One car of a five-car tram that runs without pause along its route of tram
// segments. The car tracks the route with two bogies one car length apart;
// at a fork every bogie draws the same sequence of random numbers, so the
// cars of a train take the same branches, and at a dead end the bogies jump
// back to the route's start. The car is a static box in the physics world
// that other vehicles bump into, is culled against the camera and the level's
// visibility nodes, and draws its own model; the middle car of a train
// carries the looping engine sound.
#include "engine/core/base/krClass.h"
#include "engine/core/base/krString.h"
#include "engine/core/math/krMatrix.h"
#include "engine/core/math/krVertex.h"
#include "engine/core/scene/krPhaseMessages.h"
#include "engine/physics/world/krShapeGeometries.h"
#include "game/base/krGameMember.h"
#include "game/base/messages/krEntityMessages.h"
#include "game/base/messages/krVisibilityMessages.h"
#include "game/base/records/krCollisionCategories.h"

#include <cstdint>
#include <memory>

class krAudio;
class krGameLayer;
class krMesh;
class krPhysicsWorld;
class krSound;
class krVisSampleNode;
class krShaderParams;
struct krTramSegment;

class krTram : public krMessageReceiver, public krGameMember
{
    KR_CLASS(krTram, krMessageReceiver)
public:
    // Units per second.
    static constexpr float kSpeed = 222.22221f;
    // The visibility node is looked up again once the car is this far
    // (squared) from the one it found last.
    static constexpr float kVisNodeReachSquared = 10000.0f;
    // Where the engine sound is at full volume and where it is silent.
    static constexpr float kSoundNear = 100.0f;
    static constexpr float kSoundFar = 1000.0f;
    // The pass that draws the debug shapes.
    static constexpr int32_t kDebugPass = 23;
    // Cars' chassis boxes and the world objects' bodies.
    static constexpr uint32_t kCollides = krCollisionCategory::kCar | krCollisionCategory::kBody;

    static void DeclareMessages(krMessageDeclarer<krTram>& messages)
    {
        messages.Handle<krGameReset, &krTram::OnGameReset>();
        messages.Handle<krUpdate, &krTram::Update>();
        messages.Handle<krVisTest, &krTram::OnVisTest>();
        messages.Handle<krRender, &krTram::OnRender>();
    }

    // The model from its file under the world's shader constants, the bogies
    // placed by a reset, the box in the world's physics world and, with
    // engineSound, the looping "TramEngine.WAV" started at a random place, on
    // the game's audio device.
    krTram(krRunningGame& game, krGameLayer* layer, krPhysicsWorld& physics, krShaderParams& worldParams,
           const krString& model, krTramSegment* startSegment, float startOffset, bool engineSound);
    // The sound leaves its group and goes back; the box leaves the world.
    ~krTram() override;
    krTram(const krTram&) = delete;
    krTram& operator=(const krTram&) = delete;

    // Both bogies back at the route's start, the front one a car length
    // ahead, with fresh random states.
    virtual void OnGameReset();
    // Both bogies move on; unless the car straddles the jump to the route's
    // start, the box and the sound follow.
    virtual void Update(const krUpdateData& update);
    // Visible when the box is in the camera's view and its nearest
    // visibility node is seen from the viewer's; never while the car
    // straddles the jump.
    virtual void OnVisTest(krVisTest& test);
    // The model between the bogies; in the debug pass, with "ShowTramBox"
    // set, the box's edges in red.
    virtual void OnRender(const krRenderContext& render);

    krRunningGame& Game() const override { return game_; }

    // Twice the model's half length; 1 for a model without a box.
    float GetLength() const;

    // Moves a bogie the distance along its route. At a segment's end it goes
    // on to the successor its next random number picks, or back to
    // routeStart, counting a lap, when there is none. A distance that is not
    // positive counts as 0; a move passes at most kMostHops segment ends.
    static constexpr int32_t kMostHops = 1024;
    static void AdvanceBogie(krVertex& position, float distance, int32_t& random, int32_t& laps,
                             krTramSegment*& segment, krTramSegment* routeStart);

    // The car's placement from the bogies: the rotation whose Z axis points
    // from the front bogie to the rear one, at the middle between them.
    krMatrix34 GetModelTransform() const;

    // Not owned.
    krGameLayer* gameLayer;
    std::unique_ptr<krMesh> mesh;
    // Not owned.
    krTramSegment* startSegment;
    float startOffset;
    // 0 the rear bogie, 1 the front one.
    krTramSegment* bogieSegment[2] = {};
    krVertex bogiePosition[2];
    int32_t bogieRandom[2] = {};
    int32_t bogieLaps[2] = {};
    krBoxGeometry box{krVertex{1.0f, 1.0f, 1.0f, 0.0f}};
    // Never null on a car made with the sound.
    krSound* engineSound = nullptr;
    krVisSampleNode* visNode = nullptr;

private:
    bool StraddlesTheJump() const { return bogieLaps[0] != bogieLaps[1]; }
    void StartEngineSound();
    void DrawBox();

    krRunningGame& game_;
    krPhysicsWorld* physicsWorld_;
    // The device that made the sound; null when the car made its own silent one.
    krAudio* soundDevice_ = nullptr;
};
