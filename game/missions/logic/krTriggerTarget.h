#pragma once
// A named point of the mission: a position and orientation, relative to a
// parent entity when it has one. Scripts fire every target of a name with
// triggertarget; other nodes and entities ask it where it is and what it
// stands for (its own id). A presentation object bound to it (the garage's) is
// updated and drawn through it while the target is current. The editor sees
// two white lines at its place.
#include "engine/core/base/krWeakHandle.h"
#include "engine/core/math/krQuaternion.h"
#include "engine/core/math/krVertex.h"
#include "engine/core/scene/krPhaseMessages.h"
#include "game/base/krDamageMessages.h"
#include "game/camera/krCameraMessages.h"
#include "game/missions/krTrigger.h"

#include <vector>

struct lua_State;

class krTriggerTarget : public krTrigger
{
    KR_CLASS(krTriggerTarget, krTrigger)
public:
    static void DeclareMessages(krMessageDeclarer<krTriggerTarget>& messages);

    krTriggerTarget();
    ~krTriggerTarget() override;

    void Write(krSerializeSave& writer) override;
    void Read(krSerializeLoad& reader) override;
    virtual void OnTriggerMessage(int32_t instigator);
    virtual void GetTriggerTarget(krTriggerTargets& request);
    virtual void OnUpdate(krUpdateData& step, int32_t size);
    virtual void OnTriggerRender(const krTriggerRenderData& pass);
    virtual void OnRender(krRenderContext& render, int32_t size);
    virtual void GetOrientation(krTriggerOrientationData& record);
    virtual void OnOrientation(krOrientationData& record);
    virtual void OnTargetMessage(krTargetMessageData& record);

    // Fires, with force off, every target whose name equals name in any letter
    // case, in construction order, enabled or not; targets that a firing
    // removes are not reached.
    static void FireTargets(const krString& name);
    // The script functions triggertarget and TriggerTarget.
    static int TriggerTargetScript(lua_State* state);

    // Every live target, in construction order.
    static std::vector<krTriggerTarget*>& targets;
    // The target forwarding krUpdate or krRender to its attached object now.
    static krTriggerTarget* current;

    krVertex position;
    krQuaternion orientation;
    int32_t parentEntity = 0;
    krString name;
    // The weak handle of a krTargetAttachment; 0 for none.
    krHandle attachedObject = 0;

private:
    template <class Fields> void ListFields(Fields& fields);

    // The parent entity when it is in the scene and answers the message.
    krMessageReceiver* Parent(int32_t messageId) const;
    // Own position placed on the parent's pose.
    krVertex Placed(const krVertex& parentPosition, const krQuaternion& parentOrientation) const;
    // Sends the message to the attached object, as the current target.
    void Forward(int32_t messageId, void* payload, int32_t size);

    void OnUpdateMessage(krUpdateData* step, int32_t size, int32_t connection1, int32_t connection2);
    void OnRenderMessage(krRenderContext* render, int32_t size, int32_t connection1, int32_t connection2);
};
