#include "engine/menu/language/krLanguageTableStandIn.h"

namespace
{

// Never destroyed, so that a call during exit finds it.
krLanguageReloadWatcher& LanguageReloadWatcher()
{
    static auto& watcher = *new krLanguageReloadWatcher;
    return watcher;
}

} // namespace

void SetLanguageReloadWatcher(krLanguageReloadWatcher watcher)
{
    LanguageReloadWatcher() = std::move(watcher);
}

void krLanguageTable::Load(const krString& path)
{
    path_ = path;
}

void krLanguageTable::Reload()
{
    if (LanguageReloadWatcher()) LanguageReloadWatcher()(*this);
}
