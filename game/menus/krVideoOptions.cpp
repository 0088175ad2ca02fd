#include "game/menus/krVideoOptions.h"

#include "engine/menu/krGameMenuItem.h"

void krVideoDevice::OnMenuItemSelectionChanged(krMenuItemSelectionChangedData*) {}

void krVideoDevice::OnMenuEnabled(krMenuEnabledData* record)
{
    record->enabled = false;
}

void krVideoDevice::OnMenuItemUpdateItems(krMenuItemUpdateItemsData*) {}

void krVideoPreset::OnMenuItemSelectionChanged(krMenuItemSelectionChangedData* record)
{
    krConfigFunc::OnMenuItemSelectionChanged(record);
}

void krVideoPreset::OnMenuEnabled(krMenuEnabledData*) {}

void krVideoMode::OnMenuItemInitSelection(krMenuItemInitSelectionData* record)
{
    record->selection = pendingMode;
}

void krVideoMode::OnMenuItemSelectionChanged(krMenuItemSelectionChangedData* record)
{
    if (record->entry != nullptr) pendingMode = record->entry->GetIntName();
}

void krVideoMode::OnMenuItemUpdateItems(krMenuItemUpdateItemsData*) {}

void krVideoMode::OnMenuEnabled(krMenuEnabledData*) {}

void krVideoMode::OnMenuClicked(krMenuCallData*) {}

bool krVideoMode::OnPropertyChanged(const krString&, const krString&)
{
    return true;
}
