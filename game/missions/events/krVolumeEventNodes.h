#pragma once
// The mission nodes that turn what a volume trigger relays into firings: the
// enter, leave and near events fire on their volume message (enabled only) and
// remember the entity it was about as their target, which they give to target
// questions. Nothing sends krVolumeNear; the near event is read from missions
// the editor saved and otherwise never fires. The player-car node only records
// the instigators of the firings it receives and never fires.
#include "engine/core/scene/krPhaseMessages.h"
#include "game/base/messages/krEntityMessages.h"
#include "game/missions/krTrigger.h"

#include <cstdint>
#include <vector>

// The code the three volume events share; each kind names its message.
class krVolumeEventNode : public krTrigger
{
public:
    // referMode 0: the entity of the event; 1: the volume's carrier; any other
    // value keeps the target.
    virtual void OnVolumeEvent(const krVolumeData& event);
    virtual void GetTriggerTarget(krTriggerTargets& request);
    void Write(krSerializeSave& writer) override;
    void Read(krSerializeLoad& reader) override;

    // The entity of the last event; 0 for none. Not saved.
    int32_t target = 0;
    int32_t referMode = 0; // "Refer to Target"

protected:
    template <class Kind, class Message> static void DeclareVolumeMessages(krMessageDeclarer<Kind>& messages)
    {
        messages.template Handle<Message, &krVolumeEventNode::OnVolumeEvent>();
        messages.template Handle<krGetTriggerTarget, &krVolumeEventNode::GetTriggerTarget>();
    }

private:
    template <class Fields> void ListFields(Fields& fields);
};

class krEnterEvent : public krVolumeEventNode
{
    KR_CLASS(krEnterEvent, krTrigger)
public:
    static void DeclareMessages(krMessageDeclarer<krEnterEvent>& messages)
    {
        DeclareVolumeMessages<krEnterEvent, krVolumeEnter>(messages);
    }
};

class krLeaveEvent : public krVolumeEventNode
{
    KR_CLASS(krLeaveEvent, krTrigger)
public:
    static void DeclareMessages(krMessageDeclarer<krLeaveEvent>& messages)
    {
        DeclareVolumeMessages<krLeaveEvent, krVolumeLeave>(messages);
    }
};

class krNearEvent : public krVolumeEventNode
{
    KR_CLASS(krNearEvent, krTrigger)
public:
    static void DeclareMessages(krMessageDeclarer<krNearEvent>& messages)
    {
        DeclareVolumeMessages<krNearEvent, krVolumeNear>(messages);
    }
};

class krPlayerCarTrigger : public krTrigger
{
    KR_CLASS(krPlayerCarTrigger, krTrigger)
public:
    static void DeclareMessages(krMessageDeclarer<krPlayerCarTrigger>& messages);

    virtual void OnUpdate(krUpdateData& step);
    // Records the instigator while enabled; fires nothing.
    virtual void OnTriggerMessage(int32_t instigator);
    virtual void OnVolumeEnter(krVolumeData& event);
    virtual void OnVolumeNear(krVolumeData& event);
    virtual void OnVolumeLeave(krVolumeData& event);
    // The editor box, the number, then the base block (the box again).
    void Write(krSerializeSave& writer) override;
    void Read(krSerializeLoad& reader) override;

    // Duplicates kept, in arrival order. Not saved.
    std::vector<int32_t> instigators;
    // A designer's value nothing reads; saved from data version 50.
    float number = 0.0f;

private:
    template <class Fields> void ListFields(Fields& fields);
};
