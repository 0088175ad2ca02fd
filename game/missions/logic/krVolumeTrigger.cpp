/*
 * Implements the volume node. When fired, it spawns krEntityDetector entities that watch the
 * targets given by its subject links, or by the instigator. Those detectors sit either at a fixed
 * offset or on each target link's anchor, and the node records their ids. Each detector reports to
 * this node, which relays enter and leave events to its enter or leave links. Its record lists the
 * base class's editor rectangle and links itself, without calling krTrigger's Write or Read. In
 * the editor it draws a unit sphere scaled to the radius at each placement.
 */
#include "game/missions/logic/krVolumeTrigger.h"

#include "engine/core/scene/krScene.h"
#include "engine/mesh/krMesh.h"
#include "engine/runtime/krEngine.h"
#include "game/base/krRunningGame.h"
#include "game/missions/events/krEntityDetector.h"
#include "game/missions/krNodeFields.h"
#include "game/missions/krSerializeLoad.h"
#include "game/missions/krSerializeSave.h"
#include "game/missions/krTriggerNesting.h"

#include <algorithm>
#include <memory>

namespace
{
constexpr int32_t kFullOffset = 80;
} // namespace

void krVolumeTrigger::DeclareMessages(krMessageDeclarer<krVolumeTrigger>& messages)
{
    messages.Handle<krTriggerMessage, &krVolumeTrigger::OnTriggerMessage>();
    messages.Handle<krVolumeEnter, &krVolumeTrigger::OnVolumeEnter>();
    messages.Handle<krVolumeLeave, &krVolumeTrigger::OnVolumeLeave>();
    messages.Handle<krGetTriggerTarget, &krVolumeTrigger::GetTriggerTarget>();
    messages.Handle<krTriggerOrientation, &krVolumeTrigger::GetOrientation>();
    messages.Handle<krTriggerRender, &krVolumeTrigger::OnTriggerRender>();
    messages.Handle<krTriggerDestroy, &krVolumeTrigger::Destroy>();
    // Save and load are also reachable as messages, not only through the virtual calls.
    messages.Handle<krSerializeSave, &krVolumeTrigger::Write>();
    messages.Handle<krSerializeLoad, &krVolumeTrigger::Read>();
}

krVolumeTrigger::krVolumeTrigger() = default;
krVolumeTrigger::~krVolumeTrigger() = default;

void krVolumeTrigger::Destroy()
{
    Release(true);
}

void krVolumeTrigger::AskTargets(int32_t entityId, krTriggerTargets& into) const
{
    krMessageReceiver* entity = krScene::GetEntity(GetOwnerScene(), entityId);
    // An entity missing from the scene, or one that does not answer, adds nothing. Answers are
    // appended in order.
    if (!entity) return;
    krTriggerTargets answer;
    if (krSendMessage<krGetTriggerTarget>(*entity, answer))
        into.insert(into.end(), answer.begin(), answer.end());
}

void krVolumeTrigger::OnTriggerMessage(int32_t instigator)
{
    if (!enabled) return;
    const krTriggerFiringScope scope(GetOwnerScene(), GetEntityId());
    // Nothing is watched or spawned when the nesting scope is not entered.
    if (!scope.Entered()) return;
    krTriggerTargets watched;
    for (const int32_t subject : subjectLinks)
        AskTargets(subject, watched);
    // The instigator is watched only when there are no subject links.
    if (subjectLinks.empty()) AskTargets(instigator, watched);
    // With no target links, one detector with anchor 0 watches the whole list.
    if (targetLinks.empty()) return AddDetector(0, watched);
    for (const int32_t target : targetLinks)
    {
        krTriggerTargets anchors;
        AskTargets(target, anchors);
        // Only the last answer of each target link anchors a detector, and a link that answers
        // nothing gets none. Every detector watches the same list.
        if (!anchors.empty()) AddDetector(anchors.back(), watched);
    }
}

void krVolumeTrigger::AddDetector(int32_t anchor, const std::vector<int32_t>& watched)
{
    krScene* scene = GetOwnerScene();
    if (!scene) return;
    auto detector = std::make_unique<krEntityDetector>(context, anchor, offset, radius, autoDestroy, watched);
    detector->reportTo = GetEntityId();
    // A zero id from AddEntity is not recorded.
    if (const int32_t id = scene->AddEntity(std::move(detector))) detectors.push_back(id);
}

void krVolumeTrigger::GetTriggerTarget(krTriggerTargets& request)
{
    krScene* scene = GetOwnerScene();
    // Ids of detectors no longer in the scene are pruned. The request is then replaced rather than
    // appended to.
    std::erase_if(detectors, [scene](int32_t id) { return !krScene::GetEntity(scene, id); });
    request = detectors;
}

void krVolumeTrigger::GetOrientation(krTriggerOrientationData& record)
{
    // Only the position is answered; the orientation keeps whatever the caller put there.
    record.position = offset;
}

krMatrix34 krVolumeTrigger::SphereAt(const krVertex& offset, float radius)
{
    krMatrix33 scale;
    for (int32_t i = 0; i < 3; ++i)
        scale.m[i][i] = radius;
    // A diagonal scale by the radius, placed at the offset. For example, radius 4 at (0,1,0) gives
    // a sphere four times the unit size, one unit up.
    return krMatrix34::FromRotation(scale, offset);
}

krMatrix34 krVolumeTrigger::SphereOn(const krVertex& anchorPosition, const krQuaternion& anchorOrientation,
                                     const krVertex& offset, float radius)
{
    const krMatrix33 rotation = anchorOrientation.ToMatrix();
    krMatrix33 scaled = rotation;
    for (int32_t i = 0; i < 3; ++i)
        for (int32_t j = 0; j < 3; ++j)
            scaled.m[i][j] *= radius;
    // The rotation is scaled by the radius, but the offset is turned by the unscaled rotation. The
    // sphere therefore sits at the offset in the anchor's frame, and a larger radius does not push
    // it further out.
    return krMatrix34::FromRotation(scaled, anchorPosition + rotation * offset);
}

void krVolumeTrigger::OnTriggerRender(const krTriggerRenderData& pass)
{
    if (!Game().GetVideo()) return;
    // The mesh is loaded once, at the first drawing that has a video, and kept for later passes.
    if (!debugSphere) debugSphere = std::make_unique<krMesh>(krString(u"UnitSphere.KRM"));
    krMesh* sphere = debugSphere.get();
    // Parented to the game's world parameters, or to nothing without a context.
    sphere->SetParent(context ? context->GetWorldParams() : nullptr);
    // Without target links, one sphere is drawn at the offset. Otherwise one is drawn per target
    // link that answers with a pose, and links that do not answer draw nothing.
    if (targetLinks.empty()) return sphere->DrawOne(SphereAt(offset, radius), pass.pass, pass.style);
    for (const int32_t target : targetLinks)
    {
        krMessageReceiver* entity = krScene::GetEntity(GetOwnerScene(), target);
        krTriggerOrientationData pose{};
        pose.position = {0.0f, 0.0f, 0.0f, 0.0f};
        if (entity && krSendMessage<krTriggerOrientation>(*entity, pose))
            sphere->DrawOne(SphereOn(pose.position, pose.orientation, offset, radius), pass.pass, pass.style);
    }
}

void krVolumeTrigger::Relay(const std::vector<int32_t>& links, int32_t messageId, krVolumeData& event)
{
    // The event is passed on whole, sized as krVolumeData, with this node as the sender.
    SendToTriggerList(GetOwnerScene(), links, messageId, &event, int32_t(sizeof(event)), GetEntityId());
}

void krVolumeTrigger::OnVolumeEnter(krVolumeData& event)
{
    Relay(enterLinks, krVolumeEnter::ClassId, event);
}

void krVolumeTrigger::OnVolumeLeave(krVolumeData& event)
{
    Relay(leaveLinks, krVolumeLeave::ClassId, event);
}

template <class Fields> void krVolumeTrigger::ListFields(Fields& fields)
{
    fields.Int32(volumeType);
    fields.XYZW(offset, kFullOffset);
    fields.Float(radius);
    fields.Int8(autoDestroy);
    // The base class's fields, without its reading.
    fields.Int32s(editorRect);
    // The four link lists follow in this fixed order, which reading and writing must share.
    for (std::vector<int32_t>* list : {&enterLinks, &leaveLinks, &subjectLinks, &targetLinks})
        fields.References(*list);
}

void krVolumeTrigger::Write(krSerializeSave& writer)
{
    krNodeFieldWriter fields(writer);
    // There is no krTrigger::Write call, because the base fields listed above take its place, and
    // Read matches that.
    ListFields(fields);
}

void krVolumeTrigger::Read(krSerializeLoad& reader)
{
    // The reader's game is kept before the fields. There is no pre-read branch, so the whole
    // record is always read.
    context = reader.context;
    krNodeFieldReader fields(reader);
    ListFields(fields);
}
