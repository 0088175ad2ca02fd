#pragma once
// The designer's comment in a mission graph: a text for the readers of the
// graph that does nothing at run time but pass each firing on, with the
// instigator it received, while enabled; disabled it swallows firings.
#include "game/missions/krTrigger.h"

class krTextNote : public krTrigger
{
    KR_CLASS(krTextNote, krTrigger)
public:
    static void DeclareMessages(krMessageDeclarer<krTextNote>& messages);

    void Write(krSerializeSave& writer) override;
    void Read(krSerializeLoad& reader) override;
    virtual void OnTriggerMessage(int32_t instigator);

    krString text{u"Text"};

private:
    template <class Fields> void ListFields(Fields& fields);
};
