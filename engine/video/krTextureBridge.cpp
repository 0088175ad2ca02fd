/*
 * Makes textures filled from CPU memory in ARGB or DXT3 layout, keeping their bytes in memory and,
 * for ARGB with a D3D9 device, mirroring them into a dynamic device texture. CreateFilled checks
 * the description against the largest allowed edge, builds the texture and copies the caller's
 * rows in. Refill repeats that copy for ARGB textures. Each texture counts its own references
 * through AddRef and Release. ShowOnBackBuffer stretches the device copy onto the back buffer and
 * presents it.
 */
#include "engine/video/krTextureBridge.h"

#include "engine/video/d3d9/D3D9DeviceObject.h"
#include "engine/video/d3d9/D3D9Video.h"
#include "engine/video/krTexture.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Surface.h"
#include "platform/gfx/Texture.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{

// Largest edge kept without a device to ask.
constexpr int32_t kLargestEdgeWithoutDevice = 4096;

// Bytes of one row of texels (of 4x4 blocks for DXT3) and the row count.
int64_t RowBytes(int32_t format, int32_t width)
{
    // DXT3 stores 16 bytes per 4x4 block, so width 10 gives 3 blocks, or 48 bytes, while ARGB
    // takes 4 bytes per texel, or 40 bytes.
    return format == krTextureBridge::kFormatDxt3 ? int64_t((width + 3) / 4) * 16 : int64_t(width) * 4;
}

int32_t RowCount(int32_t format, int32_t height)
{
    // DXT3 rows are block rows, so height 10 gives 3.
    return format == krTextureBridge::kFormatDxt3 ? (height + 3) / 4 : height;
}

class krBridgeTexture : public krTexture, public D3D9DeviceObject
{
public:
    krBridgeTexture(const krTextureDesc& desc, const krString& name, gfx::Device* device)
        : desc_(desc), name_(name), rowBytes_(RowBytes(desc.Format, desc.AllocWidth)),
          bytes_(size_t(rowBytes_ * RowCount(desc.Format, desc.AllocHeight)))
    {
        // Only ARGB gets a device texture, one level in the default pool. When none is made, Fill
        // updates only the memory copy.
        if (device && desc.Format == krTextureBridge::kFormatArgb)
            device->CreateTexture(uint32_t(desc.AllocWidth), uint32_t(desc.AllocHeight), 1,
                                  gfx::Usage::Dynamic, gfx::Format::A8R8G8B8, gfx::Pool::Default,
                                  deviceTexture_);
    }

    int32_t GetKind() const override { return 0; }
    // Deletes itself once the count, which starts at 1, reaches zero or below. Because the
    // destructor is private, this is the only way to end the object.
    void Release(int32_t count) override
    {
        refs_ -= count;
        if (refs_ <= 0) delete this;
    }
    void GetName(krString& name) const override { name = name_; }
    krTexture* AddRef() override
    {
        ++refs_;
        return this;
    }

    gfx::Ref<gfx::Surface> GetDeviceSurface(int32_t level) const override
    {
        gfx::Ref<gfx::Surface> surface;
        if (deviceTexture_) deviceTexture_->GetSurfaceLevel(uint32_t(level), surface);
        return surface;
    }
    int32_t GetDeviceImageWidth() const override { return desc_.Width; }
    int32_t GetDeviceImageHeight() const override { return desc_.Height; }

    const krTextureDesc& Desc() const { return desc_; }

    void Fill(const uint8_t* bytes, int32_t pitch)
    {
        const int32_t rows = RowCount(desc_.Format, desc_.AllocHeight);
        // Each source row gives at most one row's bytes: a narrower pitch copies only pitch bytes
        // and a negative pitch copies none. Null bytes skip the copy, but the device copy is still
        // refreshed from the kept bytes.
        const size_t copied = size_t(std::min<int64_t>(rowBytes_, std::max(pitch, 0)));
        for (int32_t row = 0; row < rows && bytes; ++row)
            std::memcpy(bytes_.data() + size_t(row) * size_t(rowBytes_), bytes + size_t(row) * size_t(pitch),
                        copied);
        if (!deviceTexture_) return;
        gfx::LockedRect locked;
        // The discard lock replaces the whole level, and the kept rows are then written at the
        // device's pitch, which may be wider than rowBytes_.
        if (deviceTexture_->LockRect(0, locked, nullptr, gfx::LockFlags::Discard) != gfx::Result::Ok) return;
        for (int32_t row = 0; row < rows; ++row)
            std::memcpy(locked.bits + size_t(row) * size_t(locked.pitch),
                        bytes_.data() + size_t(row) * size_t(rowBytes_), size_t(rowBytes_));
        deviceTexture_->UnlockRect(0);
    }

private:
    ~krBridgeTexture() override = default;

    krTextureDesc desc_;
    krString name_;
    int64_t rowBytes_;
    std::vector<uint8_t> bytes_;
    gfx::Ref<gfx::Texture> deviceTexture_;
    int32_t refs_ = 1;
};

krBridgeTexture* BridgeOf(krTexture* texture)
{
    return dynamic_cast<krBridgeTexture*>(texture);
}

gfx::Device* DeviceOf(krVideo* video)
{
    auto* device = dynamic_cast<D3D9Video*>(video);
    return device ? device->GetDevice() : nullptr;
}

} // namespace

namespace krTextureBridge
{

krTexture* CloneHandle(krTexture* texture)
{
    return texture ? texture->AddRef() : nullptr;
}

float GetImageWidth(krTexture* texture)
{
    // Bridge textures report desc Width here, not the allocated width. When no device object is
    // found, the result is 0.
    if (const D3D9DeviceObject* object = texture ? DeviceObjectOf(texture) : nullptr)
        return float(object->GetDeviceImageWidth());
    return 0.0f;
}

krTexture* CreateFilled(krVideo* video, const krTextureDesc& desc, const krString& name, const uint8_t* bytes,
                        int32_t pitch)
{
    // With MaxTextureSize 2048, AllocWidth 4096 is refused. With no video or a limit of zero, 4096
    // is the ceiling.
    const int32_t largest =
        video && video->MaxTextureSize > 0 ? video->MaxTextureSize : kLargestEdgeWithoutDevice;
    // Only kind 0 textures in the two formats with positive allocated edges pass; anything else
    // gives null.
    if ((desc.Format != kFormatArgb && desc.Format != kFormatDxt3) || desc.Kind != 0 ||
        desc.AllocWidth <= 0 || desc.AllocHeight <= 0 || desc.AllocWidth > largest ||
        desc.AllocHeight > largest)
        return nullptr;
    auto* texture = new krBridgeTexture(desc, name, DeviceOf(video));
    texture->Fill(bytes, pitch);
    return texture;
}

bool Refill(krTexture* texture, const uint8_t* bytes, int32_t pitch)
{
    krBridgeTexture* bridge = BridgeOf(texture);
    // Only ARGB bridge textures are refilled; any other texture returns false unchanged.
    if (!bridge || bridge->Desc().Format != kFormatArgb) return false;
    bridge->Fill(bytes, pitch);
    return true;
}

bool ShowOnBackBuffer(krVideo* video, krTexture* texture)
{
    gfx::Device* device = DeviceOf(video);
    krBridgeTexture* bridge = BridgeOf(texture);
    if (!device || !bridge) return false;
    gfx::Ref<gfx::Surface> source = bridge->GetDeviceSurface(0);
    gfx::Ref<gfx::Surface> backBuffer;
    // Level 0 is stretched over the whole back buffer with linear filtering. Present runs even if
    // the stretch fails, and the result reports only the stretch.
    if (!source || device->GetBackBuffer(0, 0, backBuffer) != gfx::Result::Ok) return false;
    const bool copied = device->StretchRect(source.Get(), nullptr, backBuffer.Get(), nullptr,
                                            gfx::TextureFilter::Linear) == gfx::Result::Ok;
    video->Present();
    return copied;
}

} // namespace krTextureBridge
