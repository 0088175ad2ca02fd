/*
 * Binds option items to the configuration variables named by each item's internal name, and
 * reports each stored change through NoteConfigChange.
 */
#include "game/menus/krConfigFunc.h"

#include "engine/core/config/krPropertyTable.h"
#include "engine/menu/krGameMenuItem.h"
#include "game/menus/krConfigChanged.h"
#include "game/menus/krMenuServices.h"

const krString& OptionVariableOf(const krGameMenuItem* item)
{
    // A null item maps to the empty name instead of failing.
    return item != nullptr ? item->GetIntName() : krString::Empty;
}

void krConfigFunc::OnMenuItemInitSelection(krMenuItemInitSelectionData& record)
{
    record.selection = MenuVariables().GetByName(OptionVariableOf(record.item)).GetValue();
}

void krConfigFunc::OnMenuItemSelectionChanged(krMenuItemSelectionChangedData& record)
{
    if (record.entry == nullptr) return;
    if (record.properties.Get(u"AffectPreset").GetInt(0) != 0)
        MenuVariables().Set(krString(u"VideoPreset"), krString(u"-1"));
    MenuVariables().Set(OptionVariableOf(record.item), record.entry->GetIntName());
    NoteConfigChange();
}

void krConfigFunc::OnMenuValue(krMenuValueData& record)
{
    record.value = MenuVariables().GetByName(OptionVariableOf(record.item)).GetFloat(0.0f);
}

void krConfigFunc::OnMenuItemValueChanged(const krMenuItemValueChangedData& record)
{
    // A value of 0.5 is stored as 0.500000.
    MenuVariables().Set(OptionVariableOf(record.item), krString::Format(u"%f", double(record.value)));
    NoteConfigChange();
}

void krConfigFunc::OnMenuColor(krMenuColorData& record)
{
    krMenuEnabledData enabled;
    enabled.properties = record.properties;
    enabled.item = record.item;
    // The query goes to this object, so a derived class's enabled handler decides; the colour is
    // halved only when the answer is not enabled, so red 0.8 becomes 0.4, and alpha is kept.
    krSendMessage<krMenuEnabled>(*this, enabled);
    if (enabled.enabled) return;
    for (int i = 0; i < 3; ++i)
        record.colour[i] *= 0.5f;
}
