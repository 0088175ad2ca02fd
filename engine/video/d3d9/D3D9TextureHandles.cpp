/*
 * These handle methods check pointers and bounds before reaching the storage, which does the work.
 */
#include "engine/video/d3d9/D3D9TextureHandles.h"

void D3D9TextureHandle::SetImageRect(const float rect[4])
{
    // The rect is left, top, right, bottom, and width and height are truncated: {0, 0, 100.9, 50}
    // gives 100 by 50.
    Implementation->ImageWidth = int32_t(rect[2] - rect[0]);
    Implementation->ImageHeight = int32_t(rect[3] - rect[1]);
}

void D3D9TextureHandle::CopyFromMemory(const os::Rect* sourceRect, int32_t level, const krLockedRect* source,
                                       int32_t formatCode)
{
    if (source) Implementation->CopyFromMemory(sourceRect, level, *source, formatCode);
}

void D3D9TextureHandle::ComputeNormalMap(krTexture* source, float amplitude)
{
    // A source of another kind fails the cast, and nothing is computed.
    const auto* handle = dynamic_cast<D3D9TextureHandle*>(source);
    if (handle) Implementation->ComputeNormalMap(*handle->Implementation, amplitude);
}

gfx::Ref<gfx::Surface> D3D9TextureHandle::GetDeviceSurface(int32_t level) const
{
    gfx::Ref<gfx::Surface> surface;
    if (Implementation->Texture && level >= 0)
        Implementation->Texture->GetSurfaceLevel(uint32_t(level), surface);
    return surface;
}

krTexture* D3D9CubeTextureHandle::GetFace(int32_t face)
{
    // Faces 0 to 5; anything else returns null. The face object stays owned by the cube storage.
    return face >= 0 && face < 6 ? &Implementation->Faces[size_t(face)] : nullptr;
}

krTexture* D3D9VolumeTextureHandle::GetSlice(int32_t slice)
{
    auto& slices = Implementation->Slices;
    // An out-of-range slice returns null; the slice stays owned by the volume storage.
    return slice >= 0 && size_t(slice) < slices.size() ? slices[size_t(slice)].get() : nullptr;
}
