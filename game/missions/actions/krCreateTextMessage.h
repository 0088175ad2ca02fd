#pragma once
// A text message as the editor describes it: an icon, a text key and a flag,
// kept in the record and shown nowhere. At run time a relay: fired while
// enabled it replicates the firing and passes the instigator on.
#include "game/missions/krTrigger.h"

class krCreateTextMessage : public krTrigger
{
    KR_CLASS(krCreateTextMessage, krTrigger)
public:
    static void DeclareMessages(krMessageDeclarer<krCreateTextMessage>& messages);

    void Write(krSerializeSave& writer) override;
    void Read(krSerializeLoad& reader) override;
    virtual void OnTriggerMessage(int32_t instigator);

    krString iconName;
    int32_t textKey = 0;
    uint8_t absolute = 1;

private:
    template <class Fields> void ListFields(Fields& fields);
};
