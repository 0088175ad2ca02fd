/*
 * 2D texture storage makes its device texture in the constructor and again in RecreateDeviceObject
 * after a reset, retrying once after evicting managed resources. Lock, Unlock, CopyFromMemory,
 * Fill and the saves act on the current device texture and do nothing without one. LoadFromFile
 * and LoadFromImage swap in a new managed texture sized by the decoded image, and Width, Height
 * and Levels keep their old values. Save writes level 0 as PNG over Width by Height, while
 * SaveImage covers ImageWidth by ImageHeight and either writes at once or queues the write.
 */
#include "engine/video/d3d9/D3D9Texture.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/core/io/krFile.h"
#include "engine/video/D3D9Formats.h"
#include "engine/video/d3d9/D3D9TextureHandles.h"
#include "engine/video/d3d9/D3D9Video.h"
#include "engine/video/textures/krImageWriter.h"
#include "platform/gfximage/DeviceImage.h"
#include "platform/gfximage/ImageDecoder.h"

#include <algorithm>

D3D9Texture::D3D9Texture(D3D9Video* video, int32_t imageWidth, int32_t imageHeight, int32_t width,
                         int32_t height, int32_t levels, gfx::Format format, uint32_t usage, bool managed)
    : D3D9TextureBase(video, format, usage, managed), ImageWidth(imageWidth), ImageHeight(imageHeight),
      Width(width), Height(height), Levels(levels)
{
    RecreateDeviceObject();
}

krTexture* D3D9Texture::CreateInterface()
{
    return new D3D9TextureHandle(this);
}

void D3D9Texture::RecreateDeviceObject()
{
    // Releases the old texture first, so the device never holds both.
    Texture.Reset();
    gfx::Device* device = Video->GetDevice();
    if (device == nullptr) return;
    const gfx::Pool pool = Managed ? gfx::Pool::Managed : gfx::Pool::Default;
    // Both attempts share one call, which writes into Texture.
    const auto create = [&]
    {
        return device->CreateTexture(uint32_t(std::max(Width, 0)), uint32_t(std::max(Height, 0)),
                                     uint32_t(std::max(Levels, 0)), Usage, Format, pool, Texture);
    };
    gfx::Result result = create();
    if (gfx::Failed(result))
    {
        // After a first refusal, memory held for the managed pool is evicted and creation is tried
        // exactly once more.
        device->EvictManagedResources();
        result = create();
    }
    if (gfx::Failed(result))
    {
        Texture.Reset();
        // Each cause message prints only when it matches; the general line follows in every
        // failure.
        if (result == gfx::Result::OutOfVideoMemory) krConsoleHub::Printf("D3D9Video: out of video ram");
        if (result == gfx::Result::OutOfMemory) krConsoleHub::Printf("D3D9Video: out of ram");
        krConsoleHub::Printf("D3D9Video: Failed creating texture W=%d, H=%d, M=%d", Width, Height, Levels);
        return;
    }
    krConsoleHub::PrintfLevel3("D3D9Video: Texture created W=%d, H=%d, M=%d", Width, Height, Levels);
}

void D3D9Texture::SetLod(int32_t level)
{
    // Counts the device texture's levels when one exists, else the requested Levels.
    const int32_t count = GetLevelCount();
    // With one level there is no choice of detail to make.
    if (!Texture || count <= 1) return;
    // Clamped to the chain: level 7 on a 5-level texture becomes 4, and -2 becomes 0.
    Texture->SetLOD(uint32_t(std::clamp(level, 0, count - 1)));
}

int32_t D3D9Texture::GetLevelCount() const
{
    return Texture ? int32_t(Texture->GetLevelCount()) : Levels;
}

krLockedRect D3D9Texture::Lock(const os::Rect* rect, int32_t level)
{
    gfx::LockedRect locked;
    // A missing texture, a negative level or a refused lock returns an empty rect.
    if (!Texture || level < 0 || gfx::Failed(Texture->LockRect(uint32_t(level), locked, rect, 0))) return {};
    return {locked.bits, locked.pitch};
}

void D3D9Texture::Unlock(int32_t level)
{
    if (Texture && level >= 0) Texture->UnlockRect(uint32_t(level));
}

void D3D9Texture::CopyFromMemory(const os::Rect* sourceRect, int32_t level, const krLockedRect& source,
                                 int32_t formatCode)
{
    gfx::Surface* surface = Texture && level >= 0 ? Texture->Level(uint32_t(level)) : nullptr;
    if (surface == nullptr || sourceRect == nullptr || source.Bits == nullptr || source.Pitch <= 0) return;
    // The source's width and height are read from the rect's right and bottom, so (0,0)-(64,32)
    // describes a 64 by 32 image.
    const gfx::ImageView view{uint32_t(std::max(sourceRect->right, 0)),
                              uint32_t(std::max(sourceRect->bottom, 0)), ToD3DFormat(formatCode),
                              uint32_t(source.Pitch), static_cast<const uint8_t*>(source.Bits)};
    // With no destination rect, the whole level is filled and box filtering scales the source to
    // fit.
    gfx::LoadSurfaceFromMemory(*surface, nullptr, view, sourceRect, gfx::ImageFilter::Box, 0);
}

void D3D9Texture::LoadFromFile(const krString& path)
{
    if (Video->GetDevice() == nullptr) return;
    const std::unique_ptr<krReadStream> stream = OpenFileRead(path);
    // The whole file is read into memory; a short read leaves the texture unchanged.
    std::vector<uint8_t> file(size_t(std::max(stream->GetSize(), 0)));
    if (stream->Read(file.data(), int32_t(file.size())) != int32_t(file.size())) return;
    gfx::DecodedImage image;
    if (gfx::DecodeImageFromMemory(file, image)) LoadFromImage(image);
}

void D3D9Texture::LoadFromImage(const gfx::DecodedImage& image)
{
    gfx::Device* device = Video->GetDevice();
    if (device == nullptr) return;
    gfx::Ref<gfx::Texture> loaded;
    // Level count 0 asks for the full chain; the new texture is managed whatever this storage's
    // pool.
    if (gfx::Failed(device->CreateTexture(image.info.Width, image.info.Height, 0, 0, Format,
                                          gfx::Pool::Managed, loaded)) ||
        !gfx::LoadTextureFromImage(*loaded, image, gfx::ImageFilter::Default, gfx::ImageFilter::Default))
        return;
    // Replaced only after creation and loading both succeed, so a failure keeps the old texture.
    Texture = loaded;
}

void D3D9Texture::Fill(const os::Rect* rect, const float colour[4])
{
    gfx::Device* device = Video->GetDevice();
    gfx::Surface* surface = Texture ? Texture->Level(0) : nullptr;
    if (device == nullptr || surface == nullptr) return;
    // Each channel is clamped to 0..1 and scaled down to a whole byte: 0.5 gives 127. Alpha goes
    // in the top byte, then red, green and blue.
    const auto channel = [&](int i) { return uint32_t(std::clamp(colour[i], 0.0f, 1.0f) * 255.0f); };
    device->ColorFill(surface, rect, channel(3) << 24 | channel(0) << 16 | channel(1) << 8 | channel(2));
}

void D3D9Texture::ComputeNormalMap(const D3D9Texture& source, float amplitude)
{
    // A missing texture on either side or a failed computation prints one line.
    if (!Texture || !source.Texture || !gfx::ComputeNormalMap(*Texture, *source.Texture, 0, 1, amplitude))
        krConsoleHub::Printf("Failed generating normalmap");
}

void D3D9Texture::Save(const krString& path)
{
    const gfx::Surface* surface = Texture ? Texture->Level(0) : nullptr;
    if (surface == nullptr) return;
    // Covers the allocated size, not the image size.
    const os::Rect rect{0, 0, Width, Height};
    std::vector<uint8_t> file;
    if (gfx::SaveSurfaceToMemory(file, gfx::ImageFileType::Png, *surface, &rect))
        WriteTextureFile(path, file);
}

void D3D9Texture::SaveImage(const krString& path, const krString& kind, bool mayWriteNow)
{
    gfx::Device* device = Video ? Video->GetDevice() : nullptr;
    gfx::Surface* level = Texture ? Texture->Level(0) : nullptr;
    if (device == nullptr || level == nullptr)
    {
        ReportUnwritableImage(path);
        return;
    }
    const gfx::ImageFileType type = ImageKindFileType(kind);
    const os::Rect image{0, 0, ImageWidth, ImageHeight};
    // Writes at once only when the caller allows it and the kind asks for it; otherwise it queues,
    // passing the caller's permission along.
    if (mayWriteNow && ImageKindIsImmediate(kind))
        WriteImageFile(path, type, *level, image);
    else
        QueueImageFile(*device, *level, image, path, type, mayWriteNow);
}

bool WriteTextureFile(const krString& path, const std::vector<uint8_t>& bytes)
{
    const std::unique_ptr<krWriteStream> stream = OpenFileWrite(path, -1);
    // True only when every byte was written.
    return stream->Write(bytes.data(), int32_t(bytes.size())) == int32_t(bytes.size());
}
