/*
 * Implements the Factory: each adapter query first goes through Find, which validates the adapter
 * index and device type, then answers from that adapter's AdapterConfig data. Modes shown by
 * full-screen devices are kept per adapter in shownModes_ through the private SetShownMode, open
 * to the friend Device, and replace the desktop mode while set. CreateDevice checks flags and
 * capabilities, consults the failure injector, then builds a Device holding a reference back to
 * this factory.
 */
#include "platform/gfx/Factory.h"

#include "platform/gfx/Device.h"

namespace gfx
{

bool IsDisplayFormat(Format format)
{
    // The adapter formats that CheckDeviceFormat and CheckDepthStencilMatch accept.
    return format == Format::X8R8G8B8 || format == Format::X1R5G5B5 || format == Format::R5G6B5 ||
           format == Format::A2R10G10B10;
}

Ref<Factory> Factory::Create(CapsProfile profile, DrawQueueMaker queueMaker)
{
    // Without a queue maker the factory still lists adapters and answers checks, but CreateDevice
    // returns NotAvailable.
    Ref<Factory> f = Ref<Factory>::Adopt(new Factory());
    f->queueMaker_ = std::move(queueMaker);
    f->adapters_.push_back(MakeAdapter(profile));
    return f;
}

const AdapterConfig* Factory::Find(uint32_t adapter, DeviceType type) const
{
    // Hal and Reference share one config; any other device type, or an index past the list, finds
    // nothing.
    if (adapter >= adapters_.size() || (type != DeviceType::Hal && type != DeviceType::Reference))
        return nullptr;
    return &adapters_[adapter];
}

void Factory::SetShownMode(uint32_t adapter, const DisplayMode* mode)
{
    // Grows the list on demand; new entries and a null mode get DisplayMode{}, and adapter 2 on an
    // empty list resizes it to three entries.
    if (shownModes_.size() <= adapter) shownModes_.resize(adapter + 1);
    shownModes_[adapter] = mode ? *mode : DisplayMode{};
}

Result Factory::GetAdapterIdentifier(uint32_t adapter, AdapterIdentifier& out) const
{
    const AdapterConfig* a = Find(adapter, DeviceType::Hal);
    if (!a) return Result::InvalidCall;
    out = a->identifier;
    return Result::Ok;
}

uint32_t Factory::GetAdapterModeCount(uint32_t adapter, Format format) const
{
    const AdapterConfig* a = Find(adapter, DeviceType::Hal);
    uint32_t n = 0;
    if (a)
        for (const DisplayMode& m : a->modes)
            n += m.format == format;
    return n;
}

Result Factory::EnumAdapterModes(uint32_t adapter, Format format, uint32_t index, DisplayMode& out) const
{
    const AdapterConfig* a = Find(adapter, DeviceType::Hal);
    if (!a) return Result::InvalidCall;
    // `index` counts down once per matching mode only, since the post-decrement is skipped for
    // other formats: with formats X8R8G8B8, R5G6B5, X8R8G8B8 and index 1, the first match drops it
    // to 0 and the third mode is returned. An index past the matches fails.
    for (const DisplayMode& m : a->modes)
        if (m.format == format && index-- == 0)
        {
            out = m;
            return Result::Ok;
        }
    return Result::InvalidCall;
}

Result Factory::GetAdapterDisplayMode(uint32_t adapter, DisplayMode& out) const
{
    const AdapterConfig* a = Find(adapter, DeviceType::Hal);
    if (!a) return Result::InvalidCall;
    // An entry stands for a shown mode only while its width is non-zero; otherwise the desktop
    // mode answers.
    bool shown = adapter < shownModes_.size() && shownModes_[adapter].width != 0;
    out = shown ? shownModes_[adapter] : a->desktopMode;
    return Result::Ok;
}

Result Factory::GetDeviceCaps(uint32_t adapter, DeviceType type, Caps& out) const
{
    const AdapterConfig* a = Find(adapter, type);
    if (!a) return Result::InvalidCall;
    // Both device types get the same caps, stamped with the type and adapter asked for.
    out = a->caps;
    out.deviceType = type;
    out.adapterOrdinal = adapter;
    return Result::Ok;
}

uint64_t Factory::GetAdapterVideoMemory(uint32_t adapter) const
{
    // Bounds-checked directly rather than through Find, so no device type is involved.
    return adapter < adapters_.size() ? adapters_[adapter].videoMemoryBytes : 0;
}

Result Factory::CheckDeviceFormat(uint32_t adapter, DeviceType type, Format adapterFormat, uint32_t usage,
                                  ResourceType resourceType, Format format) const
{
    const AdapterConfig* a = Find(adapter, type);
    if (!a || !IsDisplayFormat(adapterFormat)) return Result::InvalidCall;
    return a->formats.Check(usage, resourceType, format);
}

Result Factory::CheckDeviceMultiSampleType(uint32_t adapter, DeviceType type, Format format,
                                           bool /*windowed*/, MultisampleType multisample,
                                           uint32_t* qualityLevels) const
{
    const AdapterConfig* a = Find(adapter, type);
    if (!a)
    {
        // A bad adapter still zeroes the quality count when one is asked for.
        if (qualityLevels) *qualityLevels = 0;
        return Result::InvalidCall;
    }
    return a->formats.CheckMultisample(format, multisample, qualityLevels);
}

Result Factory::CheckDepthStencilMatch(uint32_t adapter, DeviceType type, Format adapterFormat,
                                       Format renderTargetFormat, Format depthStencilFormat) const
{
    const AdapterConfig* a = Find(adapter, type);
    if (!a || !IsDisplayFormat(adapterFormat)) return Result::InvalidCall;
    return a->formats.CheckDepthMatch(renderTargetFormat, depthStencilFormat);
}

Result Factory::CreateDevice(uint32_t adapter, DeviceType type, WindowHandle focusWindow,
                             uint32_t behaviorFlags, PresentParameters& params, Ref<Device>& out)
{
    // Cleared first so every failure leaves `out` empty.
    out.Reset();
    const AdapterConfig* a = Find(adapter, type);
    const uint32_t processing =
        behaviorFlags & (CreateFlags::SoftwareVertexProcessing | CreateFlags::HardwareVertexProcessing |
                         CreateFlags::MixedVertexProcessing);
    // Exactly one processing flag must be set: Software with Hardware, or no flag at all, matches
    // no case and fails.
    const bool oneKind = processing == CreateFlags::SoftwareVertexProcessing ||
                         processing == CreateFlags::HardwareVertexProcessing ||
                         processing == CreateFlags::MixedVertexProcessing;
    if (!a || !oneKind) return Result::InvalidCall;
    if (!queueMaker_) return Result::NotAvailable;
    // Hardware and mixed processing need the adapter's hardware transform-and-light capability.
    if (processing != CreateFlags::SoftwareVertexProcessing &&
        !(a->caps.devCaps & DevCaps::HwTransformAndLight))
        return Result::InvalidCall;
    // `params` is changed before the injected failure and the present-parameter checks, so a
    // failing call can still leave deviceWindow filled in.
    if (!params.deviceWindow) params.deviceWindow = focusWindow;
    Result injected = failures_->TakeCreate(CreateKind::Device);
    if (Failed(injected)) return injected;

    Ref<Device> device =
        Ref<Device>::Adopt(new Device(Ref<Factory>(this), adapter, type, behaviorFlags, params.deviceWindow));
    // The swap chain is built only from parameters that passed the check; on either failure the
    // new device is never handed out.
    Result r = device->CheckPresentParameters(params);
    if (Succeeded(r)) r = device->BuildSwapChain(params);
    if (Failed(r)) return r;
    out = std::move(device);
    return Result::Ok;
}

} // namespace gfx
