#include "editor/dialogs/krLogicNodeDialogs.h"

namespace
{

const krTimeTriggerDialog::Row kTimeRows[] = {
    {1011, "Time in seconds:", krRowKind::Number, &krTimeTriggerDialog::Time},
};
const krRandomTriggerDialog::Row kRandomRows[] = {
    {1006, "Count", krRowKind::Integer, &krRandomTriggerDialog::Count},
};
const krKeyTriggerDialog::Row kKeyRows[] = {
    {1084, "", krRowKind::Text, &krKeyTriggerDialog::Key},
};
const krScriptCleanDialog::Row kScriptCleanRows[] = {
    {1042, "Clean World", krRowKind::Flag, &krScriptCleanDialog::CleanWorld},
};

} // namespace

krTimeTriggerDialog::krTimeTriggerDialog() : krFormDialog(kResource, "Time Trigger", kTimeRows) {}
krRandomTriggerDialog::krRandomTriggerDialog() : krFormDialog(kResource, "Dialog", kRandomRows) {}
krKeyTriggerDialog::krKeyTriggerDialog() : krFormDialog(kResource, "Dialog", kKeyRows) {}
krScriptCleanDialog::krScriptCleanDialog() : krFormDialog(kResource, "Script Clean", kScriptCleanRows) {}
