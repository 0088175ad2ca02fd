/*
 * Creates the volume texture's device storage from the width, height, depth and level count kept
 * in the object, and answers size and format queries for its depth slices by reading them from the
 * owning texture. The constructor makes the device object at once. Each recreate drops the old
 * object first. Slices are added only after a successful creation, and only up to Depth.
 */
#include "engine/video/d3d9/D3D9VolumeTexture.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/video/D3D9Formats.h"
#include "engine/video/d3d9/D3D9TextureHandles.h"
#include "engine/video/d3d9/D3D9Video.h"

#include <algorithm>

D3D9VolumeTexture::D3D9VolumeTexture(D3D9Video* video, int32_t width, int32_t height, int32_t depth,
                                     int32_t levels, gfx::Format format, uint32_t usage, bool managed)
    : D3D9TextureBase(video, format, usage, managed), Width(width), Height(height), Depth(depth),
      Levels(levels)
{
    RecreateDeviceObject();
}

krTexture* D3D9VolumeTexture::CreateInterface()
{
    return new D3D9VolumeTextureHandle(this);
}

void D3D9VolumeTexture::RecreateDeviceObject()
{
    Volume.Reset();
    gfx::Device* device = Video->GetDevice();
    // A null device counts as a failure. Negative sizes and level counts reach the device as 0
    // instead of wrapping to large unsigned values.
    if (device == nullptr || gfx::Failed(device->CreateVolumeTexture(
                                 uint32_t(std::max(Width, 0)), uint32_t(std::max(Height, 0)),
                                 uint32_t(std::max(Depth, 0)), uint32_t(std::max(Levels, 0)), Usage, Format,
                                 Managed ? gfx::Pool::Managed : gfx::Pool::Default, Volume)))
    {
        Volume.Reset();
        krConsoleHub::PrintfLevel1("D3D9Video: Failed creating volume texture");
        return;
    }
    krConsoleHub::PrintfLevel3("D3D9Video: Volume texture created");
    // Slices made earlier are kept across recreation, so only missing indices are added: Depth 4
    // gives slices 0..3 on the first success, and a later recreate adds none.
    while (int32_t(Slices.size()) < Depth)
        Slices.push_back(std::make_unique<D3D9VolumeSlice>(this, int32_t(Slices.size())));
}

void D3D9VolumeTexture::SetLod(int32_t level)
{
    if (Volume) Volume->SetLOD(uint32_t(std::max(level, 0)));
}

float D3D9VolumeSlice::GetImageWidth() const
{
    return float(Owner->Width);
}

float D3D9VolumeSlice::GetImageHeight() const
{
    return float(Owner->Height);
}

int32_t D3D9VolumeSlice::GetFormat() const
{
    return FromD3DFormat(Owner->Format);
}
