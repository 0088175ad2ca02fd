#include "engine/menu/krGameMenuItem.h"

krMenuItemMap& menuItemsByIntName = *new krMenuItemMap;

namespace
{

// Only the item filed under the name takes it out of the map, so an item that
// lost its name to another one leaves the other findable.
void Unfile(krGameMenuItem* item, const krString& name)
{
    if (name.IsEmpty()) return;
    const auto found = menuItemsByIntName.find(name);
    if (found != menuItemsByIntName.end() && found->second == item) menuItemsByIntName.erase(found);
}

} // namespace

krGameMenuItem::~krGameMenuItem()
{
    Unfile(this, intName_);
}

void krGameMenuItem::RegisterIntName(krGameMenuItem* item, const krString& name)
{
    Unfile(item, item->intName_);
    item->intName_ = name;
    if (!name.IsEmpty()) menuItemsByIntName[name] = item;
}

krGameMenuItem* AppendMenuItem(krMenuItemList& list, krGameMenuItem* owner,
                               std::unique_ptr<krGameMenuItem> item)
{
    item->parent = owner;
    list.push_back(std::move(item));
    return list.back().get();
}
