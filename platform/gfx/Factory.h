#pragma once
// The entry object of the graphics layer: it lists the adapters with their modes
// and capabilities, answers format checks and creates devices. The headless
// adapters are plain data (AdapterConfig) that tests may change before creating a
// device; the failure injector it owns is shared with every device it creates.
#include "platform/gfx/Adapter.h"
#include "platform/gfx/DrawBackend.h"
#include "platform/gfx/DrawQueue.h"
#include "platform/gfx/Failures.h"
#include "platform/gfx/RefCounted.h"
#include "platform/gfx/Result.h"
#include "platform/gfx/Types.h"

#include <memory>
#include <vector>

namespace gfx
{

class Device;

class Factory : public RefCounted
{
public:
    // One adapter of the given profile. Its devices draw through the queue
    // `queueMaker` makes (platform/gfxcpu offers the CPU rasteriser's); without
    // one it creates no device.
    static Ref<Factory> Create(CapsProfile profile = CapsProfile::ShaderModel3,
                               DrawQueueMaker queueMaker = {});

    // Headless control: the adapters as data, and the failure injector.
    std::vector<AdapterConfig>& Adapters() { return adapters_; }
    FailureInjector& Failures() { return *failures_; }
    // Worker threads that shade the draws of the devices created from now on
    // (0: one per core; at most four a core and 64).
    void SetRasterThreads(uint32_t threads) { rasterThreads_ = threads; }
    uint32_t RasterThreads() const { return rasterThreads_; }
    const std::shared_ptr<FailureInjector>& FailuresPtr() const { return failures_; }
    // Whether the devices created from now on keep the log of their calls and
    // draws (Recorder; its counters run either way). A log holds a state
    // snapshot for every draw, so a long run switches it off.
    void SetRecording(bool on) { recording_ = on; }
    bool Recording() const { return recording_; }
    // What executes the draws of the devices created from now on (none: the
    // CPU rasteriser).
    void SetBackendMaker(DrawBackendMaker maker) { backendMaker_ = std::move(maker); }
    const DrawBackendMaker& BackendMaker() const { return backendMaker_; }
    const DrawQueueMaker& QueueMaker() const { return queueMaker_; }

    uint32_t GetAdapterCount() const { return uint32_t(adapters_.size()); }
    Result GetAdapterIdentifier(uint32_t adapter, AdapterIdentifier& out) const;
    // Modes of one format, in list order.
    uint32_t GetAdapterModeCount(uint32_t adapter, Format format) const;
    Result EnumAdapterModes(uint32_t adapter, Format format, uint32_t index, DisplayMode& out) const;
    // The mode the adapter shows now: the desktop, or the mode of a full-screen
    // device while one exists.
    Result GetAdapterDisplayMode(uint32_t adapter, DisplayMode& out) const;
    Result GetDeviceCaps(uint32_t adapter, DeviceType type, Caps& out) const;
    // The adapter's dedicated video memory in bytes, 0 for an adapter that does
    // not exist.
    uint64_t GetAdapterVideoMemory(uint32_t adapter) const;

    // `adapterFormat` must be a display format (X8R8G8B8, X1R5G5B5, R5G6B5,
    // A2R10G10B10).
    Result CheckDeviceFormat(uint32_t adapter, DeviceType type, Format adapterFormat, uint32_t usage,
                             ResourceType resourceType, Format format) const;
    Result CheckDeviceMultiSampleType(uint32_t adapter, DeviceType type, Format format, bool windowed,
                                      MultisampleType multisample, uint32_t* qualityLevels) const;
    Result CheckDepthStencilMatch(uint32_t adapter, DeviceType type, Format adapterFormat,
                                  Format renderTargetFormat, Format depthStencilFormat) const;

    // Fills in the defaults of `params` (as the device chose them) and creates
    // the device. `behaviorFlags` must hold exactly one of the vertex-processing
    // flags.
    Result CreateDevice(uint32_t adapter, DeviceType type, WindowHandle focusWindow, uint32_t behaviorFlags,
                        PresentParameters& params, Ref<Device>& out);

private:
    friend class Device;
    Factory() = default;
    const AdapterConfig* Find(uint32_t adapter, DeviceType type) const;
    void SetShownMode(uint32_t adapter, const DisplayMode* mode);

    std::vector<AdapterConfig> adapters_;
    std::vector<DisplayMode> shownModes_; // width 0: the desktop
    std::shared_ptr<FailureInjector> failures_ = std::make_shared<FailureInjector>();
    uint32_t rasterThreads_ = 0;
    bool recording_ = true;
    DrawBackendMaker backendMaker_;
    DrawQueueMaker queueMaker_;
};

bool IsDisplayFormat(Format format);

} // namespace gfx
