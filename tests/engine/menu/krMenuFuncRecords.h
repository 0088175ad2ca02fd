#pragma once
// Message records for calling one menu function directly, with the link's
// attributes given as name and value pairs.
#include "engine/menu/krMenuFuncMessages.h"

#include <initializer_list>
#include <utility>

using LinkAttributes = std::initializer_list<std::pair<const char16_t*, const char16_t*>>;

template <class Record> Record MakeMenuRecord(LinkAttributes attributes)
{
    Record record;
    for (const auto& [name, value] : attributes)
        record.properties.Set(krString(name), krString(value));
    return record;
}
