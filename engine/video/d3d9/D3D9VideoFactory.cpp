#include "engine/core/config/krVariables.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/video/d3d9/D3D9Video.h"
#include "engine/video/textures/krTextureLoader.h"
#include "platform/gfxcpu/CpuFactory.h"
#include "platform/gfxgl/GlInstall.h"
#include "platform/window/WindowSystem.h"

#include <algorithm>

gfx::Ref<gfx::Factory> CreateGraphicsFactory()
{
    gfx::Ref<gfx::Factory> factory = gfx::raster::CreateFactory();
    factory->SetRecording(false); // the program draws for as long as it runs
    gfx::AdapterConfig& adapter = factory->Adapters()[0];
    const os::Rect desktop = os::GetWindowSystem().GetDesktopRect();
    if (desktop.Width() > 0 && desktop.Height() > 0)
    {
        adapter.desktopMode.width = uint32_t(desktop.Width());
        adapter.desktopMode.height = uint32_t(desktop.Height());
        // The desktop is always one of the full-screen modes.
        const gfx::DisplayMode mode = adapter.desktopMode;
        if (std::find(adapter.modes.begin(), adapter.modes.end(), mode) == adapter.modes.end())
            adapter.modes.push_back(mode);
        // An adapter that drives the desktop holds a back buffer of its size.
        adapter.caps.maxTextureWidth = std::max(adapter.caps.maxTextureWidth, mode.width);
        adapter.caps.maxTextureHeight = std::max(adapter.caps.maxTextureHeight, mode.height);
    }
    // "GraphicsBackend": "gl" (the default) draws through OpenGL, "cpu" on the
    // CPU rasteriser, which also takes over where no GL context can be made.
    const krProperty& backend = krVariables.Get(u"GraphicsBackend");
    const gfxgl::BackendChoice choice =
        gfxgl::ChooseBackend(*factory, backend.IsPresent() ? backend.GetValue().ToUtf8() : "gl",
                             [](const std::string& line) { krConsoleHub::Printf("%s", line.c_str()); });
    if (!choice.line.empty()) krConsoleHub::Printf("%s", choice.line.c_str());
    return factory;
}

std::unique_ptr<krVideo> krVideo::Create()
{
    RegisterTextureLoaders();
    return std::make_unique<D3D9Video>(CreateGraphicsFactory());
}
