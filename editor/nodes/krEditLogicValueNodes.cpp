/*
 * Gives four editor nodes their title, line count and normal links through StartNode, then keeps
 * their one value line in step with their run-time fields. Each node calls UpdateTexts after
 * construction, after Read and after an accepted dialog, so the line and the fill colours always
 * follow the stored value. ShowSettings copies the fields into a modal dialog and writes them back
 * only when it closes with OK; otherwise it returns false and changes nothing. The time, random
 * and key nodes use the logic colours; the script clean uses the action colours and sets
 * unconditionalLinks.
 */
#include "editor/nodes/krEditLogicValueNodes.h"

#include "editor/dialogs/krLogicNodeDialogs.h"
#include "editor/krFormatBool.h"
#include "editor/nodes/krNodeColours.h"

namespace
{

// The title, the lines and the normal links every node of this file starts with.
void StartNode(krEditTriggerNode& node, const char16_t* title, int32_t lines)
{
    node.title = krString(title);
    node.textLines.SetCount(lines);
    // Only the base links list is registered, as Normal; no node in this file adds another link
    // kind.
    node.AddLinkStorage(&krTrigger::links, krLinkKind::Normal);
}

} // namespace

void krEditTimeTrigger::DeclareMessages(krMessageDeclarer<krEditTimeTrigger>& messages)
{
    DeclareNodeMessages(messages);
}

krEditTimeTrigger::krEditTimeTrigger()
{
    StartNode(*this, u"Time Trigger", 1);
    // Builds the line and colours at once, so a new node shows its default time before any Read.
    UpdateTexts();
}

void krEditTimeTrigger::Read(krSerializeLoad& reader)
{
    krTimeTrigger::Read(reader);
    // Read replaces the fields, so the line must be rebuilt from the loaded value.
    UpdateTexts();
}

bool krEditTimeTrigger::ShowSettings(ui::WindowId /*parent*/)
{
    krTimeTriggerDialog dialog;
    dialog.Time = time;
    // On cancel, time stays as it was and false reports that nothing changed.
    if (dialog.DoModal() != ui::kIdOk) return false;
    time = dialog.Time;
    UpdateTexts();
    return true;
}

void krEditTimeTrigger::UpdateTexts()
{
    // The cast hands a double to the variadic format whatever time's type is; a time of 1.5 shows
    // as "Time: 1.50".
    textLines.SetLine(0, krString::Format(u"Time: %.2f", double(time)));
    SetSelectedFillColor(node_colours::kLogicSelected);
    SetFillColor(node_colours::kLogicFill);
}

void krEditRandomTrigger::DeclareMessages(krMessageDeclarer<krEditRandomTrigger>& messages)
{
    DeclareNodeMessages(messages);
}

krEditRandomTrigger::krEditRandomTrigger()
{
    StartNode(*this, u"Random Trigger", 1);
    UpdateTexts();
}

void krEditRandomTrigger::Read(krSerializeLoad& reader)
{
    krRandomTrigger::Read(reader);
    UpdateTexts();
}

bool krEditRandomTrigger::ShowSettings(ui::WindowId /*parent*/)
{
    krRandomTriggerDialog dialog;
    dialog.Count = count;
    if (dialog.DoModal() != ui::kIdOk) return false;
    count = dialog.Count;
    UpdateTexts();
    return true;
}

void krEditRandomTrigger::UpdateTexts()
{
    // A count of 3 shows as "Count = 3".
    textLines.SetLine(0, krString::Format(u"Count = %d", count));
    SetSelectedFillColor(node_colours::kLogicSelected);
    SetFillColor(node_colours::kLogicFill);
}

void krEditKeyTrigger::DeclareMessages(krMessageDeclarer<krEditKeyTrigger>& messages)
{
    DeclareNodeMessages(messages);
}

krEditKeyTrigger::krEditKeyTrigger()
{
    StartNode(*this, u"Key Trigger", 2);
    UpdateTexts();
}

void krEditKeyTrigger::Read(krSerializeLoad& reader)
{
    krKeyTrigger::Read(reader);
    UpdateTexts();
}

bool krEditKeyTrigger::ShowSettings(ui::WindowId /*parent*/)
{
    krKeyTriggerDialog dialog;
    dialog.Key = keyName.ToUtf8();
    if (dialog.DoModal() != ui::kIdOk) return false;
    // The name goes to the dialog as UTF-8 and comes back through FromUtf8, so non-ASCII names
    // survive the round trip.
    keyName = krString::FromUtf8(dialog.Key.c_str());
    UpdateTexts();
    return true;
}

// The lines never show the node's values.
void krEditKeyTrigger::UpdateTexts()
{
    textLines.SetLine(0, krString(u"Type: ToDo"));
    textLines.SetLine(1, krString(u"KeyCount: ToDo"));
    SetSelectedFillColor(node_colours::kLogicSelected);
    SetFillColor(node_colours::kLogicFill);
}

void krEditScriptClean::DeclareMessages(krMessageDeclarer<krEditScriptClean>& messages)
{
    DeclareNodeMessages(messages);
}

krEditScriptClean::krEditScriptClean()
{
    StartNode(*this, u"Script Clean", 1);
    UpdateTexts();
    // Set after UpdateTexts; with it the node links to any node without the target's consent.
    unconditionalLinks = true;
}

void krEditScriptClean::Read(krSerializeLoad& reader)
{
    krScriptClean::Read(reader);
    UpdateTexts();
}

bool krEditScriptClean::ShowSettings(ui::WindowId /*parent*/)
{
    krScriptCleanDialog dialog;
    dialog.CleanWorld = cleanWorld;
    if (dialog.DoModal() != ui::kIdOk) return false;
    // Any nonzero checkbox state stores 1, so cleanWorld stays 0 or 1.
    cleanWorld = dialog.CleanWorld != 0 ? 1 : 0;
    UpdateTexts();
    return true;
}

void krEditScriptClean::UpdateTexts()
{
    krString shown;
    // FormatBool fills shown and returns its text for %ls; a cleanWorld of 1 gives "CleanWorld =
    // True".
    textLines.SetLine(0, krString::Format(u"CleanWorld = %ls", FormatBool(shown, cleanWorld)));
    SetSelectedFillColor(node_colours::kActionSelected);
    SetFillColor(node_colours::kActionFill);
}
