// Stand-in for the language table until the menu system is built: it remembers
// the path and reads nothing. Delete when krLanguageTable gets its real reader.
#include "engine/menu/krLanguageTable.h"

void krLanguageTable::Load(const krString& path)
{
    path_ = path;
}
