#pragma once
// The sensor behind a mission's volume trigger: a scene entity with a physics
// sphere, fixed in the world or carried by another entity, and the entities it
// watches. Each update it tests every watched entity's geometry against the
// sphere and reports each change of inside or outside to the volume trigger as
// krVolumeEnter or krVolumeLeave {carrier or 0, entity}; the first test of an
// entity always reports. It answers the position, target and geometry
// questions like any entity, and leaves on a game reset.
//
// The sphere is disabled, so the collision pass never meets it and no
// collision worker calls in: it is tested only by the detector's own pair test
// on the main thread.
#include "engine/core/base/krClass.h"
#include "engine/core/math/krVertex.h"
#include "engine/core/scene/krPhaseMessages.h"
#include "game/base/messages/krDamageMessages.h"
#include "game/base/messages/krEntityMessages.h"
#include "game/camera/krCameraMessages.h"

#include <cstdint>
#include <memory>
#include <vector>

class krPhysicsWorld;
class krRunningGame;
class krSphereGeometry;

class krEntityDetector : public krMessageReceiver
{
    KR_CLASS(krEntityDetector, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<krEntityDetector>& messages);

    struct WatchEntry
    {
        int32_t entityId = 0;
        // -1 not tested yet, 0 outside, 1 inside.
        int32_t inside = -1;
    };

    // followId: the carrier, 0 for a fixed detector; position: the world
    // position of a fixed sphere, else its offset in the carrier's frame. The
    // sphere joins the game's physics world (none without a game).
    krEntityDetector(krRunningGame* game, int32_t followId, const krVertex& position, float radius,
                     uint8_t dieWithFollowed, const std::vector<int32_t>& watched);
    ~krEntityDetector() override;
    krEntityDetector(const krEntityDetector&) = delete;
    krEntityDetector& operator=(const krEntityDetector&) = delete;

    virtual void OnOrientation(krOrientationData& pose);
    virtual void OnTargetMessage(krTargetMessageData& target);
    virtual void OnGetGeometry(krGetGeometryData& answer);
    virtual void OnUpdate();
    // Leaves the scene (deferred while it iterates).
    virtual void Destroy();

    krSphereGeometry& GetSphere() const { return *sphere_; }

    krRunningGame* const game;
    krVertex position;
    int32_t followId = 0;
    uint8_t dieWithFollowed = 0;
    std::vector<WatchEntry> watchList;
    // The volume trigger that hears the reports; set by its creator.
    int32_t reportTo = 0;

private:
    // False when the carrier is gone: the detector then stops following or
    // leaves, and tests nothing this update.
    bool FollowCarrier();
    // Tests the watched entities; false once a report took the detector out of
    // its scene.
    bool TestWatched(krScene& scene);
    void Report(krScene& scene, const WatchEntry& entry);

    void OnGameReset();

    std::unique_ptr<krSphereGeometry> sphere_;
    krPhysicsWorld* world_ = nullptr;
};
