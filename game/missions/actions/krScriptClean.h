#pragma once
// The editor's "Script Clean" node. At run time a relay: fired while enabled it
// replicates the firing and fires its links with its own id; its two settings
// are kept in the record and read by nobody.
#include "game/missions/krTrigger.h"

class krScriptClean : public krTrigger
{
    KR_CLASS(krScriptClean, krTrigger)
public:
    static void DeclareMessages(krMessageDeclarer<krScriptClean>& messages);

    void Write(krSerializeSave& writer) override;
    void Read(krSerializeLoad& reader) override;
    virtual void OnTriggerMessage(int32_t instigator);

    uint8_t cleanWorld = 1; // "Clean World"
    uint8_t extraFlag = 1;

private:
    template <class Fields> void ListFields(Fields& fields);
};
