#pragma once
// The video device over the headless graphics layer, as tests drive it: a window
// the test places, a device made for a caps profile, and the device's record of
// the calls that reached it.
#include "engine/video/d3d9/D3D9Video.h"
#include "engine/video/krVideoWindow.h"
#include "engine/video/shaders/krShaderDefines.h"
#include "platform/gfxcpu/CpuFactory.h"

#include <algorithm>
#include <memory>
#include <vector>

class TestVideoWindow : public krVideoWindow
{
public:
    bool IsFullscreen() const override { return fullscreen; }
    os::Window* GetDeviceWindow() const override { return nullptr; }
    os::Rect GetClientRect() const override { return client; }

    bool fullscreen = false;
    os::Rect client{100, 50, 740, 530};
};

// The program-wide shader definitions start empty again, as at program start,
// since every first creation adds to them.
inline std::unique_ptr<D3D9Video> MakeTestVideo(gfx::CapsProfile profile = gfx::CapsProfile::ShaderModel3)
{
    GlobalShaderDefines().clear();
    return std::make_unique<D3D9Video>(gfx::raster::CreateFactory(profile));
}

// Opens the device on the window at that size.
inline void CreateTestRenderer(krVideo& video, krVideoWindow& window, int32_t width, int32_t height)
{
    const int32_t size[2] = {width, height};
    video.CreateRenderer(&window, size, 1);
}

// Ends the scene, lets the draws finish and returns the back buffer (the device keeps it).
inline const gfx::Surface& FinishedBackBuffer(D3D9Video& video)
{
    video.EndScene();
    video.GetDevice()->FinishDraws();
    gfx::Ref<gfx::Surface> back;
    video.GetDevice()->GetBackBuffer(0, 0, back);
    return *back;
}

// The calls of those kinds in the device's record, oldest first.
inline std::vector<gfx::CallRecord> RecordedCalls(const D3D9Video& video,
                                                  std::initializer_list<gfx::Call> kinds)
{
    std::vector<gfx::CallRecord> calls;
    if (gfx::Device* device = video.GetDevice())
        for (const gfx::CallRecord& call : device->GetRecorder().Calls())
            if (std::find(kinds.begin(), kinds.end(), call.call) != kinds.end()) calls.push_back(call);
    return calls;
}

inline std::vector<gfx::Call> RecordedKinds(const D3D9Video& video, std::initializer_list<gfx::Call> kinds)
{
    std::vector<gfx::Call> result;
    for (const gfx::CallRecord& call : RecordedCalls(video, kinds))
        result.push_back(call.call);
    return result;
}
