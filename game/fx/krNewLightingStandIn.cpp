#include "game/fx/krNewLightingStandIn.h"

#include <utility>

namespace
{
std::function<void()>& ScreenshotWatcher()
{
    static std::function<void()> watcher;
    return watcher;
}
} // namespace

void krNewLighting::RequestScreenshot()
{
    if (ScreenshotWatcher()) ScreenshotWatcher()();
}

void SetLightingScreenshotWatcher(std::function<void()> watcher)
{
    ScreenshotWatcher() = std::move(watcher);
}
