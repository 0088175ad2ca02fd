/*
 * Scene entry and exit, timing, debug drawing, placement and the owner variable of an action
 * trigger. The sphere is handed to the scene's receiver on entry and taken back on exit. Each
 * update ages the trigger's life and its ignored bodies, and releases the trigger once its life
 * runs out. Each orientation update moves the sphere to the effect's place plus posOffset.
 */
#include "game/missions/events/krActionTrigger.h"

#include "engine/core/config/krPropertyTable.h"
#include "engine/core/math/krColor.h"
#include "engine/core/math/krMathIcosphere.h"
#include "engine/core/scene/krScene.h"
#include "engine/runtime/krEngine.h"
#include "engine/video/krVideo.h"
#include "engine/video/krVideoTypes.h"
#include "game/base/records/krCollisionCategories.h"

#include <algorithm>

void krActionTrigger::DeclareMessages(krMessageDeclarer<krActionTrigger>& messages)
{
    messages.Handle<krSceneAdd, &krActionTrigger::OnSceneAdd>();
    messages.Handle<krSceneDel, &krActionTrigger::OnSceneDel>();
    messages.Handle<krUpdate, &krActionTrigger::OnUpdate>();
    messages.Handle<krRender, &krActionTrigger::OnRender>();
    messages.Handle<krUpdateOrientation, &krActionTrigger::OnUpdateOrientation>();
    messages.Handle<krUpdateEffectVar, &krActionTrigger::OnUpdateEffectVar>();
    messages.Handle<krCollision, &krActionTrigger::OnCollision>();
}

// The sphere is a probe that collides with cars and bodies. Its receiver points back here, so code
// inspecting a touching geometry finds this trigger.
krActionTrigger::krActionTrigger(krRunningGame& game) : game_(&game)
{
    sphere_.SetCategoryBits(krCollisionCategory::kProbe);
    sphere_.SetCollideBits(kCollides);
    // Tested against bodies at rest too, and always reported.
    sphere_.flags |= krGeometry::Query;
    sphere_.receiver = this;
}

// The sphere leaves its world's space as it goes.
krActionTrigger::~krActionTrigger() = default;

// The message holds the sphere's address. Without a scene or a scene receiver, nothing is sent.
void krActionTrigger::SendToWorldOwner(int32_t messageId)
{
    krScene* scene = GetOwnerScene();
    krMessageReceiver* owner = scene ? scene->GetSceneReceiver() : nullptr;
    krGeometryMessageData message{&sphere_};
    if (owner) owner->HandleMessage(messageId, &message, int32_t(sizeof(message)), 0, 0);
}

void krActionTrigger::OnSceneAdd()
{
    SendToWorldOwner(krGeometryAdd::ClassId);
}

void krActionTrigger::OnSceneDel()
{
    SendToWorldOwner(krGeometryDel::ClassId);
}

void krActionTrigger::OnUpdate(const krUpdateData& step)
{
    const float dt = step.stepTime;
    timeToLive -= dt;
    for (RecentHit& hit : recentHits)
        hit.timeLeft -= dt;
    // For example, with dt 0.2, a hit with 0.1 left drops to -0.1 and is erased. One left at
    // exactly 0 stays for one more step.
    std::erase_if(recentHits, [](const RecentHit& hit) { return hit.timeLeft < 0.0f; });
    // Expiry is at zero or below. For example, a life of 0.5 with dt 0.2 lasts three updates: 0.3,
    // 0.1, then -0.1 releases.
    if (timeToLive <= 0.0f) Release(false);
}

void krActionTrigger::OnRender(const krRenderContext& render)
{
    // The sphere is drawn only in the debug pass with style 0, and only while the
    // ShowActionTrigger setting is nonzero.
    if (render.pass != kDebugPass || render.style != 0) return;
    if (game_->GetSettings().Get(u"ShowActionTrigger").GetInt(0) == 0) return;
    krVideo* video = game_->GetVideo();
    if (!video) return;
    std::vector<krVertex> vertices;
    std::vector<int32_t> indices;
    BuildIcosphere(vertices, indices, 1);
    const float radius = sphere_.GetRadius();
    const krVertex at = sphere_.GetPosition();
    for (krVertex& vertex : vertices)
        vertex = {vertex.x * radius + at.x, vertex.y * radius + at.y, vertex.z * radius + at.z, vertex.w};
    // The draw call takes 32-bit unsigned indices, so the int indices are copied across.
    const std::vector<uint32_t> drawn(indices.begin(), indices.end());
    video->DrawUserIndexed(drawn.data(), {0, int32_t(drawn.size())}, vertices.data(),
                           {0, int32_t(vertices.size())}, krColor{0.0f, 0.0f, 1.0f, 1.0f}, krTriangleList);
}

void krActionTrigger::OnUpdateOrientation(const krUpdateOrientationData& placement)
{
    // The transform is rebuilt from the placement on every call, so posOffset is applied once and
    // never accumulates.
    const krMatrix34 offset = krMatrix34::FromRotation(krMatrix33::Identity, posOffset);
    sphere_.SetTransform(placement.transform * offset);
}

void krActionTrigger::OnUpdateEffectVar(const krUpdateEffectVarData& variable)
{
    // Only the OwnerID variable is used. A null value is read as empty text, and ownerIdText then
    // holds a value even though it is empty.
    if (variable.variableId != EffectVarOwnerId()) return;
    const char16_t* text = variable.value ? variable.value : u"";
    ownerIdText = krString(text);
    ownerId = WStrToInt(text);
}
