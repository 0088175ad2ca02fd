#include "engine/menu/krMenuStackStandIn.h"

#include <utility>

namespace
{
krOpenMenuWatcher& OpenMenuWatcher()
{
    static krOpenMenuWatcher watcher;
    return watcher;
}
} // namespace

void OpenMenu(const krString& menuFileName)
{
    if (OpenMenuWatcher()) OpenMenuWatcher()(menuFileName);
}

void SetOpenMenuWatcher(krOpenMenuWatcher watcher)
{
    OpenMenuWatcher() = std::move(watcher);
}
