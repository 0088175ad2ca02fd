#pragma once
// A link's attributes as the menu reader stores them, for tests that send
// menu functions their messages directly.
#include "engine/core/config/krPropertyTable.h"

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
