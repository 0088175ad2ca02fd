#include "game/root/start/krGameStartCallsStandIn.h"

#include <utility>

namespace
{
krGameStartCallWatcher& CallWatcher()
{
    static krGameStartCallWatcher watcher;
    return watcher;
}

void Tell(std::string_view call)
{
    // Nothing happens while the watcher is empty.
    if (CallWatcher()) CallWatcher()(call);
}
} // namespace

void RegisterMenuScriptFunctions()
{
    Tell("RegisterMenuScriptFunctions");
}

void SetGameStartCallWatcher(krGameStartCallWatcher watcher)
{
    CallWatcher() = std::move(watcher);
}
