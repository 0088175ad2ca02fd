/*
 * Message routing sends each message to a virtual handler, so each kind overrides the handler and
 * not the routing. Target questions prune the created list and copy it out. Teardown deletes every
 * listed entity before releasing the node.
 */
#include "game/missions/actions/krCreateEntityBase.h"

#include "engine/core/scene/krScene.h"
#include "game/missions/krSerializeLoad.h"
#include "game/missions/krSerializeSave.h"

#include <vector>

void krCreateEntityBase::DeclareMessages(krMessageDeclarer<krCreateEntityBase>& messages)
{
    messages.Handle<krSerializeSave, &krCreateEntityBase::Write>();
    messages.Handle<krSerializeLoad, &krCreateEntityBase::Read>();
    messages.Handle<krTriggerDestroy, &krCreateEntityBase::OnTriggerDestroy>();
    messages.Handle<krTriggerMessage, &krCreateEntityBase::OnTriggerMessage>();
    messages.Handle<krGetTriggerTarget, &krCreateEntityBase::GetTriggerTarget>();
    messages.Handle<krTriggerPreCache, &krCreateEntityBase::OnTriggerPreCache>();
    messages.Handle<krTriggerRender, &krCreateEntityBase::OnTriggerRender>();
}

void krCreateEntityBase::Destroy(void* data)
{
    // No check is made for entities already gone: every id in the list is passed to the scene, and
    // the list itself is kept.
    for (const int32_t id : created)
        krScene::DeleteEntityById(GetOwnerScene(), id, false);
    krTrigger::Destroy(data);
}

void krCreateEntityBase::Write(krSerializeSave&) {}

void krCreateEntityBase::Read(krSerializeLoad&) {}

void krCreateEntityBase::OnTriggerMessage(int32_t) {}

void krCreateEntityBase::GetTriggerTarget(krTriggerTargets& request)
{
    AnswerTargets(GetOwnerScene(), created, request);
}

// The list is pruned on every question, so it shrinks as entities leave: with created {4, 7, 9}
// and 7 gone, both created and request become {4, 9}.
void krCreateEntityBase::AnswerTargets(const krScene* scene, std::vector<int32_t>& created,
                                       krTriggerTargets& request)
{
    std::erase_if(created, [scene](int32_t id) { return krScene::GetEntity(scene, id) == nullptr; });
    // The guard covers a caller passing created itself as the request, where the copy would be a
    // self-assignment.
    if (&request != &created) request = created;
}

void krCreateEntityBase::OnTriggerPreCache() {}

void krCreateEntityBase::OnTriggerRender(const krTriggerRenderData&) {}

// Data is null because the message's byte carries nothing; teardown of the made entities then
// follows as for any other destroy.
void krCreateEntityBase::OnTriggerDestroy()
{
    Destroy(nullptr);
}
