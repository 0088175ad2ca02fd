/*
 * Row tables and constructors for five logic node dialogs. Each table's order is both the layout
 * order and the exchange order, and rows without a member are drawn but never read or written.
 */
#include "editor/dialogs/krLogicNodeDialogs.h"

namespace
{

const krCountTriggerDialog::Row kCountRows[] = {
    {1012, "Initial Count", krRowKind::Integer, &krCountTriggerDialog::InitialCount},
    {1013, "Max Count", krRowKind::Integer, &krCountTriggerDialog::MaxCount},
    {1081, "Mode", krRowKind::Text, &krCountTriggerDialog::Mode},
};
const krTimeTriggerDialog::Row kTimeRows[] = {
    {1011, "Time in seconds:", krRowKind::Number, &krTimeTriggerDialog::Time},
};
const krRandomTriggerDialog::Row kRandomRows[] = {
    {1006, "Count", krRowKind::Integer, &krRandomTriggerDialog::Count},
};
// The key name row has no label, so it gets no static; the four radios carry their own labels and
// exchange nothing, so which one is checked is never read.
const krKeyTriggerDialog::Row kKeyRows[] = {
    {1084, "", krRowKind::Text, &krKeyTriggerDialog::Key},
    {1085, "Up", krRowKind::Radio, {}},
    {1086, "Down", krRowKind::Radio, {}},
    {1087, "Pressed", krRowKind::Radio, {}},
    {1103, "Radio4", krRowKind::Radio, {}},
};
const krScriptCleanDialog::Row kScriptCleanRows[] = {
    {1042, "Clean World", krRowKind::Flag, &krScriptCleanDialog::CleanWorld},
};

} // namespace

krCountTriggerDialog::krCountTriggerDialog() : krFormDialog(kResource, "Count Trigger", kCountRows) {}
krTimeTriggerDialog::krTimeTriggerDialog() : krFormDialog(kResource, "Time Trigger", kTimeRows) {}
krRandomTriggerDialog::krRandomTriggerDialog() : krFormDialog(kResource, "Dialog", kRandomRows) {}
krKeyTriggerDialog::krKeyTriggerDialog() : krFormDialog(kResource, "Dialog", kKeyRows) {}
krScriptCleanDialog::krScriptCleanDialog() : krFormDialog(kResource, "Script Clean", kScriptCleanRows) {}
