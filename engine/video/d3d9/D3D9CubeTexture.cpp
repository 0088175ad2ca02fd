/*
 * Holds a device cube texture and six face objects that reach into it. Each face stores a pointer
 * to the cube and its own index, and forwards locks, copies, surface lookups and saves to the
 * cube's storage for that face. The cube makes its storage when it is built and again through
 * RecreateDeviceObject after a device reset, and it drops the storage through ReleaseDeviceObject.
 * While it has no storage, every face call does nothing or returns empty.
 */
#include "engine/video/d3d9/D3D9CubeTexture.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/video/D3D9Formats.h"
#include "engine/video/d3d9/D3D9Texture.h"
#include "engine/video/d3d9/D3D9TextureHandles.h"
#include "engine/video/d3d9/D3D9Video.h"
#include "platform/gfximage/DeviceImage.h"

#include <algorithm>

// Each face keeps a raw pointer to this cube, so a face may be used only while the cube lives.
D3D9CubeTexture::D3D9CubeTexture(D3D9Video* video, int32_t edge, int32_t levels, gfx::Format format,
                                 uint32_t usage, bool managed)
    : D3D9TextureBase(video, format, usage, managed), Faces{D3D9CubeFace(this, 0), D3D9CubeFace(this, 1),
                                                            D3D9CubeFace(this, 2), D3D9CubeFace(this, 3),
                                                            D3D9CubeFace(this, 4), D3D9CubeFace(this, 5)},
      Edge(edge), Levels(levels)
{
    // The storage is made at once, so a cube whose storage the device refuses is left with a null
    // Cube.
    RecreateDeviceObject();
}

krTexture* D3D9CubeTexture::CreateInterface()
{
    return new D3D9CubeTextureHandle(this);
}

void D3D9CubeTexture::RecreateDeviceObject()
{
    // The old storage is dropped first, so a refused create never leaves the previous one in
    // place.
    Cube.Reset();
    gfx::Device* device = Video->GetDevice();
    // Negative sizes are clamped to 0 before the unsigned cast. managed picks the managed pool,
    // and otherwise the default pool is used.
    if (device && gfx::Succeeded(device->CreateCubeTexture(
                      uint32_t(std::max(Edge, 0)), uint32_t(std::max(Levels, 0)), Usage, Format,
                      Managed ? gfx::Pool::Managed : gfx::Pool::Default, Cube)))
    {
        krConsoleHub::PrintfLevel3("D3D9Video: Cube texture created");
        return;
    }
    // Clears anything the failed call may have left in the out parameter.
    Cube.Reset();
    krConsoleHub::PrintfLevel1("D3D9Video: Failed creating cube texture");
}

void D3D9CubeTexture::SetLod(int32_t level)
{
    // Uses the device's level count when there is storage, and the requested Levels otherwise.
    const int32_t count = GetLevelCount();
    if (!Cube || count <= 1) return;
    // Out-of-range levels are clamped. For example, level 7 with 5 levels becomes 4.
    Cube->SetLOD(uint32_t(std::clamp(level, 0, count - 1)));
}

void D3D9CubeTexture::Save(const krString& path)
{
    // The path is split at its last dot, so "sky.bmp" gives "sky_0.bmp" to "sky_5.bmp". A path
    // without a dot keeps its whole text as the base and gets no extension.
    const std::u16string_view text = path.View();
    const size_t dot = text.rfind(u'.');
    const krString base{text.substr(0, dot)};
    const krString extension{dot == text.npos ? std::u16string_view() : text.substr(dot)};
    const os::Rect rect{0, 0, Edge, Edge};
    for (int32_t face = 0; face < 6; ++face)
    {
        const gfx::Surface* surface = Cube ? Cube->Level(gfx::CubeFace(face), 0) : nullptr;
        std::vector<uint8_t> file;
        // A face whose surface is missing or fails to encode is skipped, and the other faces are
        // still written.
        if (surface && gfx::SaveSurfaceToMemory(file, gfx::ImageFileType::Bmp, *surface, &rect))
            WriteTextureFile(krString::Format(u"%ls_%d%ls", base, face, extension), file);
    }
}

float D3D9CubeFace::GetImageWidth() const
{
    // Faces are square and take the cube's level-0 edge, whatever level is in use.
    return float(Owner->Edge);
}

int32_t D3D9CubeFace::GetFormat() const
{
    return FromD3DFormat(Owner->Format);
}

gfx::Ref<gfx::Surface> D3D9CubeFace::GetDeviceSurface(int32_t level) const
{
    gfx::Ref<gfx::Surface> surface;
    // A negative level or missing storage returns an empty reference.
    if (Owner->Cube && level >= 0)
        Owner->Cube->GetCubeMapSurface(gfx::CubeFace(Index), uint32_t(level), surface);
    return surface;
}

krLockedRect D3D9CubeFace::Lock(const os::Rect* rect, int32_t level)
{
    gfx::LockedRect locked;
    // Any failure returns an empty locked rect, so callers must check its bits before writing.
    if (!Owner->Cube || level < 0 ||
        gfx::Failed(Owner->Cube->LockRect(gfx::CubeFace(Index), uint32_t(level), locked, rect, 0)))
        return {};
    return {locked.bits, locked.pitch};
}

void D3D9CubeFace::Unlock(int32_t level)
{
    // Must be called with the same level that was locked.
    if (Owner->Cube && level >= 0) Owner->Cube->UnlockRect(gfx::CubeFace(Index), uint32_t(level));
}

void D3D9CubeFace::CopyFromMemory(const os::Rect* sourceRect, int32_t level, const krLockedRect* source,
                                  int32_t formatCode)
{
    // The data is written into the face's surface at the given level.
    gfx::Surface* surface =
        Owner->Cube && level >= 0 ? Owner->Cube->Level(gfx::CubeFace(Index), uint32_t(level)) : nullptr;
    if (surface == nullptr || sourceRect == nullptr || source == nullptr || source->Bits == nullptr ||
        source->Pitch <= 0)
        return;
    // The source view runs from the origin to the rectangle's right and bottom edges, so
    // sourceRect selects a part of that view. formatCode is the engine code of the source bytes.
    const gfx::ImageView view{uint32_t(std::max(sourceRect->right, 0)),
                              uint32_t(std::max(sourceRect->bottom, 0)), ToD3DFormat(formatCode),
                              uint32_t(source->Pitch), static_cast<const uint8_t*>(source->Bits)};
    gfx::LoadSurfaceFromMemory(*surface, nullptr, view, sourceRect, gfx::ImageFilter::Triangle, 0);
}

void D3D9CubeFace::Save(const krString& path)
{
    const gfx::Surface* surface = Owner->Cube ? Owner->Cube->Level(gfx::CubeFace(Index), 0) : nullptr;
    if (surface == nullptr) return;
    // An empty result means the surface could not be converted, and then no file is written.
    const std::vector<uint8_t> file = EncodeFaceTga(*surface);
    if (!file.empty()) WriteTextureFile(path, file);
}

std::vector<uint8_t> EncodeFaceTga(const gfx::Surface& surface)
{
    const uint32_t w = surface.Width();
    const uint32_t h = surface.Height();
    // Converting to a 4-byte A8R8G8B8 image first lets any surface format be written out with the
    // same byte layout.
    gfx::Image colour = gfx::MakeImage(w, h, gfx::Format::A8R8G8B8);
    if (!gfx::LoadSurfaceFromMemory(colour.MutableView(), nullptr, gfx::ViewOf(surface), nullptr,
                                    gfx::ImageFilter::None, 0))
        return {};
    // The 12-byte TGA header with image type 2, uncompressed true colour.
    std::vector<uint8_t> file = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (uint32_t size : {w, h})
    {
        // Each size is written as 16 bits, low byte first. For example, a width of 300 gives 44
        // and then 1.
        file.push_back(uint8_t(size));
        file.push_back(uint8_t(size >> 8));
    }
    // 24 bits per pixel. A descriptor of 0 means the rows are stored bottom-up, which is why the
    // loop below starts at the last row.
    file.push_back(24);
    file.push_back(0);
    // y runs from h-1 down to 0; a height of 0 writes no rows.
    for (uint32_t y = h; y-- > 0;)
        for (uint32_t x = 0; x < w; ++x)
        {
            const uint8_t* pixel = colour.bytes.data() + size_t(y) * colour.pitch + size_t(x) * 4;
            file.insert(file.end(), pixel, pixel + 3); // blue, green, red
        }
    return file;
}
