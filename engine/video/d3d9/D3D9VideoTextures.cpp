// Creation of textures and render-target surfaces, and the caches that find a
// texture again by file and by id.
#include "engine/core/io/krResourceFactory.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/core/io/krFile.h"
#include "engine/video/D3D9Formats.h"
#include "engine/video/d3d9/D3D9RenderTargetSurface.h"
#include "engine/video/d3d9/D3D9TextureHandles.h"
#include "engine/video/d3d9/D3D9Video.h"
#include "engine/video/textures/krMissingTextureLoader.h"

#include <algorithm>

namespace
{

// The id every texture file that cannot be found shares.
constexpr uint32_t kMissingTextureId = 2;

// Formats that take the depth-stencil usage in place of the render-target usage when made as
// textures.
bool IsDepthTextureFormat(gfx::Format format)
{
    using gfx::Format;
    return format == Format::D32 || format == Format::D24S8 || format == Format::D16 ||
           format == Format::DF24 || format == Format::DF16 || format == Format::INTZ;
}

// Removes only the first match; a pointer that is not in the list is ignored.
template <class T> void EraseFirst(std::vector<T*>& list, T* object)
{
    const auto found = std::find(list.begin(), list.end(), object);
    if (found != list.end()) list.erase(found);
}

} // namespace

// Hashes the path's UTF-8 bytes one at a time and then folds in the byte count. LoadTexture uses
// this value when a file yields an id of 3 or less.
uint32_t TextureNameHash(const krString& path)
{
    const std::string bytes = path.ToUtf8();
    uint32_t hash = 0;
    for (const char byte : bytes)
        hash = krString::HashStep(hash, uint8_t(byte));
    return hash ^ uint32_t(bytes.size());
}

// Takes the first candidate for the requested format that the device accepts for this usage and
// type; each check goes through the format cache. Having none gives Unknown.
gfx::Format D3D9Video::PickTextureFormat(uint32_t usage, gfx::ResourceType type, gfx::Format requested)
{
    for (const gfx::Format candidate : TextureFormatCandidates(requested))
        if (gfx::Succeeded(CheckFormat(usage, type, candidate))) return candidate;
    return gfx::Format::Unknown;
}

krTexture* D3D9Video::CreateTexture(const krTextureDesc* desc, uint32_t id)
{
    const gfx::Format format = ToD3DFormat(desc->Format);
    uint32_t usage = 0;
    if (desc->Dynamic) usage |= gfx::Usage::Dynamic;
    if (desc->RenderTarget) usage |= gfx::Usage::RenderTarget;
    if (desc->AutoMipmaps) usage |= gfx::Usage::AutoGenMipmap;
    // Depth textures that shaders can sample.
    if (IsDepthTextureFormat(format)) usage = (usage | gfx::Usage::DepthStencil) & ~gfx::Usage::RenderTarget;
    // Only textures that are neither dynamic nor render targets are managed. These get the quality
    // LOD and are left alone across a device reset.
    const bool managed = !desc->Dynamic && !desc->RenderTarget;

    D3D9TextureBase* texture = nullptr;
    krTexture* handle = nullptr;
    switch (desc->Kind)
    {
    // Kind 0 is a flat texture, 1 a cube and 2 a volume; any other kind gives null.
    case 0:
    {
        const gfx::Format chosen = PickTextureFormat(usage, gfx::ResourceType::Texture, format);
        if (chosen == gfx::Format::Unknown) return nullptr;
        // Only the allocated size is capped at the device maximum; the requested Width and Height
        // pass unchanged.
        auto* flat = new D3D9Texture(this, desc->Width, desc->Height,
                                     std::min(desc->AllocWidth, int32_t(Caps.maxTextureWidth)),
                                     std::min(desc->AllocHeight, int32_t(Caps.maxTextureHeight)),
                                     desc->Levels, chosen, usage, managed);
        // A texture whose device object failed is deleted, and null is returned before the texture
        // reaches any list.
        if (!flat->Texture)
        {
            delete flat;
            return nullptr;
        }
        texture = flat;
        handle = new D3D9TextureHandle(flat);
        break;
    }
    case 1:
    {
        if (!(Caps.textureCaps & gfx::TextureCaps::CubeMap)) return nullptr;
        // Without mipmapped cube support, only one level is made.
        const int32_t levels = (Caps.textureCaps & gfx::TextureCaps::MipCubeMap) ? desc->Levels : 1;
        const gfx::Format chosen = PickTextureFormat(usage, gfx::ResourceType::CubeTexture, format);
        if (chosen == gfx::Format::Unknown) return nullptr;
        auto* cube = new D3D9CubeTexture(this, std::min(desc->Width, int32_t(Caps.maxTextureWidth)), levels,
                                         chosen, usage, managed);
        texture = cube;
        handle = new D3D9CubeTextureHandle(cube);
        break;
    }
    case 2:
    {
        const gfx::Format chosen = PickTextureFormat(usage, gfx::ResourceType::VolumeTexture, format);
        auto* volume = new D3D9VolumeTexture(this, desc->Width, desc->Height, desc->AllocWidth, desc->Levels,
                                             chosen, usage, managed);
        texture = volume;
        handle = new D3D9VolumeTextureHandle(volume);
        break;
    }
    default:
        return nullptr;
    }
    if (managed) texture->SetLod(TextureQuality);
    texture->Id = id;
    // Textures with an id go to TexturesById and the rest to Textures; ForgetTexture uses Id to
    // pick the list it removes from.
    if (id != 0)
        TexturesById.emplace(id, texture); // an id already held keeps its texture
    else
        Textures.push_back(texture);
    return handle;
}

krTexture* D3D9Video::LoadTexture(const krString& fileName)
{
    krString path;
    // A name the factory cannot find keeps the id that all missing files share.
    uint32_t id = kMissingTextureId;
    // A texture file stays open for its loader once its id has been read.
    std::unique_ptr<krReadStream> opened;
    if (TextureFactory.FindFile(path, fileName, true))
    {
        // A path that is already loaded returns a new interface to the cached texture.
        if (const auto cached = TexturesByName.find(path); cached != TexturesByName.end())
            return cached->second->CreateInterface();
        id = 0;
        if (path.EndsWithW(u".KRT"))
        {
            // A file the factory found can still fail to open; its loader then says so.
            opened = OpenFileRead(path);
            if (opened)
            {
                // The id is the 32-bit value that follows the first 7 bytes of a .KRT file.
                opened->Skip(7);
                id = uint32_t(opened->ReadInt32());
            }
        }
        // An id of 3 or less is replaced by the path hash. This includes the 0 of files that are
        // not .KRT and of .KRT files that failed to open.
        if (id <= 3) id = TextureNameHash(path);
    }
    // A texture already held under this id is shared, whether the id came from the file, from the
    // hash, or from the missing-file case.
    if (const auto held = TexturesById.find(id); held != TexturesById.end())
        return held->second->CreateInterface();
    // A file that was not found is loaded by the missing-texture loader under the shared missing
    // id.
    if (path.IsEmpty()) return krMissingTextureLoader().Load(fileName, id, *this);

    const auto& loaders = TextureFactory.TextureLoaders;
    // The first loader that accepts the name as given, not the resolved path, is used.
    const auto loader =
        std::find_if(loaders.begin(), loaders.end(),
                     [&](const krTextureLoader* candidate) { return candidate->Accepts(fileName); });
    if (loader == loaders.end())
    {
        krConsoleHub::Printf("%ls: %ls %ls cannot be decoded!", TextureFactory.GetName(),
                             TextureFactory.GetKind(), fileName);
        return nullptr;
    }
    // An opened .KRT stream is handed to the loader positioned after its id; otherwise the loader
    // opens the path itself.
    krTexture* handle =
        opened ? (*loader)->LoadOpened(path, id, *this, *opened) : (*loader)->Load(path, id, *this);
    if (handle == nullptr) return nullptr;
    // Only textures with an implementation are cached by path. The path is stored on them so
    // UnloadTexture can find the entry.
    if (krTextureImplementation* texture = handle->GetImplementation())
    {
        texture->CacheKey = path;
        TexturesByName.emplace(path, texture);
    }
    return handle;
}

void D3D9Video::UnloadTexture(krTextureImplementation* texture)
{
    // Only the entries that name this texture: another one may hold the same
    // id or key.
    const auto named = TexturesByName.find(texture->CacheKey);
    if (named != TexturesByName.end() && named->second == texture) TexturesByName.erase(named);
    const auto filed = TexturesById.find(texture->Id);
    if (filed != TexturesById.end() && filed->second == texture) TexturesById.erase(filed);
}

void D3D9Video::ForgetTexture(D3D9TextureBase* texture)
{
    // Id decides which container holds the texture, matching the choice made in CreateTexture.
    if (texture->Id != 0)
        UnloadTexture(texture);
    else
        EraseFirst(Textures, texture);
}

krTexture* D3D9Video::CreateRenderTarget(const krTextureDesc* desc, int32_t multisampleType,
                                         int32_t multisampleQuality)
{
    const gfx::Format format = ToD3DFormat(desc->Format);
    // As with depth-stencils, managed resources are evicted first.
    if (Device) Device->EvictManagedResources();
    const auto type = gfx::MultisampleType(std::max(multisampleType, 0));
    auto* surface =
        new D3D9RenderTargetSurface(this, float(desc->Width), float(desc->Height), format, desc->Dynamic != 0,
                                    type, ClampMultisampleQuality(format, type, multisampleQuality));
    // The surface's device object is made here, before the surface is listed.
    surface->RecreateDeviceObject();
    RenderTargets.push_back(surface);
    return surface;
}

void D3D9Video::UnregisterRenderTarget(D3D9RenderTargetSurface* surface)
{
    // A bound target is unbound before it is forgotten.
    if (CurrentRenderTarget == surface) SetRenderTarget(nullptr, 0);
    EraseFirst(RenderTargets, surface);
}

void D3D9Video::UnbindTexture(krTexture* texture)
{
    // Every stage that holds the texture is cleared, not only the first one.
    for (int32_t stage = 0; stage < int32_t(BoundTextures.size()); ++stage)
        if (BoundTextures[size_t(stage)] == texture) SetTexture(stage, nullptr);
}

void D3D9Video::ForgetTextures()
{
    // Their owners may outlive the device and delete them later.
    std::vector<krTextureImplementation*> textures(Textures.begin(), Textures.end());
    for (const auto& [id, texture] : TexturesById)
        textures.push_back(texture);
    for (const auto& [path, texture] : TexturesByName)
        textures.push_back(texture);
    Textures.clear();
    TexturesById.clear();
    TexturesByName.clear();
    for (krTextureImplementation* texture : textures)
        texture->ForgetVideo();
    // Each render target loses its device object and has its Video pointer cleared.
    for (D3D9RenderTargetSurface* surface : RenderTargets)
    {
        surface->ReleaseDeviceObject();
        surface->Video = nullptr;
    }
    RenderTargets.clear();
}
