/*
 * Returns the engine's own video device when it has one. Otherwise it creates one device, once, on
 * a 64 by 64 offscreen window with no device window, so resources can be made without a screen.
 * The engine keeps that device in resourceVideo_.
 */
#include "engine/runtime/krEngine.h"
#include "engine/video/d3d9/D3D9Video.h"
#include "engine/video/krVideoWindow.h"
#include "engine/video/textures/krTextureLoader.h"

namespace
{
// A window the windowless device opens on: nothing to present into.
class krOffscreenWindow : public krVideoWindow
{
public:
    bool IsFullscreen() const override { return false; }
    os::Window* GetDeviceWindow() const override { return nullptr; }
    os::Rect GetClientRect() const override { return {0, 0, 64, 64}; }
};
} // namespace

krVideo* krEngine::GetResourceVideo()
{
    if (video_) return video_.get();
    if (!resourceVideo_)
    {
        static krOffscreenWindow* window = new krOffscreenWindow();
        RegisterTextureLoaders();
        resourceVideo_ = std::make_unique<D3D9Video>(gfx::Factory::Create());
        const int32_t size[2] = {64, 64};
        // The size matches the offscreen window's client rectangle.
        resourceVideo_->CreateRenderer(window, size, 1);
    }
    return resourceVideo_.get();
}
