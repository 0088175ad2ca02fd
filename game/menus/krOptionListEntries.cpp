/*
 * Builds option-list entries from a template menu file. An entry is refused unless its shown
 * element is a text button; otherwise it gets the list as its "Clicked" target and is labelled
 * with an internal name and a shown text. Entry names from files or devices are screened for
 * control characters first.
 */
#include "game/menus/krOptionListEntries.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/menu/krMenuFile.h"
#include "engine/menu/krMenuMessages.h"
#include "engine/menu/krTextButton.h"

#include <algorithm>

krMenuItemList* OptionEntriesOf(const krMenuItemUpdateItemsData& record)
{
    // An explicit list in the record wins over the item's own children.
    if (record.list != nullptr) return record.list;
    return record.item != nullptr ? &record.item->children : nullptr;
}

namespace
{

// The element that shows an entry's text: its first child, or itself without one.
krGameMenuItem* ShownElementOf(krGameMenuItem& entry)
{
    return entry.children.empty() ? &entry : entry.children.front().get();
}

} // namespace

std::unique_ptr<krGameMenuItem> MakeOptionEntry(const krString& templateName, krGameMenuItem* list)
{
    std::unique_ptr<krGameMenuItem> entry = ReadMenuTemplate(templateName);
    if (!entry) return nullptr;
    // This check runs before any function is attached, so a refused entry is dropped whole.
    if (!ShownElementOf(*entry)->IsKindOf(krTextButton::ClassId))
    {
        krConsoleHub::Printf("^1Option entry %ls has no text button to show its name", templateName);
        return nullptr;
    }
    if (list == nullptr) return entry;
    krAddMenuFuncData clicked;
    clicked.listName = krString(u"Clicked");
    clicked.function = list;
    krSendMessage<krAddMenuFunc>(*entry, clicked);
    return entry;
}

void LabelOptionEntry(krGameMenuItem& entry, const krString& value, const krString& text)
{
    entry.RegisterIntName(value);
    krGameMenuItem* shown = ShownElementOf(entry);
    if (shown->IsKindOf(krTextButton::ClassId)) static_cast<krTextButton*>(shown)->SetText(text);
}

bool IsUsableEntryName(const krString& name, const char* what)
{
    const std::u16string_view text = name.View();
    const bool usable =
        std::none_of(text.begin(), text.end(), [](char16_t c) { return c < u' ' || c == 0x7F; });
    if (!usable) krConsoleHub::Printf("^1A %S whose name holds control characters is left out", what);
    return usable;
}
