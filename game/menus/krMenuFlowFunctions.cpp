#include "game/menus/krMenuFlowFunctions.h"

#include "engine/menu/krGameMenuItem.h"

namespace
{
krHandle currentEntry = 0;
} // namespace

krGameMenuItem* krMultiListSelectFunc::CurrentEntry()
{
    return krWeakTarget<krGameMenuItem>::FromHandle(currentEntry);
}

void krMultiListSelectFunc::SetCurrentEntry(krGameMenuItem* entry)
{
    currentEntry = krWeakTarget<krGameMenuItem>::HandleOf(entry);
}

void krMultiListSelectFunc::OnMenuItemInitSelection(krMenuItemInitSelectionData*) {}
void krMultiListSelectFunc::OnMenuItemSelectionChanged(krMenuItemSelectionChangedData*) {}
void krMultiListSelectFunc::OnMenuColor(krMenuColorData*) {}
void krMultiListSelectFunc::OnMenuEnabled(krMenuEnabledData*) {}
void krMultiListSelectFunc::OnMenuClicked(krMenuCallData*) {}

void krMultiListSelectFunc::OnMenuActivate(krMenuCallData* record)
{
    SetCurrentEntry(record->item);
}

void krStartReplay::OnMenuActivate(krMenuCallData*) {}
void krStartReplay::StartPendingReplay(float) {}

void krMovieFunc::OnMenuClicked(krMenuCallData*) {}

void krContinueFunc::OnMenuEnabled(krMenuEnabledData*) {}
void krContinueFunc::OnMenuClicked(krMenuCallData*) {}
void krContinueFunc::OnMenuColor(krMenuColorData*) {}

void krShowMenu::OnMenuClicked(krMenuCallData*) {}

void krExitFunc::OnMenuClicked(krMenuCallData*) {}

void krSignalFunc::OnMenuClicked(krMenuCallData*) {}

void krPulseEffect::OnMenuColor(krMenuColorData*) {}

void krWiiRemoteCursor::OnMenuColor(krMenuColorData*) {}
