#include "game/menus/krOptionListEntries.h"

#include "engine/menu/krMenuFile.h"
#include "engine/menu/krMenuMessages.h"
#include "engine/menu/krTextButton.h"

krMenuItemList* OptionEntriesOf(krMenuItemUpdateItemsData& record)
{
    if (record.list != nullptr) return record.list;
    return record.item != nullptr ? &record.item->children : nullptr;
}

std::unique_ptr<krGameMenuItem> MakeOptionEntry(const krString& templateName, krGameMenuItem* list)
{
    std::unique_ptr<krGameMenuItem> entry = ReadMenuTemplate(templateName);
    if (!entry) return nullptr;
    krAddMenuFuncData clicked;
    clicked.listName = krString(u"Clicked");
    clicked.function = list;
    krSendMessage<krAddMenuFunc>(*entry, clicked);
    return entry;
}

void LabelOptionEntry(krGameMenuItem& entry, const krString& value, const krString& text)
{
    entry.RegisterIntName(value);
    krGameMenuItem* shown = entry.children.empty() ? &entry : entry.children.front().get();
    if (shown->IsKindOf(krTextButton::ClassId)) static_cast<krTextButton*>(shown)->SetText(text);
}
