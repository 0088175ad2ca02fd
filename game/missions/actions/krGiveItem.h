#pragma once
// The item or weapon to give the entities of its target links, as the editor
// shows it; no operation reads the code. At run time it relays: with target
// links it fires with its own id and answers target questions by passing them
// to each target in turn, so the nodes behind it act on those entities;
// without, it passes the instigator on and answers nothing. It replicates
// nothing.
#include "game/missions/krTrigger.h"

#include <vector>

class krGiveItem : public krTrigger
{
    KR_CLASS(krGiveItem, krTrigger)
public:
    static void DeclareMessages(krMessageDeclarer<krGiveItem>& messages);

    void Write(krSerializeSave& writer) override;
    void Read(krSerializeLoad& reader) override;
    virtual void OnTriggerMessage(int32_t instigator);
    virtual void GetTriggerTarget(krTriggerTargets& request, int32_t size);

    std::vector<int32_t> targetLinks;
    int32_t item = 0; // "Nothing"
    uint8_t reservedFlag = 0;

private:
    template <class Fields> void ListFields(Fields& fields);

    void OnTargetQuestion(krTriggerTargets& request, int32_t size, int32_t connection1, int32_t connection2);
};
