// A movie frame of 320x240 stretched with linear filtering onto a 160x100 back
// buffer, as the movie player shows each frame, every pixel decoded and
// encoded on the CPU. The baseline copies the back buffer's pixels once.
#include "benchmarks/support/PairedReporter.h"
#include "benchmarks/support/TargetCopy.h"
#include "platform/gfx/Device.h"
#include "platform/gfxcpu/CpuFactory.h"

#include <cstring>

namespace gfx
{

namespace
{

constexpr uint32_t kBackWidth = 160;
constexpr uint32_t kBackHeight = 100;

void MovieFrames(benchmark::State& state)
{
    Ref<Factory> factory = raster::CreateFactory();
    Ref<Device> device;
    PresentParameters p;
    p.backBufferWidth = kBackWidth;
    p.backBufferHeight = kBackHeight;
    p.backBufferFormat = Format::X8R8G8B8;
    p.presentationInterval = PresentInterval::Immediate;
    factory->CreateDevice(0, DeviceType::Hal, nullptr, CreateFlags::HardwareVertexProcessing, p, device);
    Ref<Surface> frame, backBuffer;
    if (!device ||
        device->CreateOffscreenPlainSurface(320, 240, Format::X8R8G8B8, Pool::Default, frame) != Result::Ok ||
        device->GetBackBuffer(0, 0, backBuffer) != Result::Ok)
        return state.SkipWithError("the device or its surfaces were refused");
    device->GetRecorder().SetEnabled(false);
    for (uint32_t y = 0; y < 240; ++y)
        for (uint32_t x = 0; x < 320; ++x)
        {
            const uint32_t pixel = (x * 2654435761u) ^ (y * 40503u);
            std::memcpy(frame->Bytes() + y * frame->Pitch() + x * 4, &pixel, 4);
        }
    for (auto _ : state)
        if (device->StretchRect(frame.Get(), nullptr, backBuffer.Get(), nullptr, TextureFilter::Linear) !=
            Result::Ok)
            return state.SkipWithError("the stretch was refused");
}

} // namespace

const bool kStretchRegistered = []
{
    benchmark::RegisterBenchmark("movie_frame_stretch/baseline", CopyTarget, size_t(kBackWidth) * kBackHeight)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("movie_frame_stretch/ours", MovieFrames)->Unit(benchmark::kMicrosecond);
    return true;
}();

} // namespace gfx

RUVEX_BENCHMARK_MAIN()
