#pragma once
// The countdown node: fired while enabled, it counts its time down on the
// world's steps and then fires its links with its own id; firing it again
// restarts the countdown, a reset stops it. A countdown that runs fires even
// when the node has been disabled meanwhile. It answers krTriggerText with the
// elapsed, remaining or elapsed and total time.
#include "engine/core/scene/krPhaseMessages.h"
#include "game/missions/krTrigger.h"

class krTimeTrigger : public krTrigger
{
    KR_CLASS(krTimeTrigger, krTrigger)
public:
    static void DeclareMessages(krMessageDeclarer<krTimeTrigger>& messages);

    void Write(krSerializeSave& writer) override;
    void Read(krSerializeLoad& reader) override;
    virtual void Reset();
    virtual void Update(const krUpdateData& step);
    virtual void OnTrigger(int32_t instigator);
    virtual void GetTimeText(krTriggerTextData& request) const;

    // Seconds left of the running countdown; 0 while stopped.
    float remaining = 0.0f;
    // The countdown's length in seconds.
    float time = 0.0f;

private:
    template <class Fields> void ListFields(Fields& fields);

    void OnUpdateMessage(const krUpdateData& step);
};
