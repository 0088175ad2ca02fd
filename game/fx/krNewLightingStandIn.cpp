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

krNewLighting::krNewLighting()
{
    // The stack starts with one record that has deferred lighting on. PopViewSettings never
    // removes it, so TopViewSettings always has a record.
    krViewSettings bottom;
    bottom.deferredLighting = true;
    viewSettings_.push_back(bottom);
}

krViewSettings& krNewLighting::PushViewSettings(const krViewSettings& settings)
{
    return viewSettings_.emplace_back(settings);
}

void krNewLighting::PopViewSettings()
{
    if (viewSettings_.size() > 1) viewSettings_.pop_back();
}

void krNewLighting::RequestScreenshot()
{
    // An empty watcher is skipped, since calling an empty std::function would throw.
    if (ScreenshotWatcher()) ScreenshotWatcher()();
}

void SetLightingScreenshotWatcher(std::function<void()> watcher)
{
    ScreenshotWatcher() = std::move(watcher);
}
