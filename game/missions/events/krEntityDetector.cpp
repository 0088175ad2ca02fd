/*
 * Keeps a disabled query sphere in the physics world and, on each update, moves it with its
 * carrier and pair-tests it against each watched entity's geometry, reporting changes to reportTo.
 * The constructor adds the sphere to world_ and the destructor removes it from that same pointer.
 * Entries start at -1, so their first 0-or-1 result differs and reports. The scene is held during
 * the tests, and testing stops as soon as a report has taken the detector out of its scene.
 */
#include "game/missions/events/krEntityDetector.h"

#include "engine/core/math/krQuaternion.h"
#include "engine/core/scene/krHeldScene.h"
#include "engine/core/scene/krScene.h"
#include "engine/physics/world/krShapeGeometries.h"
#include "engine/physics/world/krPhysicsWorld.h"
#include "game/base/records/krCollisionCategories.h"
#include "game/base/krRunningGame.h"

namespace
{
} // namespace

void krEntityDetector::DeclareMessages(krMessageDeclarer<krEntityDetector>& messages)
{
    messages.Handle<krOrientation, &krEntityDetector::OnOrientation>();
    messages.Handle<krTargetMessage, &krEntityDetector::OnTargetMessage>();
    messages.Handle<krGetGeometry, &krEntityDetector::OnGetGeometry>();
    messages.Handle<krUpdate, &krEntityDetector::OnUpdate>();
    messages.Handle<krGameReset, &krEntityDetector::OnGameReset>();
}

krEntityDetector::krEntityDetector(krRunningGame* game, int32_t followId, const krVertex& position,
                                   float radius, uint8_t dieWithFollowed, const std::vector<int32_t>& watched)
    : game(game), position(position), followId(followId), dieWithFollowed(dieWithFollowed),
      sphere_(std::make_unique<krSphereGeometry>(1.0f))
{
    watchList.reserve(watched.size());
    for (const int32_t id : watched)
        watchList.push_back({id, -1});
    // The sphere is made with radius 1, then given the real radius.
    sphere_->SetPosition(position);
    sphere_->SetRadius(radius);
    sphere_->flags |= krGeometry::Quiet | krGeometry::Query;
    sphere_->SetCategoryBits(krCollisionCategory::kProbe);
    sphere_->SetCollideBits(krCollisionCategory::kEvery);
    sphere_->Disable();
    world_ = game ? game->GetPhysicsWorld() : nullptr;
    sphere_->AddToWorld(world_);
}

krEntityDetector::~krEntityDetector()
{
    // Removed from the very world it was added to, kept in world_.
    sphere_->RemoveFromWorld(world_);
}

// The world position is the carrier's position plus the offset turned by the carrier's rotation. A
// carrier at (10,0,0) with no rotation and offset (0,2,0) puts the sphere at (10,2,0).
bool krEntityDetector::FollowCarrier()
{
    krMessageReceiver* carrier = krScene::GetEntity(GetOwnerScene(), followId);
    krOrientationData pose{};
    if (!carrier || !krSendMessage<krOrientation>(*carrier, pose))
    {
        // Either the detector leaves, or it turns fixed at its last position, and later reports
        // then carry 0 as the carrier.
        if (dieWithFollowed)
            Release(true);
        else
            followId = 0;
        return false;
    }
    const krVertex turned = pose.orientation.ToMatrix() * position;
    sphere_->SetPosition(
        {pose.position.x + turned.x, pose.position.y + turned.y, pose.position.z + turned.z, 0.0f});
    return true;
}

void krEntityDetector::Report(krScene& scene, const WatchEntry& entry)
{
    krMessageReceiver* volume = scene.GetEntity(reportTo);
    if (!volume) return;
    krVolumeData event{followId, entry.entityId};
    if (entry.inside)
        krSendMessage<krVolumeEnter>(*volume, event);
    else
        krSendMessage<krVolumeLeave>(*volume, event);
}

bool krEntityDetector::TestWatched(krScene& scene)
{
    const int32_t self = GetEntityId();
    // The index advances only when an entry stays. Entities that are gone or answer no geometry
    // leave the list without a report.
    for (size_t i = 0; i < watchList.size();)
    {
        WatchEntry& entry = watchList[i];
        krMessageReceiver* entity = scene.GetEntity(entry.entityId);
        krGetGeometryData answer{};
        if (!entity || !krSendMessage<krGetGeometry>(*entity, answer))
        {
            watchList.erase(watchList.begin() + ptrdiff_t(i));
            continue;
        }
        const int32_t inside =
            krPhysicsWorld::CollideGeometries(world_, sphere_.get(), answer.geometry) ? 1 : 0;
        ++i;
        if (inside == entry.inside) continue;
        entry.inside = inside;
        // Copied, so Report does not read through a reference into watchList while receivers
        // handle the message.
        const WatchEntry reported = entry;
        Report(scene, reported);
        // Once the scene no longer maps the detector's id to it, no further member is touched.
        if (scene.GetEntity(self) != this) return false;
    }
    return true;
}

void krEntityDetector::OnUpdate()
{
    krScene* scene = GetOwnerScene();
    if (!scene) return;
    // Fixed detectors skip following; a lost carrier skips this update's tests.
    if (followId != 0 && !FollowCarrier()) return;
    // What a report sets off deletes nothing under the detector before it has
    // looked at its own place.
    const krHeldScene held(scene);
    TestWatched(*scene);
}

void krEntityDetector::OnOrientation(krOrientationData& pose)
{
    pose.position = sphere_->GetPosition();
}

void krEntityDetector::OnTargetMessage(krTargetMessageData& target)
{
    target.geometry = sphere_.get();
    target.position = sphere_->GetPosition();
    // Shown on the HUD map, which leaves out targets without health.
    target.health = 1.0f;
    target.maxHealth = 0.0f;
}

void krEntityDetector::OnGetGeometry(krGetGeometryData& answer)
{
    answer.geometry = sphere_.get();
}

void krEntityDetector::Destroy()
{
    Release(true);
}

void krEntityDetector::OnGameReset()
{
    // Every game reset removes the detector.
    Destroy();
}
