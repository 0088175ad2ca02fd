#pragma once
// What an AI driver's target list names: targets that answer where they are
// and how much they are wanted, and mission nodes that stand for targets.
#include "engine/core/base/krClass.h"
#include "game/base/messages/krDamageMessages.h"
#include "game/base/messages/krTriggerTargetQuery.h"

#include <vector>

class TargetStub : public krMessageReceiver
{
    KR_CLASS(TargetStub, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<TargetStub>& messages)
    {
        messages.Handle<krTargetMessage, &TargetStub::OnTarget>();
    }
    TargetStub(float wanted, const krVertex& at) : priority(wanted), position(at) {}

    float priority;
    krVertex position;
    krVertex velocity;
    krGeometry* geometry = nullptr;

private:
    void OnTarget(krTargetMessageData& answer)
    {
        answer.alive = priority;
        answer.position = position;
        answer.velocity = velocity;
        answer.geometry = geometry;
    }
};

class NodeStub : public krMessageReceiver
{
    KR_CLASS(NodeStub, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<NodeStub>& messages)
    {
        messages.Handle<krGetTriggerTarget, &NodeStub::OnGetTargets>();
    }
    explicit NodeStub(std::vector<int32_t> ids) : targets(std::move(ids)) {}

    std::vector<int32_t> targets;

private:
    void OnGetTargets(krTriggerTargets& answer) { answer = targets; }
};
