#pragma once
// A 2D texture's storage: the allocated size may exceed the image that it
// holds (the device clamps it to its largest texture size).
#include "engine/video/d3d9/D3D9TextureBase.h"
#include "engine/video/krTexture.h"
#include "platform/gfx/Texture.h"

#include <vector>

class D3D9Texture : public D3D9TextureBase
{
public:
    // Prints its own lines when the device refuses the texture, which is then
    // left without one.
    D3D9Texture(D3D9Video* video, int32_t imageWidth, int32_t imageHeight, int32_t width, int32_t height,
                int32_t levels, gfx::Format format, uint32_t usage, bool managed);

    krTexture* CreateInterface() override;
    void ReleaseDeviceObject() override { Texture.Reset(); }
    void RecreateDeviceObject() override;
    // Level 0 as PNG, whatever the extension.
    void Save(const krString& path) override;
    // Level 0's image as the kind says (krImageWriter.h); mayWriteNow lets a
    // kind ending in "Immediate" write at once and reports pool lows.
    void SaveImage(const krString& path, const krString& kind, bool mayWriteNow);
    krString GetName() const override { return Name; }
    void SetLod(int32_t level) override;
    gfx::BaseTexture* GetBaseTexture() const override { return Texture.Get(); }

    int32_t GetLevelCount() const;
    krLockedRect Lock(const os::Rect* rect, int32_t level);
    void Unlock(int32_t level);
    void CopyFromMemory(const os::Rect* sourceRect, int32_t level, const krLockedRect& source,
                        int32_t formatCode);
    // The file's own size with a full mip chain, in this texture's format.
    void LoadFromFile(const krString& path);
    void LoadFromImage(const gfx::DecodedImage& image);
    void Fill(const os::Rect* rect, const float colour[4]);
    void ComputeNormalMap(const D3D9Texture& source, float amplitude);

    gfx::Ref<gfx::Texture> Texture;
    int32_t ImageWidth;
    int32_t ImageHeight;
    int32_t Width;
    int32_t Height;
    int32_t Levels;
};

// Writes a file through the engine's file systems; false when it could not.
bool WriteTextureFile(const krString& path, const std::vector<uint8_t>& bytes);
