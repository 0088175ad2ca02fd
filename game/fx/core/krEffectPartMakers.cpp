/*
 * Keeps a process-wide list of makers by element name, matched without letter case. Registering an
 * existing name replaces its maker in place, and lookup scans the list in order.
 */
#include "game/fx/core/krEffectPartMakers.h"

#include "engine/core/base/krString.h"

#include <string>
#include <vector>

namespace
{
struct Entry
{
    std::string name;
    krEffectPartMaker maker;
};

std::vector<Entry>& Makers()
{
    // As a function-local static it is built on first use, so makers registered from other static
    // initializers find it ready.
    static std::vector<Entry> makers;
    return makers;
}
} // namespace

void RegisterEffectPartMaker(const char* elementName, krEffectPartMaker maker)
{
    for (Entry& entry : Makers())
        if (StrEqualNoCase(entry.name.c_str(), elementName))
        {
            entry.maker = maker;
            return;
        }
    Makers().push_back({elementName, maker});
}

krEffectPartMaker FindEffectPartMaker(const char* elementName)
{
    for (const Entry& entry : Makers())
        if (StrEqualNoCase(entry.name.c_str(), elementName)) return entry.maker;
    return nullptr;
}
