/*
 * Builds the count and compare nodes on their runtime triggers. Each constructor sizes the text
 * lines, fills them, and registers which runtime link list holds which link kind. Read and a
 * confirmed dialog both refresh the texts and colours.
 */
#include "editor/nodes/krEditCountCompareNodes.h"

#include "editor/dialogs/krLogicNodeDialogs.h"
#include "editor/dialogs/krNodeDialogs.h"
#include "editor/nodes/krNodeColours.h"

void krEditCountTrigger::DeclareMessages(krMessageDeclarer<krEditCountTrigger>& messages)
{
    DeclareNodeMessages(messages);
}

krEditCountTrigger::krEditCountTrigger()
{
    title = krString(u"Count Trigger");
    // The three lines are made before UpdateTexts, because SetLine ignores any line the node does
    // not have yet.
    textLines.SetCount(3);
    UpdateTexts();
    // The runtime trigger's links list holds this node's normal links.
    AddLinkStorage(&krTrigger::links, krLinkKind::Normal);
}

void krEditCountTrigger::Read(krSerializeLoad& reader)
{
    // The runtime part reads the record first, so the texts show what was read.
    krCountTrigger::Read(reader);
    UpdateTexts();
}

bool krEditCountTrigger::ShowSettings(ui::WindowId /*parent*/)
{
    krCountTriggerDialog dialog;
    dialog.InitialCount = startCount;
    dialog.MaxCount = target;
    dialog.Mode = CountOperationText(operation).ToUtf8();
    // On cancel nothing changes and the caller gets false.
    if (dialog.DoModal() != ui::kIdOk) return false;
    // The mode travels as text: the dialog shows the current operation's text, and the chosen text
    // is parsed back into a code.
    operation = ParseCountOperation(krString::FromUtf8(dialog.Mode.c_str()));
    startCount = dialog.InitialCount;
    target = dialog.MaxCount;
    UpdateTexts();
    return true;
}

void krEditCountTrigger::UpdateTexts()
{
    textLines.SetLine(0, krString::Format(u"Operation: %ls", CountOperationText(operation)));
    textLines.SetLine(1, krString::Format(u"Initial Count: %d", startCount));
    textLines.SetLine(2, krString::Format(u"Max Count: %d", target));
    // The colours are set on every refresh, so a read or a confirmed dialog also restores them.
    SetSelectedFillColor(node_colours::kLogicSelected);
    SetFillColor(node_colours::kLogicFill);
}

void krEditCompareTrigger::DeclareMessages(krMessageDeclarer<krEditCompareTrigger>& messages)
{
    DeclareNodeMessages(messages);
}

krEditCompareTrigger::krEditCompareTrigger()
{
    title = krString(u"Compare Trigger");
    textLines.SetCount(3);
    UpdateTexts();
    AddLinkStorage(&krTrigger::links, krLinkKind::Normal);
    // Each of the runtime part's three other lists carries one link kind.
    AddLinkStorage(&krCompareTrigger::subjectLinks, krLinkKind::Subject);
    AddLinkStorage(&krCompareTrigger::targetLinks, krLinkKind::Target);
    AddLinkStorage(&krCompareTrigger::alternateLinks, krLinkKind::Alternate);
}

void krEditCompareTrigger::Read(krSerializeLoad& reader)
{
    krCompareTrigger::Read(reader);
    UpdateTexts();
}

bool krEditCompareTrigger::ShowSettings(ui::WindowId /*parent*/)
{
    krCompareTriggerDialog dialog;
    dialog.Mode = CompareOperationText(operation).ToUtf8();
    if (dialog.DoModal() != ui::kIdOk) return false;
    operation = ParseCompareOperation(krString::FromUtf8(dialog.Mode.c_str()));
    UpdateTexts();
    return true;
}

void krEditCompareTrigger::UpdateTexts()
{
    textLines.SetLine(0, krString::Format(u"Operation: %ls", CompareOperationText(operation)));
    SetSelectedFillColor(node_colours::kLogicSelected);
    SetFillColor(node_colours::kLogicFill);
}
