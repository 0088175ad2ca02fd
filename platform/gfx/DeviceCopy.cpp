/*
 * Implements the device's surface copy, fill and readback calls. Each public call starts at
 * InvalidCall and checks pools, usages, formats and rectangles. It touches pixels only while the
 * cooperative level is Ok, then logs its result with the surface ids involved. Copy tries the draw
 * backend first and falls back to the CPU CopyRect when the backend declines.
 */
#include "platform/gfx/ColorCodec.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/DeviceCore.h"
#include "platform/gfx/DrawBackend.h"
#include "platform/gfx/FormatInfo.h"
#include "platform/gfx/SurfaceOps.h"

#include <cstring>

namespace gfx
{
namespace
{

// The log uses 0 for "no surface", a value object ids never take.
uint64_t IdOf(const Surface* s)
{
    return s ? s->Id() : 0;
}

bool IsPlainSurface(const Surface& s)
{
    return !s.Container() && s.GetUsage() == 0;
}

bool SameShape(const Surface& a, const Surface& b)
{
    return a.Width() == b.Width() && a.Height() == b.Height() && a.GetFormat() == b.GetFormat();
}

} // namespace

Result Device::Copy(const Surface& source, const Rect& sr, Surface& dest, const Rect& dr,
                    TextureFilter filter)
{
    // A false return from the backend leaves the copy to the CPU path.
    if (core_->backend && core_->backend->Copy(source, sr, dest, dr, filter)) return Result::Ok;
    return CopyRect(source, sr, dest, dr, filter);
}

Result Device::StretchRect(Surface* source, const Rect* sourceRect, Surface* dest, const Rect* destRect,
                           TextureFilter filter)
{
    Result r = Result::InvalidCall;
    if (source && dest && source->GetPool() == Pool::Default && dest->GetPool() == Pool::Default)
    {
        const Rect sr = sourceRect ? *sourceRect : WholeRect(*source);
        const Rect dr = destRect ? *destRect : WholeRect(*dest);
        // The destination must be a render target, a depth-stencil surface, or a plain offscreen
        // surface.
        const bool destKind =
            (dest->GetUsage() & (Usage::RenderTarget | Usage::DepthStencil)) || IsPlainSurface(*dest);
        const bool knownFilter = filter == TextureFilter::None || filter == TextureFilter::Point ||
                                 filter == TextureFilter::Linear;
        // Overlap is only possible when a surface is copied onto itself, and any shared pixel
        // rejects the call.
        const bool overlap = source == dest && !IsEmpty(Intersect(sr, dr));
        bool valid = RectInside(sr, *source) && RectInside(dr, *dest) && destKind && knownFilter && !overlap;
        // Depth buffers are copied whole-pixel, unscaled, and only between scenes.
        if (IsDepthFormat(source->GetFormat()) || IsDepthFormat(dest->GetFormat()))
            valid = valid && !inScene_ && source->GetFormat() == dest->GetFormat() &&
                    sr.Width() == dr.Width() && sr.Height() == dr.Height();
        // On a lost device a valid stretch reports Ok without copying anything.
        if (valid) r = level_ == CooperativeLevel::Ok ? Copy(*source, sr, *dest, dr, filter) : Result::Ok;
    }
    return Log(Call::StretchRect, r, {uint32_t(filter)}, IdOf(source), IdOf(dest));
}

Result Device::ColorFill(Surface* surface, const Rect* rect, uint32_t argb)
{
    Result r = Result::InvalidCall;
    if (surface && surface->GetPool() == Pool::Default && CanEncodeColor(surface->GetFormat()))
    {
        const Rect area = rect ? *rect : WholeRect(*surface);
        if (RectInside(area, *surface))
        {
            // As with StretchRect, a lost device returns Ok for a valid fill but leaves the pixels
            // unchanged.
            if (level_ == CooperativeLevel::Ok) FillColor(*surface, area, ArgbToColor(argb));
            r = Result::Ok;
        }
    }
    return Log(Call::ColorFill, r, {argb}, IdOf(surface));
}

Result Device::GetRenderTargetData(Surface* renderTarget, Surface* dest)
{
    Result r = Result::InvalidCall;
    // Multisampled targets cannot be read back, and the system-memory destination must match
    // width, height and format exactly.
    if (renderTarget && dest && (renderTarget->GetUsage() & Usage::RenderTarget) &&
        renderTarget->Multisample() == MultisampleType::None && dest->GetPool() == Pool::SystemMem &&
        SameShape(*renderTarget, *dest))
        r = level_ != CooperativeLevel::Ok
                ? Result::DeviceLost
                : Copy(*renderTarget, WholeRect(*renderTarget), *dest, WholeRect(*dest), TextureFilter::None);
    return Log(Call::GetRenderTargetData, r, {}, IdOf(renderTarget), IdOf(dest));
}

Result Device::GetFrontBufferData(uint32_t swapChain, Surface* dest)
{
    Result r = Result::InvalidCall;
    // Only swap chain 0 is accepted, and dest must be A8R8G8B8 at the size of the displayed mode.
    if (swapChain == 0 && dest && dest->GetPool() == Pool::SystemMem &&
        dest->GetFormat() == Format::A8R8G8B8 && dest->Width() == shownMode_.width &&
        dest->Height() == shownMode_.height)
    {
        // Unlike fills and stretches, readbacks report DeviceLost instead of succeeding silently.
        r = level_ != CooperativeLevel::Ok ? Result::DeviceLost : Result::Ok;
        if (Succeeded(r)) ComposeScreen(dest->Bytes(), dest->Pitch());
    }
    // There is no source surface, so 0 is logged in its place.
    return Log(Call::GetFrontBufferData, r, {swapChain}, 0, IdOf(dest));
}

} // namespace gfx
