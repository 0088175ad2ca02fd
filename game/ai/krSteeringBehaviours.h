#pragma once
// Turns an AI driver's goals into one steering force a step. It belongs to one
// driver and its car, owns a sensor box ahead of the car and three feeler
// rays, learns about obstacles from their contacts, and adds its enabled
// behaviours up in priority order under a force budget: obstacle avoidance
// first, then seek, then pursuit (flee, wall avoidance and corner braking are
// slots nothing turns on). The owner adds it to its scene so that it draws
// its "ShowSteer" display.
//
// The car is known by its entity id and looked up on the main thread; the
// collision handlers, which the world's collision pass may run on its worker
// threads, read only what the last Calculate recorded (the car's position and
// receiver) and record obstacles under a lock of their own.
#include "engine/core/base/krClass.h"
#include "engine/core/math/krMatrix.h"
#include "engine/core/math/krVertex.h"
#include "engine/core/scene/krPhaseMessages.h"
#include "engine/physics/krPhysicsMessages.h"
#include "engine/physics/world/krRayGeometry.h"
#include "engine/physics/world/krShapeGeometries.h"
#include "game/base/records/krCollisionCategories.h"
#include "platform/os/SpinLock.h"

#include <array>
#include <cstdint>
#include <memory>

class krDriver;
class krNewCar;

class krSteeringBehaviours : public krMessageReceiver
{
    KR_CLASS(krSteeringBehaviours, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<krSteeringBehaviours>& messages)
    {
        messages.Handle<krCollision, &krSteeringBehaviours::OnCollision>();
        messages.Handle<krContact, &krSteeringBehaviours::OnContact>();
        messages.Handle<krRender, &krSteeringBehaviours::OnRender>();
    }

    // The behaviour slots, in the order the display numbers them from 2.
    enum Behaviour : int32_t
    {
        Seek,
        Flee,
        Pursuit,
        ObstacleAvoid,
        WallAvoid,
        CornerBraking,
        BehaviourCount
    };
    static constexpr float kMaxForce = 1200.0f;
    static constexpr float kFeelerLength = 100.0f;
    // Sensor collision bits: category, and what the box looks for.
    static constexpr uint32_t kSensorCategory = krCollisionCategory::kProbe;
    static constexpr uint32_t kSensorCollides = krCollisionCategory::kCar;
    static constexpr uint32_t kObstacleCategories = 0x200 | 0x800;
    static constexpr uint32_t kFeelerCollides = krCollisionCategory::kWorld;
    // The render pass of the display.
    static constexpr int32_t kDisplayPass = 28;

    // The driver must be in its scene with its car id set: the sensors go to
    // the physics world through the scene's owner. Every owner passes mode 1.
    krSteeringBehaviours(krDriver* driver, int32_t combinationMode);
    ~krSteeringBehaviours() override;
    krSteeringBehaviours(const krSteeringBehaviours&) = delete;
    krSteeringBehaviours& operator=(const krSteeringBehaviours&) = delete;

    // This step's force (w 0); zero without driver or car. One step in six, at
    // random, places the sensors at the car and collides them first.
    krVertex Calculate();

    void SeekOn() { on[Seek] = true; }
    void SeekOff() { on[Seek] = false; }
    void PursuitOn() { on[Pursuit] = true; }
    void PursuitOff() { on[Pursuit] = false; }
    // Also switch the sensor box's part in the world's collision passes.
    void ObstacleAvoidanceOn();
    void ObstacleAvoidanceOff();

    virtual void OnCollision(krCollisionData& collision);
    virtual void OnContact(krContact& contact);
    virtual void OnRender(const krRenderContext& render);

    // The car as the driver's scene holds it now; null when gone.
    krNewCar* GetCar() const;
    // Places the sensor box and the feelers at the car and collides them now.
    void RefreshSensors(krNewCar& car);
    // Adds f to the force within the budget; false once the budget is spent.
    bool AccumulateForce(const krVertex& f);

    // What the last recorded obstacle is; found false when there is none.
    struct Obstacle
    {
        bool found = false;
        krVertex position;
        // Squared distance from the car when recorded.
        float distance = 0.0f;
        // The larger of its bounding box's x and z half sizes.
        float radius = 0.0f;
        krMatrix33 rotation;
    };
    Obstacle GetObstacle() const;

    struct Feeler
    {
        std::unique_ptr<krRayGeometry> ray;
        krVertex localDirection;
        bool hit = false;
        float fraction = 0.0f;
        krVertex normal;
    };

    krDriver* driver;
    int32_t carId = 0;
    int32_t combinationMode;
    float maxForce = kMaxForce;
    krVertex velocity;
    krBoxGeometry sensorBox;
    std::array<Feeler, 3> feelers;
    // Written by the owner; pursuit also writes the seek target.
    krVertex seekTarget;
    krVertex evaderPosition;
    krVertex evaderVelocity;
    // The last outputs, kept twice as the display draws them.
    krVertex seekVector;
    krVertex seekVectorCopy;
    krVertex obstacleForce;
    krVertex obstacleForceCopy;
    std::array<bool, BehaviourCount> on{};
    std::array<float, BehaviourCount> weights{1.0f, 1.0f, 1.0f, 2.0f, 1.0f, 1.0f};
    krVertex steeringForce;
    // "ShowSteer" as the last Calculate read it.
    int32_t showMode = 0;

private:
    krVertex SeekTo(const krVertex& target, const krVertex& position);
    krVertex PursueEvader(const krVertex& position);
    krVertex AvoidObstacle(const krVertex& position, const krMatrix33& rotation);
    // How near the obstacle is along the box: 1 at the car, 0 at the far end.
    float Closeness(const krVertex& obstacle, const krVertex& position, const krMatrix33& rotation) const;
    // Records the other geometry as the obstacle when it is one and nearer.
    void Consider(const krGeometry& other);
    void RecordCar(const krNewCar& car);
    void SendToWorld(krGeometry& geometry) const;
    void ClearFeelerHits();

    // The obstacle record and what the collision handlers compare with, which
    // the collision workers share with the main thread.
    mutable os::SpinLock lock_;
    Obstacle obstacle_;
    krVertex carPosition_;
    const krMessageReceiver* carReceiver_ = nullptr;
};
