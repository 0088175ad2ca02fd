/*
 * Keeps the creation base's list of made ids and its teardown. Handlers take message payloads by
 * pointer and forward them by reference to the virtual handlers, so a kind overrides those. No
 * save or load handler is declared here.
 */
#include "game/missions/actions/krCreateEntityBaseStandIn.h"

#include "engine/core/scene/krScene.h"

#include <vector>

void krCreateEntityBase::DeclareMessages(krMessageDeclarer<krCreateEntityBase>& messages)
{
    messages.Handle<krTriggerDestroy, &krCreateEntityBase::OnTriggerDestroy>();
    messages.Handle<krTriggerMessage, &krCreateEntityBase::OnFiring>();
    messages.Handle<krGetTriggerTarget, &krCreateEntityBase::OnTargetQuestion>();
    messages.Handle<krTriggerPreCache, &krCreateEntityBase::OnPreCache>();
    messages.Handle<krTriggerRender, &krCreateEntityBase::OnRenderRequest>();
}

void krCreateEntityBase::Destroy(void* data)
{
    for (const int32_t id : created)
        krScene::DeleteEntityById(GetOwnerScene(), id, false);
    krTrigger::Destroy(data);
}

void krCreateEntityBase::OnTriggerMessage(int32_t) {}

void krCreateEntityBase::GetTriggerTarget(krTriggerTargets& request)
{
    krScene* scene = GetOwnerScene();
    // An id whose entity has left the scene is dropped for good, so no later question lists it
    // again even if the id is reused.
    std::erase_if(created, [scene](int32_t id) { return krScene::GetEntity(scene, id) == nullptr; });
    if (&request != &created) request = created;
}

void krCreateEntityBase::OnTriggerPreCache() {}

void krCreateEntityBase::OnTriggerRender(const krTriggerRenderData&) {}

void krCreateEntityBase::OnTriggerDestroy()
{
    Destroy(nullptr);
}

// The pointer is dereferenced unchecked, so each firing message must carry its instigator; the
// same holds for the target and render forwards below.
void krCreateEntityBase::OnFiring(int32_t* instigator)
{
    OnTriggerMessage(*instigator);
}

void krCreateEntityBase::OnTargetQuestion(krTriggerTargets* request)
{
    // The request is passed through by reference, so the replacement made by GetTriggerTarget is
    // what the asker sees.
    GetTriggerTarget(*request);
}

void krCreateEntityBase::OnPreCache()
{
    OnTriggerPreCache();
}

void krCreateEntityBase::OnRenderRequest(krTriggerRenderData* pass)
{
    OnTriggerRender(*pass);
}
