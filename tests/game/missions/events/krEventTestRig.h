#pragma once
// What the event node tests drive: a mission rig whose game has a physics world
// and a player car, bodies with a box geometry that answer where they are and
// keep listeners (the way cars do), and a node that hears volume events.
#include "engine/core/scene/krPhaseMessages.h"
#include "engine/physics/world/krShapeGeometries.h"
#include "game/base/messages/krEntityMessages.h"
#include "game/camera/krCameraMessages.h"
#include "game/missions/events/krEntityDetector.h"
#include "tests/game/missions/krMissionTestKinds.h"
#include "tests/support/krSceneTestEntity.h"
#include "tests/support/krTestWorldOwner.h"

#include <algorithm>
#include <utility>
#include <vector>

// A 2 × 2 × 2 box in the world that keeps each listener once and tells them
// when it dies.
class EventBody : public krMessageReceiver
{
    KR_CLASS(EventBody, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<EventBody>& messages)
    {
        messages.Handle<krGetGeometry, &EventBody::OnGeometry>();
        messages.Handle<krOrientation, &EventBody::OnOrientation>();
        messages.Handle<krAddEntityListener, &EventBody::OnListener>();
    }
    EventBody(krPhysicsWorld* world, const krVertex& at) : world_(world)
    {
        box.SetPosition(at);
        box.AddToWorld(world_);
    }
    ~EventBody() override { box.RemoveFromWorld(world_); }

    void MoveTo(const krVertex& at) { box.SetPosition(at); }
    // Tells every listener, in the order they came, then leaves the scene.
    void Die(int32_t killer)
    {
        krEntityKilledData kill{killer, GetEntityId()};
        for (const int32_t listener : std::vector<int32_t>(listeners))
            if (krMessageReceiver* entity = krScene::GetEntity(GetOwnerScene(), listener))
                krSendMessage<krEntityKilled>(*entity, kill);
        Release(true);
    }

    krBoxGeometry box{krVertex{1.0f, 1.0f, 1.0f, 0.0f}};
    std::vector<int32_t> listeners;
    // Answered to krOrientation; only the position unless turned.
    krQuaternion turn;
    bool turned = false;

private:
    void OnGeometry(krGetGeometryData& answer) { answer.geometry = &box; }
    void OnOrientation(krOrientationData& pose)
    {
        pose.position = box.GetPosition();
        if (turned) pose.orientation = turn;
    }
    void OnListener(const krEntityIdData& listener)
    {
        if (std::find(listeners.begin(), listeners.end(), listener.entity) == listeners.end())
            listeners.push_back(listener.entity);
    }

    krPhysicsWorld* world_;
};

// Hears what a detector reports: +1 enter, -1 leave, with both words.
class VolumeEar : public krMessageReceiver
{
    KR_CLASS(VolumeEar, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<VolumeEar>& messages)
    {
        messages.Handle<krVolumeEnter, &VolumeEar::OnEnter>();
        messages.Handle<krVolumeLeave, &VolumeEar::OnLeave>();
    }
    struct Heard
    {
        int32_t kind, target, entity;
        bool operator==(const Heard&) const = default;
    };
    std::vector<Heard> TakeHeard() { return std::exchange(heard, {}); }
    std::vector<Heard> heard;

private:
    void OnEnter(const krVolumeData& event) { heard.push_back({+1, event.target, event.entity}); }
    void OnLeave(const krVolumeData& event) { heard.push_back({-1, event.target, event.entity}); }
};

class EventGame : public TestGame
{
public:
    krPhysicsWorld* GetPhysicsWorld() const override { return world; }
    krMessageReceiver* GetPlayerCar(int32_t slot) const override { return slot == 0 ? playerCar : nullptr; }

    krPhysicsWorld* world = nullptr;
    krMessageReceiver* playerCar = nullptr;
};

// First, so that it goes after the scene's entities.
struct EventWorld
{
    TestWorldOwner owner;
};

struct EventRig : EventWorld, MissionRig
{
    EventRig()
    {
        events.scene = &scene;
        events.world = &owner.world;
    }

    template <class T> T* Node()
    {
        T* node = Add<T>();
        node->context = &events;
        return node;
    }
    // An entity that is not a mission node.
    template <class T> T* Entity()
    {
        auto* entity = krAddToScene(scene, std::make_unique<T>());
        return entity;
    }
    EventBody* Body(const krVertex& at)
    {
        auto* body = krAddToScene(scene, std::make_unique<EventBody>(&owner.world, at));
        return body;
    }
    krEntityDetector* Detector(int32_t follow, const krVertex& position, float radius, uint8_t die,
                               const std::vector<int32_t>& watched, int32_t reportTo)
    {
        auto detectorOwned =
            std::make_unique<krEntityDetector>(&events, follow, position, radius, die, watched);
        auto* detector = detectorOwned.get();
        detector->reportTo = reportTo;
        scene.AddEntity(std::move(detectorOwned));
        return detector;
    }
    // One world update for the entity, as the layer's update list sends it.
    static void Update(krMessageReceiver& entity)
    {
        krUpdateData step{};
        krSendMessage<krUpdate>(entity, step);
    }

    EventGame events;
};
