#pragma once
// The nodes whose line is a text of their own, shown as it is (never as a
// format): the script link (the mission it hands over to, in the actions'
// blue, linking to anything), the text note (the designer's comment, in the
// logic kinds' orange) and the add-variable node (a script line the game runs
// when the node fires, in the actions' blue). The editor stores what was
// typed; it neither opens the linked mission nor checks the script.
#include "editor/krEditTrigger.h"
#include "game/missions/actions/krTextNote.h"
#include "game/missions/events/krEditorAddVariable.h"
#include "game/missions/events/krScriptLink.h"

class krEditScriptLink : public krEditTrigger<krScriptLink>
{
    KR_EDIT_TRIGGER(krEditScriptLink, krScriptLink)
public:
    static void DeclareMessages(krMessageDeclarer<krEditScriptLink>& messages);
    krEditScriptLink();
    krEditScriptLink(const krEditScriptLink& source) = default;
    void Read(krSerializeLoad& reader) override;
    bool ShowSettings(ui::WindowId parent) override;
    void UpdateTexts();
};

class krEditTextNote : public krEditTrigger<krTextNote>
{
    KR_EDIT_TRIGGER(krEditTextNote, krTextNote)
public:
    static void DeclareMessages(krMessageDeclarer<krEditTextNote>& messages);
    // A new note says nothing.
    krEditTextNote();
    krEditTextNote(const krEditTextNote& source) = default;
    void Read(krSerializeLoad& reader) override;
    bool ShowSettings(ui::WindowId parent) override;
    void UpdateTexts();
};

class krEditEditorAddVariable : public krEditTrigger<krEditorAddVariable>
{
    KR_EDIT_TRIGGER(krEditEditorAddVariable, krEditorAddVariable)
public:
    static void DeclareMessages(krMessageDeclarer<krEditEditorAddVariable>& messages);
    krEditEditorAddVariable();
    krEditEditorAddVariable(const krEditEditorAddVariable& source) = default;
    void Read(krSerializeLoad& reader) override;
    bool ShowSettings(ui::WindowId parent) override;
    void UpdateTexts();
};
