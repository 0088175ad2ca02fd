#pragma once
// The car control (boost, special, weapon, horn, handbrake) to stop or start
// for the entities of its target and subject links, as the editor shows it.
// At run time it ends every chain that reaches it: it neither acts nor fires.
// Codes outside the editor's tables are kept as read.
#include "game/missions/krTrigger.h"

#include <vector>

class krControlItem : public krTrigger
{
    KR_CLASS(krControlItem, krTrigger)
public:
    static void DeclareMessages(krMessageDeclarer<krControlItem>& messages);

    void Write(krSerializeSave& writer) override;
    void Read(krSerializeLoad& reader) override;
    virtual void OnTriggerMessage(int32_t) {}

    std::vector<int32_t> targetLinks;
    int32_t control = 2; // "Weapon"
    int32_t action = 1;  // "Start"
    int32_t subjectLink = 0;
    uint8_t reservedFlag = 0;

private:
    template <class Fields> void ListFields(Fields& fields);
};
