#pragma once
// The mission node that sets variables while a mission runs: fired, it runs
// its script text in the game's script host (where var sets configuration
// variables), saves the configuration to "Config.cfg" when asked, and fires
// its links with its own id. Enabled or not makes no difference.
#include "game/missions/krTrigger.h"

class krEditorAddVariable : public krTrigger
{
    KR_CLASS(krEditorAddVariable, krTrigger)
public:
    static void DeclareMessages(krMessageDeclarer<krEditorAddVariable>& messages);

    void Write(krSerializeSave& writer) override;
    void Read(krSerializeLoad& reader) override;
    virtual void OnTrigger(int32_t instigator);

    krString scriptText;          // "Add Data"
    uint8_t saveConfig = 0;       // "Save Config"
    uint8_t resultMustBeTrue = 0; // kept in the record; the firing does not look at it

private:
    template <class Fields> void ListFields(Fields& fields);

    void RunScriptText() const;
};
