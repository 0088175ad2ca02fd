/*
 * Runs the per-frame flow and the calls that set frame-level state. BeginScene and EndScene toggle
 * an in-scene flag. Present refuses to run inside a scene or on a lost device; otherwise it copies
 * the back buffer into a kept system-memory picture and hands the back buffer to the window.
 * ComposeScreen later builds an opaque ARGB screen image from that kept picture on demand. Clear
 * validates its flags and then, for each area, offers the clear to an optional draw backend before
 * falling back to the CPU draw queue. Most calls return through Log with their result and key
 * arguments.
 */
#include "platform/gfx/ColorCodec.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/DeviceCore.h"
#include "platform/gfx/DrawBackend.h"
#include "platform/gfx/DrawQueue.h"
#include "platform/gfx/FormatInfo.h"
#include "platform/gfx/SurfaceOps.h"
#include "platform/window/Window.h"

#include <algorithm>
#include <cstring>

namespace gfx
{

Result Device::BeginScene()
{
    // A BeginScene while already in a scene fails but leaves the flag set; nesting isn't counted,
    // so one EndScene closes it.
    Result r = inScene_ ? Result::InvalidCall : Result::Ok;
    inScene_ = true;
    return Log(Call::BeginScene, r, {});
}

Result Device::EndScene()
{
    // EndScene without a matching BeginScene returns InvalidCall, and the flag is cleared either
    // way.
    Result r = inScene_ ? Result::Ok : Result::InvalidCall;
    inScene_ = false;
    return Log(Call::EndScene, r, {});
}

Result Device::Present()
{
    Result r = Result::Ok;
    // Calling inside a scene is refused before the lost-device check, so nothing is kept or shown
    // and presents_ isn't counted.
    if (inScene_)
        r = Result::InvalidCall;
    else if (level_ != CooperativeLevel::Ok)
        r = Result::DeviceLost;
    else
    {
        // The back buffer lands on the screen at the window's place (the whole
        // screen in full-screen mode). It is kept, not read: the screen's
        // pixels are made only when someone asks for them.
        KeepShownPicture(params_.windowed ? windowX_ : 0, params_.windowed ? windowY_ : 0);
        ShowInWindow();
        // Counts only presents that reached the screen, not refused ones.
        ++presents_;
    }
    return Log(Call::Present, r, {});
}

void Device::KeepShownPicture(int32_t x, int32_t y)
{
    const Surface& bb = *backBuffer_;
    // The kept surface is rebuilt only when size or format differs from the back buffer; repeated
    // 800x600 presents in one format reuse one surface.
    if (!shown_ || shown_->Width() != bb.Width() || shown_->Height() != bb.Height() ||
        shown_->GetFormat() != bb.GetFormat())
    {
        Surface::Params p;
        p.format = bb.GetFormat();
        p.width = bb.Width();
        p.height = bb.Height();
        // System memory and lockable, because ComposeScreen reads its Bytes directly.
        p.pool = Pool::SystemMem;
        p.lockable = true;
        shown_ = Surface::Create(core_, p);
    }
    // A same-size, unfiltered copy of the whole back buffer.
    Copy(bb, WholeRect(bb), *shown_, WholeRect(bb), TextureFilter::None);
    shownX_ = x;
    shownY_ = y;
}

// The screen buffer must hold shownMode_.height rows of at least shownMode_.width 32-bit pixels,
// pitch bytes apart; it is filled opaque black first so uncovered areas, or a device that never
// presented, show black.
void Device::ComposeScreen(uint8_t* screen, size_t pitch) const
{
    for (uint32_t y = 0; y < shownMode_.height; ++y)
    {
        auto* row = reinterpret_cast<uint32_t*>(screen + size_t(y) * pitch);
        std::fill(row, row + shownMode_.width, 0xFF000000u);
    }
    if (!shown_) return;
    const Surface& picture = *shown_;
    const Format format = picture.GetFormat();
    const uint8_t* bits = picture.Bytes();
    const uint32_t bytes = GetFormatInfo(format).bytesPerPixel;
    // The two 32-bit ARGB layouts are read as raw words; every other format goes through
    // DecodeColor per pixel.
    const bool words = format == Format::X8R8G8B8 || format == Format::A8R8G8B8;
    const int32_t ox = shownX_, oy = shownY_;
    // Clips the picture placed at (ox, oy) to the screen: a 640x480 picture at (-100, 50) on a
    // 1024x768 screen gives area 0..540 by 50..530, and x - ox picks picture column 100 for screen
    // column 0.
    const Rect area = Intersect(Rect{ox, oy, ox + int32_t(picture.Width()), oy + int32_t(picture.Height())},
                                Rect{0, 0, int32_t(shownMode_.width), int32_t(shownMode_.height)});
    for (int32_t y = area.top; y < area.bottom; ++y)
    {
        const uint8_t* row = bits + size_t(y - oy) * picture.Pitch();
        auto* shown = reinterpret_cast<uint32_t*>(screen + size_t(y) * pitch);
        for (int32_t x = area.left; x < area.right; ++x)
        {
            const uint8_t* pixel = row + size_t(x - ox) * bytes;
            uint32_t argb;
            if (words)
                std::memcpy(&argb, pixel, 4);
            else
            {
                ColorValue c;
                DecodeColor(format, pixel, c);
                argb = ColorToArgb(c);
            }
            // Alpha is forced to 0xFF, so the screen is opaque whatever the X8 byte or A8 alpha
            // held.
            shown[x] = argb | 0xFF000000u;
        }
    }
}

Result Device::Clear(uint32_t rectCount, const Rect* rects, uint32_t flags, uint32_t argb, float z,
                     uint32_t stencil)
{
    const uint32_t known = ClearFlags::Target | ClearFlags::ZBuffer | ClearFlags::Stencil;
    Surface* ds = depthStencil_.Get();
    // On a lost device a valid Clear still returns Ok but touches no surface.
    Result r = Result::Ok;
    // Rejects empty or unknown flags, a nonzero count with null rects, and a depth value outside
    // [0, 1]; a NaN z fails too, since both comparisons are false.
    if (flags == 0 || (flags & ~known) || (rectCount && !rects) ||
        ((flags & ClearFlags::ZBuffer) && !(z >= 0.0f && z <= 1.0f)))
        r = Result::InvalidCall;
    else if ((flags & (ClearFlags::ZBuffer | ClearFlags::Stencil)) && !ds)
        r = Result::InvalidCall;
    else if ((flags & ClearFlags::Stencil) && !GetFormatInfo(ds->GetFormat()).hasStencil)
        r = Result::InvalidCall;
    else if (level_ == CooperativeLevel::Ok)
    {
        // Every clear is limited to the viewport, even when no rects are given.
        const Viewport& vp = state_.Read().viewport;
        const Rect view{int32_t(vp.x), int32_t(vp.y), int32_t(vp.x + vp.width), int32_t(vp.y + vp.height)};
        DrawQueue& queue = *core_->raster;
        if (DrawBackend* backend = core_->backend.get())
        {
            // The targets the draws after the clears use, whatever is cleared.
            std::array<Surface*, kMaxRenderTargets> targets{};
            for (size_t i = 0; i < kMaxRenderTargets; ++i)
                targets[i] = renderTargets_[i].Get();
            // The backend hears once before any area, with every bound target and the depth
            // surface, even when only depth is cleared.
            backend->BeforeClear(targets, ds);
        }
        // Zero rects still run one pass, over the whole viewport.
        for (uint32_t i = 0; i < std::max(rectCount, 1u); ++i)
        {
            const Rect area = rectCount ? Intersect(view, rects[i]) : view;
            DrawBackend* backend = core_->backend.get();
            if (flags & ClearFlags::Target)
                for (auto& rt : renderTargets_)
                {
                    if (!rt) continue;
                    const Rect rtArea = Intersect(area, WholeRect(*rt));
                    // A backend that returns true has done this clear; otherwise it is told the
                    // CPU will touch the target, and the queue clears it.
                    if (backend && backend->ClearColor(*rt, rtArea, argb)) continue;
                    if (backend) backend->BeforeAccess(*rt);
                    queue.ClearColor(*rt, rtArea, argb);
                }
            const bool depth = flags & ClearFlags::ZBuffer, stencils = flags & ClearFlags::Stencil;
            // The checks above guarantee ds exists whenever depth or stencil is flagged, so *ds
            // below is only reached with a surface.
            const Rect dsArea = ds ? Intersect(area, WholeRect(*ds)) : Rect{};
            if ((depth || stencils) &&
                !(backend && backend->ClearDepth(*ds, dsArea, depth, z, stencils, stencil)))
            {
                if (backend) backend->BeforeAccess(*ds);
                queue.ClearDepth(*ds, dsArea, depth, z, stencils, stencil);
            }
        }
    }
    // z is logged as its float bit pattern so it fits the integer argument list.
    return Log(Call::Clear, r, {flags, argb, stencil, FloatBits(z), rectCount});
}

Result Device::SetViewport(const Viewport& v)
{
    // Bounds are checked against render target 0 only.
    const Surface& rt = *renderTargets_[0];
    // Widening to 64 bits before adding keeps a huge x plus width from wrapping past zero and
    // slipping under the limit.
    const bool inside = uint64_t(v.x) + v.width <= rt.Width() && uint64_t(v.y) + v.height <= rt.Height();
    // Each of minZ and maxZ must lie in [0, 1]; minZ above maxZ is still accepted.
    const bool depthRange = v.minZ >= 0.0f && v.minZ <= 1.0f && v.maxZ >= 0.0f && v.maxZ <= 1.0f;
    Result r = inside && depthRange ? Result::Ok : Result::InvalidCall;
    if (Succeeded(r)) WriteState().viewport = v;
    return Log(Call::SetViewport, r, {v.x, v.y, v.width, v.height});
}

Result Device::SetScissorRect(const Rect* rect)
{
    Result r = rect ? Result::Ok : Result::InvalidCall;
    // The rect is stored as given, with no ordering or target-size check.
    if (rect) WriteState().scissor = *rect;
    return Log(Call::SetScissorRect, r,
               {rect ? uint32_t(rect->left) : 0, rect ? uint32_t(rect->top) : 0,
                rect ? uint32_t(rect->right) : 0, rect ? uint32_t(rect->bottom) : 0});
}

Result Device::GetScissorRect(Rect* rect) const
{
    // Reads are not logged.
    if (!rect) return Result::InvalidCall;
    *rect = state_.Read().scissor;
    return Result::Ok;
}

Result Device::ValidateDevice(uint32_t* passes)
{
    Result r = Result::InvalidCall;
    if (passes)
    {
        *passes = 0;
        // passes is zeroed first so the caller sees 0 on any failure; with the device Ok, the
        // result comes from TakeValidate on the current state.
        r = level_ != CooperativeLevel::Ok ? Result::DeviceLost
                                           : core_->failures->TakeValidate(state_.Read());
        if (Succeeded(r)) *passes = 1;
    }
    return Log(Call::ValidateDevice, r, {});
}

Result Device::EvictManagedResources()
{
    // Only logs; always Ok.
    return Log(Call::EvictManagedResources, Result::Ok, {});
}

void Device::SetGammaRamp(uint32_t swapChain, uint32_t flags, const GammaRamp& ramp)
{
    // Only swap chain 0 is stored and forwarded to the window; other chains are logged as
    // InvalidCall and the ramp is dropped.
    if (swapChain == 0)
    {
        gamma_ = ramp;
        if (params_.deviceWindow) params_.deviceWindow->SetGammaRamp(ramp.red, ramp.green, ramp.blue);
    }
    Log(Call::SetGammaRamp, swapChain == 0 ? Result::Ok : Result::InvalidCall, {swapChain, flags});
}

void Device::GetGammaRamp(uint32_t swapChain, GammaRamp& out) const
{
    // For other chains out is left untouched.
    if (swapChain == 0) out = gamma_;
}

bool Device::ShowCursor(bool show)
{
    bool was = cursor_.visible;
    cursor_.visible = show;
    Log(Call::ShowCursor, Result::Ok, {uint32_t(show)});
    // Returns the previous visibility, not the new one.
    return was;
}

void Device::SetCursorPosition(int32_t x, int32_t y, uint32_t flags)
{
    cursor_.x = x;
    cursor_.y = y;
    cursor_.moveFlags = flags;
    Log(Call::SetCursorPosition, Result::Ok, {uint32_t(x), uint32_t(y), flags});
}

Result Device::SetCursorProperties(uint32_t hotX, uint32_t hotY, Surface* image)
{
    Result r = Result::InvalidCall;
    // The image must be A8R8G8B8, no larger than the shown mode, with the hotspot inside it: a
    // 32x32 image takes hotspots 0..31, and 32 is refused.
    if (image && image->GetFormat() == Format::A8R8G8B8 && image->Width() <= shownMode_.width &&
        image->Height() <= shownMode_.height && hotX < image->Width() && hotY < image->Height())
    {
        cursor_.hotX = hotX;
        cursor_.hotY = hotY;
        cursor_.width = image->Width();
        cursor_.height = image->Height();
        cursor_.pixels.resize(size_t(cursor_.width) * cursor_.height);
        // Copied row by row because the image pitch may exceed width*4, while cursor_.pixels is
        // packed at width pixels per row.
        for (uint32_t y = 0; y < cursor_.height; ++y)
            std::copy_n(image->Bytes() + size_t(y) * image->Pitch(), size_t(cursor_.width) * 4,
                        reinterpret_cast<uint8_t*>(cursor_.pixels.data() + size_t(y) * cursor_.width));
        r = Result::Ok;
    }
    return Log(Call::SetCursorProperties, r, {hotX, hotY}, image ? image->Id() : 0);
}

} // namespace gfx
