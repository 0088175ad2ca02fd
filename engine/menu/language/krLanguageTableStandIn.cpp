// Stand-in for the language table until the menu system is built: it remembers
// the path and reads nothing. Delete when krLanguageTable gets its real reader.
#include "engine/menu/language/krLanguageTableStandIn.h"
#include "engine/menu/language/krLanguageTable.h"

#include <atomic>

namespace
{
std::atomic<int> s_reloads{0};
}

void krLanguageTable::Load(const krString& path)
{
    path_ = path;
}

void krLanguageTable::Reload()
{
    ++s_reloads;
}

int LanguageTableReloads()
{
    return s_reloads;
}
