/*
 * Routes InitFonts to a settable watcher kept in a function-local static, so InitFonts does
 * nothing while the watcher is empty.
 */
#include "engine/video/krInitFontsStandIn.h"
#include "engine/video/krInitFonts.h"

namespace
{
std::function<void()>& InitFontsWatcher()
{
    static std::function<void()> watcher;
    return watcher;
}
} // namespace

void InitFonts()
{
    if (InitFontsWatcher()) InitFontsWatcher()();
}

void SetInitFontsWatcher(std::function<void()> watcher)
{
    InitFontsWatcher() = std::move(watcher);
}
