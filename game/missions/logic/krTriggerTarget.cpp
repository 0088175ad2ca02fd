/*
 * Implements the named target node. Its record adds a position, an orientation, a parent entity
 * and a name, and reading it first enters the reader's game so that the node joins that game's
 * target directory. Pose queries (krOrientation, krTargetMessage and the editor drawing) start
 * from the node's own pose. When the parent entity answers the same message, the pose is placed on
 * the parent's pose instead. Update and render messages go to an attached object, with this target
 * set as the directory's current one for the length of the call. Scripts reach FireTargets through
 * the two registered names.
 */
#include "game/missions/logic/krTriggerTarget.h"

#include "engine/app/lua/krLuaHost.h"
#include "engine/core/math/krColor.h"
#include "engine/core/scene/krScene.h"
#include "engine/runtime/krEngine.h"
#include "engine/video/krVideo.h"
#include "game/base/krRunningGame.h"
#include "game/base/krScriptGame.h"
#include "game/base/krTargetAttachment.h"
#include "game/base/krTargetDirectory.h"
#include "game/missions/krNodeFields.h"
#include "game/missions/krSerializeLoad.h"
#include "game/missions/krSerializeSave.h"

#include <algorithm>
#include <utility>

namespace
{
// The data versions from which the fields are in a dump.
constexpr int32_t kFullPosition = 80;
constexpr int32_t kOrientation = 15;
constexpr int32_t kName = 78;

// Length of both editor marker lines.
constexpr float kMarkerLength = 10.0f;
} // namespace

void krTriggerTarget::DeclareMessages(krMessageDeclarer<krTriggerTarget>& messages)
{
    messages.Handle<krTriggerMessage, &krTriggerTarget::OnTriggerMessage>();
    messages.Handle<krGetTriggerTarget, &krTriggerTarget::GetTriggerTarget>();
    messages.Handle<krUpdate, &krTriggerTarget::OnUpdateMessage>();
    messages.Handle<krRender, &krTriggerTarget::OnRenderMessage>();
    messages.Handle<krTriggerOrientation, &krTriggerTarget::GetOrientation>();
    messages.Handle<krTriggerRender, &krTriggerTarget::OnTriggerRender>();
    messages.Handle<krOrientation, &krTriggerTarget::OnOrientation>();
    messages.Handle<krTargetMessage, &krTriggerTarget::OnTargetMessage>();
}

krTriggerTarget::krTriggerTarget()
{
    // The editor builds nodes on the main thread too, so the script host is
    // only ever touched there.
    if (krLuaHost* host = Game().GetScriptHost())
    {
        // This runs for every target constructed, so the host receives these same two
        // registrations again each time.
        host->Register(&krTriggerTarget::TriggerTargetScript, "triggertarget");
        host->Register(&krTriggerTarget::TriggerTargetScript, "TriggerTarget");
    }
}

krTriggerTarget::~krTriggerTarget()
{
    // Removes the pointer from the directory's list and clears current, so neither keeps pointing
    // at a destroyed target.
    LeaveDirectory();
}

void krTriggerTarget::EnterGame(krRunningGame* game)
{
    // The context is replaced even when the directory stays the same.
    context = game;
    krTargetDirectory* directory = game ? game->GetTargetDirectory() : nullptr;
    // Entering the same directory again leaves the list untouched, so a target is never listed
    // twice.
    if (directory == directory_) return;
    // Leaving the old directory before joining the new one keeps a target in at most one list.
    LeaveDirectory();
    directory_ = directory;
    if (directory_) directory_->targets.push_back(this);
}

void krTriggerTarget::LeaveDirectory()
{
    if (!directory_) return;
    std::erase(directory_->targets, this);
    if (directory_->current == this) directory_->current = nullptr;
    directory_ = nullptr;
}

template <class Fields> void krTriggerTarget::ListFields(Fields& fields)
{
    fields.XYZW(position, kFullPosition);
    fields.XYZW(orientation, kOrientation, kOrientation);
    fields.Reference(parentEntity);
    fields.String(name, kName);
}

void krTriggerTarget::Write(krSerializeSave& writer)
{
    krNodeFieldWriter fields(writer);
    ListFields(fields);
    krTrigger::Write(writer);
}

void krTriggerTarget::Read(krSerializeLoad& reader)
{
    // Before the fields: the targets they refer to are read after this one
    // was made, and enter after it.
    EnterGame(reader.context);
    krNodeFieldReader fields(reader);
    ListFields(fields);
    krTrigger::Read(reader);
}

void krTriggerTarget::OnTriggerMessage(int32_t instigator)
{
    if (!enabled) return;
    ReplicateTriggerFire(GetEntityId(), instigator);
    // An unnamed target replicates the firing but fires nothing behind it.
    if (!name.IsEmpty()) FireFrom(instigator, false);
}

void krTriggerTarget::GetTriggerTarget(krTriggerTargets& request)
{
    // A target stands for itself: its own id is appended to whatever the request already holds.
    request.push_back(GetEntityId());
}

void krTriggerTarget::OnUpdate(krUpdateData& step, int32_t size)
{
    Forward(krUpdate::ClassId, &step, size);
}

void krTriggerTarget::OnRender(krRenderContext& render, int32_t size)
{
    Forward(krRender::ClassId, &render, size);
}

void krTriggerTarget::Forward(int32_t messageId, void* payload, int32_t size)
{
    // The handle is weak, so an attachment that is gone resolves to null and the message is
    // dropped.
    krTargetAttachment* object = krTargetAttachment::FromHandle(attachedObject);
    if (!object) return;
    krTargetDirectory* const directory = directory_;
    if (!directory)
    {
        // Without a directory the object still gets the message, but no target is current during
        // it.
        object->HandleMessage(messageId, payload, size, 0, 0);
        return;
    }
    // The previous current target is saved and restored afterwards. For example, if the attachment
    // makes another target forward, the outer target is current again once that inner call
    // returns.
    krTriggerTarget* const previous = std::exchange(directory->current, this);
    object->HandleMessage(messageId, payload, size, 0, 0);
    directory->current = previous;
}

void krTriggerTarget::GetOrientation(krTriggerOrientationData& record)
{
    // Unlike OnOrientation, this answers with the local pose only and never consults the parent.
    record.position = position;
    record.orientation = orientation;
}

krMessageReceiver* krTriggerTarget::Parent(int32_t messageId) const
{
    // A parent that is missing from the scene, or that does not handle the message, counts as no
    // parent.
    krMessageReceiver* parent = krScene::GetEntity(GetOwnerScene(), parentEntity);
    return parent && parent->HandlesMessage(messageId) ? parent : nullptr;
}

krVertex krTriggerTarget::Placed(const krVertex& parentPosition, const krQuaternion& parentOrientation) const
{
    // The own position is rotated by the parent's orientation and added to the parent's position,
    // and w is taken from the parent. For example, a parent at (5,0,0) with identity orientation
    // and an own position of (1,2,3) gives (6,2,3).
    const krVertex turned = parentOrientation.ToMatrix() * position;
    return {parentPosition.x + turned.x, parentPosition.y + turned.y, parentPosition.z + turned.z,
            parentPosition.w};
}

void krTriggerTarget::OnOrientation(krOrientationData& record)
{
    record.position = position;
    record.orientation = orientation;
    krMessageReceiver* parent = Parent(krOrientation::ClassId);
    // When there is no parent, or the parent does not answer, the record keeps the local pose.
    if (!parent || !krSendMessage<krOrientation>(*parent, record)) return;
    // The record now holds the parent's pose. Placed must read that orientation before the next
    // line overwrites it with the combined one.
    record.position = Placed(record.position, record.orientation);
    record.orientation = record.orientation * orientation;
}

void krTriggerTarget::OnTargetMessage(krTargetMessageData& record)
{
    krMessageReceiver* parent = Parent(krTargetMessage::ClassId);
    // Only x, y and z are placed, so w keeps the parent's answer. Without a parent, all four
    // components come from the node's own position.
    if (parent && krSendMessage<krTargetMessage>(*parent, record))
    {
        const krVertex placed = Placed(record.position, record.orientation);
        record.position.x = placed.x;
        record.position.y = placed.y;
        record.position.z = placed.z;
    }
    else
        record.position = position;
    // A target reports no geometry, health 1, maximum health 0 and alive, whatever the parent
    // answered.
    record.geometry = nullptr;
    record.health = 1.0f;
    record.maxHealth = 0.0f;
    record.alive = 1.0f;
}

void krTriggerTarget::OnTriggerRender(const krTriggerRenderData&)
{
    krVideo* video = Game().GetVideo();
    if (!video) return;
    krVertex at = position;
    if (krMessageReceiver* parent = Parent(krTriggerOrientation::ClassId))
    {
        krTriggerOrientationData pose{};
        pose.position = {0.0f, 0.0f, 0.0f, 0.0f};
        // A parent that does not answer leaves the marker at the local position.
        if (krSendMessage<krTriggerOrientation>(*parent, pose)) at = Placed(pose.position, pose.orientation);
    }
    const krMatrix33 rotation = orientation.ToMatrix();
    // The forward line follows the third column of the node's own rotation, so the parent's
    // orientation does not turn it.
    const krVertex forward{rotation.m[0][2], rotation.m[1][2], rotation.m[2][2], 0.0f};
    const krColor white{1.0f, 1.0f, 1.0f, 1.0f};
    // One line points straight up the y axis and the other along that forward direction.
    video->DrawLine(at, at + krVertex{0.0f, kMarkerLength, 0.0f, 0.0f}, white);
    video->DrawLine(at, at + forward * kMarkerLength, white);
}

void krTriggerTarget::FireTargets(krRunningGame& game, const krString& wanted)
{
    krTargetDirectory* directory = game.GetTargetDirectory();
    // A game without a directory has no targets to fire.
    if (!directory) return;
    const std::vector<krTriggerTarget*>& targets = directory->targets;
    // A firing may delete targets or make new ones: the matching ones are taken
    // first, each found again by its scene and id before it fires.
    struct Match
    {
        krScene* scene;
        int32_t id;
    };
    std::vector<Match> matches;
    for (const krTriggerTarget* target : targets)
        if (target->GetOwnerScene() && target->name.Equals(wanted))
            matches.push_back({target->GetOwnerScene(), target->GetEntityId()});
    // Each match is looked up again in the live list. A target deleted by an earlier firing is
    // skipped, and the inner loop breaks right after Fire, so it never goes on over a list the
    // firing changed.
    for (const Match& match : matches)
        for (krTriggerTarget* target : targets)
            if (target->GetOwnerScene() == match.scene && target->GetEntityId() == match.id)
            {
                target->Fire(false);
                break;
            }
}

int krTriggerTarget::TriggerTargetScript(lua_State* state)
{
    // lua_tostring gives null for an argument that is neither a string nor a number, and then
    // nothing fires. The script always receives no results.
    if (const char* text = lua_tostring(state, 1)) FireTargets(ScriptGame(state), krString::FromUtf8(text));
    return 0;
}

void krTriggerTarget::OnUpdateMessage(krUpdateData& step, int32_t size, int32_t, int32_t)
{
    // The connection arguments are dropped, so overriding OnUpdate changes what update messages
    // do.
    OnUpdate(step, size);
}

void krTriggerTarget::OnRenderMessage(krRenderContext& render, int32_t size, int32_t, int32_t)
{
    // The connection arguments are dropped, so overriding OnRender changes what render messages
    // do.
    OnRender(render, size);
}
