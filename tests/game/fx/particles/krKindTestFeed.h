#pragma once
// Hands an emitter kind one element with its attributes, as the entity
// emitter passes the elements of its definition.
#include "game/fx/particles/krEntityEmitterKind.h"

#include <string>
#include <utility>
#include <vector>

inline void FeedKind(krEntityEmitterKind& kind, const char* element,
                     const std::vector<std::pair<std::string, std::string>>& attributes)
{
    std::vector<const char*> list;
    for (const auto& [name, value] : attributes)
    {
        list.push_back(name.c_str());
        list.push_back(value.c_str());
    }
    list.push_back(nullptr);
    kind.OnStartElement(element, list.data());
}
