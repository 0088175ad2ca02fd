#pragma once
// A link's attributes as the menu reader stores them, for tests that send
// menu functions their messages directly.
#include "engine/core/config/krPropertyTable.h"
#include "engine/menu/krMenuMessages.h"

#include <initializer_list>
#include <utility>

inline krPropertyTable LinkProperties(std::initializer_list<std::pair<const char*, const char*>> attributes)
{
    krPropertyTable table;
    table.EnsureBlock();
    for (const auto& [name, value] : attributes)
        table.Set(krString::FromUtf8(name), krString::FromUtf8(value));
    return table;
}

// The item's frame update to a function, with the link's attributes.
template <class Function>
void UpdateLink(Function& function, const krPropertyTable& link, float dt, krGameMenuItem* item = nullptr)
{
    krGameMenuUpdateData record;
    record.item = item;
    record.dt = dt;
    record.properties = &link;
    function.Update(record);
}
