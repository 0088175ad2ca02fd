#include "engine/menu/language/krLanguageTableStandIn.h"

namespace
{

krLanguageReloadWatcher& Watcher()
{
    static krLanguageReloadWatcher watcher;
    return watcher;
}

} // namespace

void SetLanguageReloadWatcher(krLanguageReloadWatcher watcher)
{
    Watcher() = std::move(watcher);
}

void krLanguageTable::Load(const krString& path)
{
    path_ = path;
}

void krLanguageTable::Reload()
{
    if (Watcher()) Watcher()(*this);
}
