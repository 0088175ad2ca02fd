#pragma once
// The node that chooses at random: fired while enabled, it fires up to count
// of its enabled links, each at most once, straight and with the instigator it
// received; asked for targets, it passes the question on to up to count of its
// links. Choices come from the engine's generator (0 to 32767) modulo the
// number of candidates.
#include "game/missions/krTrigger.h"

class krRandomTrigger : public krTrigger
{
    KR_CLASS(krRandomTrigger, krTrigger)
public:
    static void DeclareMessages(krMessageDeclarer<krRandomTrigger>& messages);

    void Write(krSerializeSave& writer) override;
    void Read(krSerializeLoad& reader) override;
    virtual void OnTrigger(int32_t instigator);
    virtual void GetTriggerTarget(krTriggerTargets& request, int32_t size);

    // How many links one firing or one question reaches at most.
    int32_t count = 1;

private:
    template <class Fields> void ListFields(Fields& fields);

    void OnTargetMessage(krTriggerTargets& request, int32_t size, int32_t connection1, int32_t connection2);
};
