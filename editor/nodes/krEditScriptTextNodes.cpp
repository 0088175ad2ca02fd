/*
 * Edits three nodes whose single line is a string field shown as it is. StartTextNode sets up one
 * line and the normal links, and ShowText writes the line and the colours. Each node calls
 * UpdateTexts after construction, Read and an accepted dialog. Strings go to the dialogs as UTF-8
 * and come back through FromUtf8, and flags are folded to 0 or 1 by CheckedByte.
 */
#include "editor/nodes/krEditScriptTextNodes.h"

#include "editor/dialogs/krNodeDialogs.h"
#include "editor/dialogs/krSettingsDialogs.h"
#include "editor/nodes/krNodeColours.h"

namespace
{

// The text itself as the line, shared.
void ShowText(krEditTriggerNode& node, const krString& text, krColorRef selectedFill, krColorRef fill)
{
    // The text is set as the line, not passed as a format string, so any % signs in it show
    // literally.
    node.textLines.SetLine(0, text);
    node.SetSelectedFillColor(selectedFill);
    node.SetFillColor(fill);
}

void StartTextNode(krEditTriggerNode& node)
{
    node.textLines.SetCount(1);
    node.AddLinkStorage(&krTrigger::links, krLinkKind::Normal);
}

uint8_t CheckedByte(int32_t check)
{
    // Folds any check state to 0 or 1, so the stored flags hold only those values.
    return check != 0 ? 1 : 0;
}

} // namespace

void krEditScriptLink::DeclareMessages(krMessageDeclarer<krEditScriptLink>& messages)
{
    DeclareNodeMessages(messages);
}

krEditScriptLink::krEditScriptLink()
{
    StartTextNode(*this);
    UpdateTexts();
    // Only the script link links to any node without the target's consent; the note and the
    // add-variable node need it.
    unconditionalLinks = true;
}

void krEditScriptLink::Read(krSerializeLoad& reader)
{
    krScriptLink::Read(reader);
    UpdateTexts();
}

bool krEditScriptLink::ShowSettings(ui::WindowId /*parent*/)
{
    krScriptLinkDialog dialog;
    dialog.Script = scriptName.ToUtf8();
    dialog.CleanOldScript = CheckedByte(cleanOldScript);
    if (dialog.DoModal() != ui::kIdOk) return false;
    scriptName = krString::FromUtf8(dialog.Script.c_str());
    cleanOldScript = CheckedByte(dialog.CleanOldScript);
    UpdateTexts();
    return true;
}

void krEditScriptLink::UpdateTexts()
{
    // The line is the linked script's name, in the action colours.
    ShowText(*this, scriptName, node_colours::kActionSelected, node_colours::kActionFill);
}

void krEditTextNote::DeclareMessages(krMessageDeclarer<krEditTextNote>& messages)
{
    DeclareNodeMessages(messages);
}

krEditTextNote::krEditTextNote()
{
    text = krString();
    StartTextNode(*this);
    UpdateTexts();
}

void krEditTextNote::Read(krSerializeLoad& reader)
{
    krTextNote::Read(reader);
    UpdateTexts();
}

bool krEditTextNote::ShowSettings(ui::WindowId /*parent*/)
{
    krTextNoteDialog dialog;
    text.GetText(); // a null text becomes an empty one of its own
    dialog.Text = text.ToUtf8();
    if (dialog.DoModal() != ui::kIdOk) return false;
    // Replaces the note with the edited text, and only on OK.
    text = krString::FromUtf8(dialog.Text.c_str());
    UpdateTexts();
    return true;
}

void krEditTextNote::UpdateTexts()
{
    // The note alone uses the logic colours.
    ShowText(*this, text, node_colours::kLogicSelected, node_colours::kLogicFill);
}

void krEditEditorAddVariable::DeclareMessages(krMessageDeclarer<krEditEditorAddVariable>& messages)
{
    DeclareNodeMessages(messages);
}

krEditEditorAddVariable::krEditEditorAddVariable()
{
    StartTextNode(*this);
    UpdateTexts();
}

void krEditEditorAddVariable::Read(krSerializeLoad& reader)
{
    krEditorAddVariable::Read(reader);
    UpdateTexts();
}

// The text the node had may be shared (a copy's, a line's): those keep it.
bool krEditEditorAddVariable::ShowSettings(ui::WindowId /*parent*/)
{
    krEditorAddVariableDialog dialog;
    scriptText.GetText(); // a null text becomes an empty one of its own
    dialog.Data = scriptText.ToUtf8();
    dialog.SaveConfig = CheckedByte(saveConfig);
    dialog.ReturnTrue = CheckedByte(resultMustBeTrue);
    if (dialog.DoModal() != ui::kIdOk) return false;
    // Both flags and the text are written back together, and only on OK; cancel leaves all three
    // as they were.
    saveConfig = CheckedByte(dialog.SaveConfig);
    resultMustBeTrue = CheckedByte(dialog.ReturnTrue);
    scriptText = krString::FromUtf8(dialog.Data.c_str());
    UpdateTexts();
    return true;
}

void krEditEditorAddVariable::UpdateTexts()
{
    // The script text itself is the line, in the action colours.
    ShowText(*this, scriptText, node_colours::kActionSelected, node_colours::kActionFill);
}
