/*
 * Runs the device's life cycle: construction from the factory's adapter configuration, building
 * and resetting the swap chain, returning states to their defaults, and reporting counts and
 * memory that leave out the device's own surfaces. The shared DeviceCore holds the rasteriser
 * queue, the optional drawing backend, the recorder and the memory accounting, and surfaces are
 * created against it. Reset runs CheckPresentParameters on a copy of the parameters, refuses while
 * outside objects remain, then runs BuildSwapChain, which calls ResetStates and ShowMode in that
 * order. Every public call passes its result through Log so it can be recorded or tallied.
 */
#include "platform/gfx/Device.h"
#include "platform/gfx/DrawBackend.h"
#include "platform/gfx/SurfaceOps.h"

#include "platform/gfx/DeviceCore.h"
#include "platform/gfx/DrawQueue.h"
#include "platform/gfx/Factory.h"
#include "platform/gfx/FormatInfo.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace gfx
{
namespace
{

bool IsBackBufferFormat(Format f)
{
    // Only these six formats can serve as a back buffer; anything else fails
    // CheckPresentParameters.
    return f == Format::X8R8G8B8 || f == Format::A8R8G8B8 || f == Format::R5G6B5 || f == Format::X1R5G5B5 ||
           f == Format::A1R5G5B5 || f == Format::A2R10G10B10;
}

// A display mode has no alpha, so A8R8G8B8 and A1R5G5B5 back buffers are matched against, and
// shown as, their X counterparts.
Format DisplayFormatOf(Format backBuffer)
{
    switch (backBuffer)
    {
    case Format::A8R8G8B8:
        return Format::X8R8G8B8;
    case Format::A1R5G5B5:
        return Format::X1R5G5B5;
    default:
        return backBuffer;
    }
}

bool IsPresentInterval(uint32_t v, bool windowed)
{
    if (v == PresentInterval::Default || v == PresentInterval::One || v == PresentInterval::Immediate)
        return true;
    // Intervals above one are accepted only full screen.
    return !windowed &&
           (v == PresentInterval::Two || v == PresentInterval::Three || v == PresentInterval::Four);
}

GammaRamp IdentityRamp()
{
    GammaRamp ramp;
    for (uint32_t i = 0; i < 256; ++i)
        ramp.red[i] = ramp.green[i] = ramp.blue[i] = uint16_t(i << 8 | i);
    return ramp;
}

} // namespace

Device::Device(Ref<Factory> factory, uint32_t adapter, DeviceType type, uint32_t behavior, os::Window* window)
    : factory_(std::move(factory)), adapter_(adapter), behavior_(behavior),
      state_(PipelineState::Defaults(false)), vsConstants_({}), psConstants_({}), gamma_(IdentityRamp())
{
    // adapter indexes the factory's adapter list directly, so it must be a valid ordinal.
    const AdapterConfig& a = factory_->Adapters()[adapter];
    caps_ = a.caps;
    caps_.deviceType = type;
    caps_.adapterOrdinal = adapter;
    // The core is shared so that surfaces created against it can keep their memory accounting
    // alive beside the device.
    core_ = std::make_shared<DeviceCore>(factory_->FailuresPtr(), a.videoMemoryBytes, a.systemMemoryBytes);
    core_->raster = factory_->QueueMaker()(factory_->RasterThreads());
    // Without a backend maker there is no backend, and copies and presents stay on the CPU.
    if (const DrawBackendMaker& maker = factory_->BackendMaker()) core_->backend = maker(window);
    core_->recorder.SetEnabled(factory_->Recording());
}

Device::~Device()
{
    // Queued draws are finished before any binding is dropped, so no worker still reads memory
    // being released.
    core_->raster->Finish();
    ReleaseBindings();
    // A full-screen device hands the adapter's display back by clearing its shown mode.
    if (!params_.windowed) factory_->SetShownMode(adapter_, nullptr);
    backBuffer_.Reset();
    autoDepth_.Reset();
    shown_.Reset();
    // Objects the caller still holds outlive the queue; it has nothing left.
    // Their bytes must hold what the backend drew before it goes.
    core_->backend.reset();
    core_->raster.reset();
}

Result Device::Log(Call call, Result result, std::initializer_list<uint32_t> args, uint64_t obj,
                   uint64_t obj2)
{
    Recorder& recorder = core_->recorder;
    // Returning the result lets callers write return Log(...) in one step.
    if (!recorder.Enabled()) // counted only: the record would be thrown away
    {
        recorder.Tally(call);
        return result;
    }
    CallRecord record;
    record.call = call;
    record.result = result;
    record.obj = obj;
    record.obj2 = obj2;
    // Arguments beyond the record's capacity are dropped; with fewer arguments the remaining slots
    // keep their defaults.
    std::copy_n(args.begin(), std::min(args.size(), record.args.size()), record.args.begin());
    recorder.Add(record);
    return result;
}

Result Device::CheckPresentParameters(PresentParameters& p) const
{
    const AdapterConfig& a = factory_->Adapters()[adapter_];
    // p is corrected in place: a count of 0 means one buffer, and a windowed Unknown format takes
    // the desktop format.
    if (p.backBufferCount == 0) p.backBufferCount = 1;
    if (p.windowed && p.backBufferFormat == Format::Unknown) p.backBufferFormat = a.desktopMode.format;
    bool valid = p.backBufferCount <= 3 && p.backBufferWidth > 0 && p.backBufferHeight > 0 &&
                 IsBackBufferFormat(p.backBufferFormat) && uint32_t(p.swapEffect) >= 1 &&
                 uint32_t(p.swapEffect) <= 3 && IsPresentInterval(p.presentationInterval, p.windowed);
    if (p.windowed)
        valid = valid && p.fullScreenRefreshRateHz == 0;
    else
    {
        const Format display = DisplayFormatOf(p.backBufferFormat);
        // Full screen needs an adapter mode with the same size and display format; a refresh rate
        // of 0 matches any rate.
        valid = valid && std::any_of(a.modes.begin(), a.modes.end(),
                                     [&](const DisplayMode& m)
                                     {
                                         return m.width == p.backBufferWidth &&
                                                m.height == p.backBufferHeight && m.format == display &&
                                                (p.fullScreenRefreshRateHz == 0 ||
                                                 m.refreshRate == p.fullScreenRefreshRateHz);
                                     });
    }
    if (p.multiSampleType != MultisampleType::None)
    {
        uint32_t levels = 0;
        // Multisampling requires the discard swap effect and a quality below the level count the
        // format reports. For example, 1 level allows only quality 0.
        valid = valid && p.swapEffect == SwapEffect::Discard &&
                Succeeded(a.formats.CheckMultisample(p.backBufferFormat, p.multiSampleType, &levels)) &&
                p.multiSampleQuality < levels;
    }
    else
        valid = valid && p.multiSampleQuality == 0;
    if (p.enableAutoDepthStencil)
        valid = valid && Succeeded(a.formats.CheckDepthMatch(p.backBufferFormat, p.autoDepthStencilFormat));
    // The swap chain's surfaces obey the limits of every other surface, so a
    // hostile size is refused before anything is allocated.
    valid =
        valid && p.backBufferWidth <= caps_.maxTextureWidth && p.backBufferHeight <= caps_.maxTextureHeight;
    if (!valid) return Result::InvalidCall;
    // A reset needs every other default-pool object gone, so the swap chain
    // has the whole video memory to itself.
    return SwapChainBytes(p) > core_->VideoBudget() ? Result::OutOfVideoMemory : Result::Ok;
}

uint64_t Device::SwapChainBytes(const PresentParameters& p)
{
    // Counts one colour level and, with automatic depth, one depth level of the back buffer's
    // size.
    uint64_t bytes = LevelByteSize(p.backBufferFormat, p.backBufferWidth, p.backBufferHeight);
    if (p.enableAutoDepthStencil)
        bytes += LevelByteSize(p.autoDepthStencilFormat, p.backBufferWidth, p.backBufferHeight);
    return bytes;
}

Result Device::BuildSwapChain(const PresentParameters& p)
{
    // params_ is stored first because ResetStates and ShowMode both read it.
    params_ = p;
    Surface::Params colour;
    colour.format = p.backBufferFormat;
    colour.width = p.backBufferWidth;
    colour.height = p.backBufferHeight;
    colour.pool = Pool::Default;
    colour.usage = Usage::RenderTarget;
    colour.multisample = p.multiSampleType;
    colour.multisampleQuality = p.multiSampleQuality;
    colour.lockable = (p.flags & kLockableBackBuffer) != 0;
    backBuffer_ = Surface::Create(core_, colour);
    autoDepth_.Reset();
    if (p.enableAutoDepthStencil)
    {
        // The depth surface copies the colour parameters so that its size and multisampling match
        // the back buffer.
        Surface::Params depth = colour;
        depth.format = p.autoDepthStencilFormat;
        depth.usage = Usage::DepthStencil;
        // Only D16Lockable gives a lockable automatic depth buffer.
        depth.lockable = p.autoDepthStencilFormat == Format::D16Lockable;
        autoDepth_ = Surface::Create(core_, depth);
    }
    ResetStates();
    ShowMode();
    level_ = CooperativeLevel::Ok;
    core_->lost = false;
    return Result::Ok;
}

void Device::ReleaseBindings()
{
    // Releasing these references lets Reset count the caller's default-pool objects without the
    // device's own bindings among them.
    for (auto& t : textures_)
        t.Reset();
    for (auto& s : streams_)
        s.Reset();
    indices_.Reset();
    declaration_.Reset();
    vertexShader_.Reset();
    pixelShader_.Reset();
    for (auto& rt : renderTargets_)
        rt.Reset();
    depthStencil_.Reset();
}

PipelineState& Device::WriteState()
{
    PipelineState& s = state_.Write();
    // Stamping a fresh shading version marks the state as changed for anything keyed on that
    // version.
    s.shadingVersion = PipelineState::NextShadingVersion();
    return s;
}

void Device::ResetStates()
{
    ReleaseBindings();
    PipelineState& s = state_.Write();
    // Defaults replaces the whole block, shading version included, so WriteState follows to stamp
    // a new one.
    s = PipelineState::Defaults(autoDepth_ != nullptr);
    WriteState();
    renderTargets_[0] = backBuffer_;
    // backBuffer_ must exist here; the state blocks name bound objects by id beside the references
    // held above.
    s.renderTargets[0] = backBuffer_->Id();
    depthStencil_ = autoDepth_;
    s.depthStencil = autoDepth_ ? autoDepth_->Id() : 0;
    s.viewport = {0, 0, params_.backBufferWidth, params_.backBufferHeight, 0.0f, 1.0f};
    s.scissor = WholeRect(*backBuffer_);
    s.softwareVertexProcessing = (behavior_ & CreateFlags::SoftwareVertexProcessing) != 0;

    // Software-capable devices get at least kSoftwareVertexShaderConstants vertex registers, even
    // when the adapter caps report fewer.
    const bool softwareCapable =
        behavior_ & (CreateFlags::SoftwareVertexProcessing | CreateFlags::MixedVertexProcessing);
    const uint32_t vertexRegisters =
        softwareCapable ? std::max(caps_.maxVertexShaderConst, kSoftwareVertexShaderConstants)
                        : caps_.maxVertexShaderConst;
    vsConstants_.Write() = {};
    vsConstants_.Write().f.assign(vertexRegisters, {});
    psConstants_.Write() = {};
    psConstants_.Write().f.assign(caps_.maxPixelShaderConst, {});
    gamma_ = IdentityRamp();
}

void Device::ShowMode()
{
    if (params_.windowed)
    {
        // Windowed devices show the desktop mode and leave the adapter's display mode unset.
        shownMode_ = factory_->Adapters()[adapter_].desktopMode;
        factory_->SetShownMode(adapter_, nullptr);
    }
    else
    {
        // Full screen shows the back buffer's size, refresh rate and alpha-free display format,
        // and registers that mode with the factory.
        shownMode_ = {params_.backBufferWidth, params_.backBufferHeight, params_.fullScreenRefreshRateHz,
                      DisplayFormatOf(params_.backBufferFormat)};
        factory_->SetShownMode(adapter_, &shownMode_);
    }
    // A new mode shows black until the next present.
    shown_.Reset();
}

Result Device::TestCooperativeLevel()
{
    // Lost maps to DeviceLost and NotReset to DeviceNotReset.
    Result r = level_ == CooperativeLevel::Ok     ? Result::Ok
               : level_ == CooperativeLevel::Lost ? Result::DeviceLost
                                                  : Result::DeviceNotReset;
    return Log(Call::TestCooperativeLevel, r, {});
}

Result Device::Reset(PresentParameters& params)
{
    Result r = Result::Ok;
    // While lost, nothing is touched and the caller's parameters stay as given.
    if (level_ == CooperativeLevel::Lost)
        r = Result::DeviceLost;
    else
    {
        inScene_ = false;
        ReleaseBindings();
        // Checks run on a copy so that the caller's parameters change only when the reset
        // succeeds.
        PresentParameters chosen = params;
        // An injected failure takes precedence over the parameter checks.
        r = core_->failures->TakeReset();
        if (Succeeded(r)) r = CheckPresentParameters(chosen);
        // A reference count above 1 means someone besides the device still holds the surface.
        const bool ownHeld = backBuffer_->RefCount() > 1 || (autoDepth_ && autoDepth_->RefCount() > 1);
        // own counts the device's own default-pool surfaces, the back buffer and the optional
        // automatic depth buffer.
        const int64_t own = autoDepth_ ? 2 : 1;
        if (Succeeded(r) && (ownHeld || core_->LiveDefaultPoolObjects() > own)) r = Result::InvalidCall;
        if (Succeeded(r))
        {
            params = chosen;
            backBuffer_.Reset();
            autoDepth_.Reset();
            r = BuildSwapChain(params);
        }
        else
        {
            // On failure the states are still reset, and the device waits for another reset with
            // its core marked lost.
            ResetStates();
            level_ = CooperativeLevel::NotReset;
            core_->lost = true;
        }
    }
    // The logged arguments are the chosen parameters on success and the caller's unchanged ones on
    // failure.
    return Log(Call::Reset, r,
               {params.backBufferWidth, params.backBufferHeight, uint32_t(params.backBufferFormat),
                uint32_t(params.windowed)});
}

Result Device::GetBackBuffer(uint32_t swapChain, uint32_t index, Ref<Surface>& out) const
{
    // out is cleared first so that a refused request hands back null.
    out.Reset();
    if (swapChain != 0 || index != 0) return Result::InvalidCall;
    out = backBuffer_;
    return Result::Ok;
}

Result Device::GetDisplayMode(uint32_t swapChain, DisplayMode& out) const
{
    if (swapChain != 0) return Result::InvalidCall;
    out = shownMode_;
    return Result::Ok;
}

uint32_t Device::GetAvailableTextureMem() const
{
    uint64_t used = core_->VideoBytes();
    uint64_t left = core_->VideoBudget() > used ? core_->VideoBudget() - used : 0;
    // Reports 0 once usage exceeds the budget, and the result is capped below the 32-bit limit so
    // it fits the return type.
    return uint32_t(std::min<uint64_t>(left, 0xFFF00000u));
}

Recorder& Device::GetRecorder()
{
    return core_->recorder;
}

FailureInjector& Device::Failures()
{
    return *core_->failures;
}

DrawState Device::Snapshot() const
{
    return {state_.Share(), vsConstants_.Share(), psConstants_.Share()};
}

void Device::SimulateDeviceLost()
{
    level_ = CooperativeLevel::Lost;
    core_->lost = true;
}

void Device::SimulateDeviceRestorable()
{
    // Only a lost device moves to NotReset; core_->lost stays set until a reset succeeds.
    if (level_ == CooperativeLevel::Lost) level_ = CooperativeLevel::NotReset;
}

void Device::SetWindowOrigin(int32_t x, int32_t y)
{
    windowX_ = x;
    windowY_ = y;
}

uint32_t Device::FrontBufferPixel(uint32_t x, uint32_t y) const
{
    // Points outside the display mode read as 0.
    if (x >= shownMode_.width || y >= shownMode_.height) return 0;
    // The whole screen is composed just to read one pixel, costing width * height * 4 bytes per
    // call.
    std::vector<uint8_t> screen(size_t(shownMode_.width) * shownMode_.height * 4);
    ComposeScreen(screen.data(), size_t(shownMode_.width) * 4);
    uint32_t argb;
    std::memcpy(&argb, screen.data() + (size_t(y) * shownMode_.width + x) * 4, 4);
    return argb;
}

int64_t Device::LiveObjects() const
{
    // The swap chain's own surfaces are none of the caller's.
    return core_->LiveObjects() - (autoDepth_ ? 2 : 1) - (shown_ ? 1 : 0);
}

int64_t Device::LiveDefaultPoolObjects() const
{
    // Subtracts the same own surfaces as Reset's own count, so a result of 0 means a reset is no
    // longer refused for outside objects.
    return core_->LiveDefaultPoolObjects() - (autoDepth_ ? 2 : 1);
}

} // namespace gfx
