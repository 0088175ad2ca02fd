#include "engine/runtime/krResourceVideo.h"
#include "engine/runtime/krEngine.h"
#include "engine/video/d3d9/D3D9Video.h"
#include "engine/video/krVideoWindow.h"
#include "engine/video/textures/krTextureLoader.h"
#include "platform/gfxcpu/CpuFactory.h"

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

// Never deleted: resources made on it may live until the program ends.
krVideo* MakeWindowlessVideo()
{
    RegisterTextureLoaders();
    gfx::Ref<gfx::Factory> factory = gfx::raster::CreateFactory();
    factory->SetRecording(false); // it lives as long as the program
    auto* video = new D3D9Video(factory);
    static krOffscreenWindow window;
    const int32_t size[2] = {64, 64};
    video->CreateRenderer(&window, size, 1);
    return video;
}
} // namespace

krVideo* GetResourceVideo(const krEngine& engine)
{
    if (krVideo* video = engine.GetVideo()) return video;
    static krVideo* const windowless = MakeWindowlessVideo();
    return windowless;
}
