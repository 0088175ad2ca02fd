#include "game/menus/krOptionListEntries.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/menu/krMenuFile.h"
#include "engine/menu/krMenuMessages.h"
#include "engine/menu/krTextButton.h"

krMenuItemList* OptionEntriesOf(krMenuItemUpdateItemsData& record)
{
    if (record.list != nullptr) return record.list;
    return record.item != nullptr ? &record.item->children : nullptr;
}

namespace
{
// What shows an entry's text: its first child, or the entry itself when it
// has none; null when that is no text button.
krTextButton* ShownTextOf(krGameMenuItem& entry)
{
    krGameMenuItem* shown = entry.children.empty() ? &entry : entry.children.front().get();
    return shown->IsKindOf(krTextButton::ClassId) ? static_cast<krTextButton*>(shown) : nullptr;
}
} // namespace

std::unique_ptr<krGameMenuItem> MakeOptionEntry(const krString& templateName, krGameMenuItem* list)
{
    std::unique_ptr<krGameMenuItem> entry = ReadMenuTemplate(templateName);
    if (!entry) return nullptr;
    if (ShownTextOf(*entry) == nullptr)
    {
        krConsoleHub::Printf("^1%ls: the entry template shows no text button", templateName);
        return nullptr;
    }
    krAddMenuFuncData clicked;
    clicked.listName = krString(u"Clicked");
    clicked.function = list;
    krSendMessage<krAddMenuFunc>(*entry, clicked);
    return entry;
}

void LabelOptionEntry(krGameMenuItem& entry, const krString& value, const krString& text)
{
    entry.RegisterIntName(value);
    if (krTextButton* shown = ShownTextOf(entry)) shown->SetText(text);
}
