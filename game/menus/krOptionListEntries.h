#pragma once
// The entries that option lists make for themselves: each one read afresh from
// the list's template menu file, its clicks going to the list, and labelled
// with the value it stands for (its internal name) and the text it shows.
#include "engine/menu/krGameMenuItem.h"

#include <memory>

// The entries a list update fills: the record's list, else the list item's
// children; null without either.
krMenuItemList* OptionEntriesOf(const krMenuItemUpdateItemsData& record);
// A new entry from the template file's first element, whose "Clicked" reaches
// the list (when there is one); null, with a console line, when the file gives
// none or nothing that could show the entry's text.
std::unique_ptr<krGameMenuItem> MakeOptionEntry(const krString& templateName, krGameMenuItem* list);
// The entry's internal name, and the text of its first child, or its own when
// it is the text button.
void LabelOptionEntry(krGameMenuItem& entry, const krString& value, const krString& text);
// Whether a name from a file or a device may stand for an entry: it becomes a
// variable's value, saved in lines a control character would break. A name
// refused is reported on the console under what it names ("language file").
bool IsUsableEntryName(const krString& name, const char* what);
