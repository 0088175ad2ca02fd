#pragma once
// Stand-in for the base of the nodes that create entities until the spawning
// nodes are built: it keeps the ids of what the node made, answers target
// questions with those still in the scene, and deletes them when the node is
// destroyed. Its firing, pre-cache and editor drawing do nothing here. Delete
// when the entity creation base lands.
#include "game/missions/krTrigger.h"

#include <vector>

class krCreateEntityBase : public krTrigger
{
    KR_CLASS(krCreateEntityBase, krTrigger)
public:
    static void DeclareMessages(krMessageDeclarer<krCreateEntityBase>& messages);

    // Deletes the entities made, then releases the node.
    void Destroy(void* data) override;
    virtual void OnTriggerMessage(int32_t instigator);
    // Drops the ids of entities gone from the scene, then answers the rest.
    virtual void GetTriggerTarget(krTriggerTargets& request);
    virtual void OnTriggerPreCache();
    virtual void OnTriggerRender(const krTriggerRenderData& pass);

    // In the order made.
    std::vector<int32_t> created;

private:
    // Its byte carries nothing.
    void OnTriggerDestroy();
    void OnFiring(int32_t* instigator);
    void OnTargetQuestion(krTriggerTargets* request);
    void OnPreCache();
    void OnRenderRequest(krTriggerRenderData* pass);
};
