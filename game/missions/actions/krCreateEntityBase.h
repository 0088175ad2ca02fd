#pragma once
// The base of the mission nodes that put entities into the level when fired.
// It keeps the ids of what the node made, in the order made, answers target
// questions with those still in the scene (the asker's list replaced, not
// extended), and deletes them when the mission tears the node down. The node
// owns the ids, not the entities: deleting the node otherwise leaves them in
// the level. Never made on its own and never in mission files; its record,
// firing, pre-cache and editor drawing are the kinds' own. Main thread only.
#include "game/missions/krTrigger.h"

#include <vector>

class krScene;

class krCreateEntityBase : public krTrigger
{
    KR_CLASS(krCreateEntityBase, krTrigger)
public:
    static void DeclareMessages(krMessageDeclarer<krCreateEntityBase>& messages);

    // Deletes the entities made, then releases the node; the ids stay.
    void Destroy(void* data) override;
    // A kind writes and reads its own fields, then the base block itself.
    void Write(krSerializeSave& writer) override;
    void Read(krSerializeLoad& reader) override;
    virtual void OnTriggerMessage(int32_t instigator);
    // Drops the ids of entities gone from the scene, then answers the rest.
    virtual void GetTriggerTarget(krTriggerTargets& request);
    virtual void OnTriggerPreCache();
    virtual void OnTriggerRender(const krTriggerRenderData& pass);

    // The answer of every node that keeps what it made in a list of its own
    // (the car node too): ids whose entity has left the scene are dropped from
    // created in place, then request becomes a copy of it, unless request is
    // created itself.
    static void AnswerTargets(const krScene* scene, std::vector<int32_t>& created, krTriggerTargets& request);

    // In the order made.
    std::vector<int32_t> created;

private:
    // Its byte carries nothing.
    void OnTriggerDestroy();
};
