/*
 * Creates textures, surfaces, buffers, declarations, shaders and queries for the device. Most
 * Create methods reset the output first and validate arguments against the device caps and the
 * adapter's format support. They then call Admit, which consults the failure source and then the
 * memory budget, before constructing the object and logging with its id, or 0 when none was made.
 * CheckTexture serves the three texture kinds, CheckSurfaceFormat serves render-target and
 * depth-stencil surfaces, and CheckProgram serves both shader stages.
 */
#include "platform/gfx/Device.h"
#include "platform/gfx/DeviceCore.h"
#include "platform/gfx/Factory.h"
#include "platform/gfx/FormatInfo.h"

#include <bit>

namespace gfx
{
namespace
{

// Usage bits a texture may carry; any other bit makes CheckTexture fail.
constexpr uint32_t kTextureUsages =
    Usage::RenderTarget | Usage::DepthStencil | Usage::Dynamic | Usage::AutoGenMipmap;
// Usage bits a vertex or index buffer may carry; Dynamic is allowed for both buffers and textures.
constexpr uint32_t kBufferUsages =
    Usage::WriteOnly | Usage::SoftwareProcessing | Usage::DoNotClip | Usage::Points | Usage::Dynamic;

// Maps a creation kind to the resource type used in format queries; anything that is not cube or
// volume counts as a plain texture.
ResourceType TypeOf(CreateKind kind)
{
    return kind == CreateKind::CubeTexture     ? ResourceType::CubeTexture
           : kind == CreateKind::VolumeTexture ? ResourceType::VolumeTexture
                                               : ResourceType::Texture;
}

// Empty refs give 0, so failed creations log id 0.
template <class T> uint64_t IdOf(const Ref<T>& p)
{
    return p ? p->Id() : 0;
}

} // namespace

const FormatSupport& Device::Formats() const
{
    // The format table of the adapter this device was made on.
    return factory_->Adapters()[adapter_].formats;
}

Result Device::Admit(CreateKind kind, Pool pool, uint64_t bytes) const
{
    // An injected failure is taken first; the budget is checked only when that passes.
    Result r = core_->failures->TakeCreate(kind);
    return Succeeded(r) ? core_->CheckBudget(pool, bytes) : r;
}

Result Device::CheckTexture(CreateKind kind, uint32_t width, uint32_t height, uint32_t depth,
                            uint32_t& levels, uint32_t usage, Format format, Pool pool) const
{
    const uint32_t tc = caps_.textureCaps;
    const bool volume = kind == CreateKind::VolumeTexture;
    const bool cube = kind == CreateKind::CubeTexture;
    const uint32_t maxW = volume ? caps_.maxVolumeExtent : caps_.maxTextureWidth;
    const uint32_t maxH = volume ? caps_.maxVolumeExtent : caps_.maxTextureHeight;
    // Every dimension must be nonzero; a volume uses maxVolumeExtent for width, height and depth,
    // and unknown usage bits are refused.
    bool valid = width && height && depth && width <= maxW && height <= maxH && (!volume || depth <= maxW) &&
                 !(usage & ~kTextureUsages);
    valid = valid && !(cube && !(tc & TextureCaps::CubeMap)) && !(volume && !(tc & TextureCaps::VolumeMap));
    const bool drawable = usage & (Usage::RenderTarget | Usage::DepthStencil);
    // Render-target or depth usage needs the Default pool and no volume; both usages together are
    // refused, as is Dynamic with Managed.
    valid = valid && !(drawable && (pool != Pool::Default || volume)) &&
            (usage & (Usage::RenderTarget | Usage::DepthStencil)) !=
                (Usage::RenderTarget | Usage::DepthStencil) &&
            !((usage & Usage::Dynamic) && pool == Pool::Managed);
    const uint32_t full = FullMipCount(width, height, depth);
    // levels is in and out: 0 becomes the full chain count, and that value returns to the caller's
    // TextureParams.
    if (levels == 0) levels = full;
    valid = valid && levels <= full;
    // AutoGenMipmap forces one level only after the levels <= full check, so an oversized request
    // still fails.
    if (usage & Usage::AutoGenMipmap) levels = 1; // only the top level is visible
    const uint32_t mipCap = cube     ? TextureCaps::MipCubeMap
                            : volume ? TextureCaps::MipVolumeMap
                                     : TextureCaps::MipMap;
    // More than one level needs the mipmap cap for this kind.
    valid = valid && (levels == 1 || (tc & mipCap));
    const bool pow2 = std::has_single_bit(width) && std::has_single_bit(height) && std::has_single_bit(depth);
    // Under the Pow2 cap, a non-power-of-two size is allowed only for a plain 2D texture with
    // NonPow2Conditional, one level and no block compression; a 640x480 request with levels 0 asks
    // for the full chain and fails unless AutoGenMipmap is set.
    if ((tc & TextureCaps::Pow2) && !pow2)
        valid = valid && !cube && !volume && (tc & TextureCaps::NonPow2Conditional) && levels == 1 &&
                !IsBlockCompressed(format);
    if (!valid) return Result::InvalidCall;
    // Scratch skips the adapter format check and needs only a format with storage and no drawable
    // or Dynamic usage.
    if (pool == Pool::Scratch)
        return HasStorage(format) && !drawable && !(usage & Usage::Dynamic) ? Result::Ok
                                                                            : Result::InvalidCall;
    return Succeeded(Formats().Check(usage, TypeOf(kind), format)) ? Result::Ok : Result::InvalidCall;
}

Result Device::CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Format format,
                             Pool pool, Ref<Texture>& out)
{
    out.Reset();
    TextureParams p{format, width, height, 1, levels, usage, pool};
    Result r = CheckTexture(CreateKind::Texture, width, height, 1, p.levels, usage, format, pool);
    // The byte count uses the resolved level count in p.
    if (Succeeded(r)) r = Admit(CreateKind::Texture, pool, Texture::StorageBytes(p));
    if (Succeeded(r)) out = Texture::Create(core_, p);
    return Log(Call::CreateTexture, r, {width, height, levels, usage, uint32_t(format), uint32_t(pool)},
               IdOf(out));
}

Result Device::CreateCubeTexture(uint32_t edge, uint32_t levels, uint32_t usage, Format format, Pool pool,
                                 Ref<CubeTexture>& out)
{
    out.Reset();
    TextureParams p{format, edge, edge, 1, levels, usage, pool};
    Result r = CheckTexture(CreateKind::CubeTexture, edge, edge, 1, p.levels, usage, format, pool);
    if (Succeeded(r)) r = Admit(CreateKind::CubeTexture, pool, CubeTexture::StorageBytes(p));
    if (Succeeded(r)) out = CubeTexture::Create(core_, p);
    return Log(Call::CreateCubeTexture, r, {edge, levels, usage, uint32_t(format), uint32_t(pool)},
               IdOf(out));
}

Result Device::CreateVolumeTexture(uint32_t width, uint32_t height, uint32_t depth, uint32_t levels,
                                   uint32_t usage, Format format, Pool pool, Ref<VolumeTexture>& out)
{
    out.Reset();
    TextureParams p{format, width, height, depth, levels, usage, pool};
    Result r = CheckTexture(CreateKind::VolumeTexture, width, height, depth, p.levels, usage, format, pool);
    if (Succeeded(r)) r = Admit(CreateKind::VolumeTexture, pool, VolumeTexture::StorageBytes(p));
    if (Succeeded(r)) out = VolumeTexture::Create(core_, p);
    return Log(Call::CreateVolumeTexture, r,
               {width, height, depth, levels, usage, uint32_t(format), uint32_t(pool)}, IdOf(out));
}

Result Device::CheckSurfaceFormat(uint32_t usage, Format format, MultisampleType multisample,
                                  uint32_t quality) const
{
    uint32_t levels = 0;
    // quality must be below the level count CheckMultisample returns, so a multisample type with
    // no quality levels fails at quality 0.
    if (Failed(Formats().Check(usage, ResourceType::Surface, format)) ||
        Failed(Formats().CheckMultisample(format, multisample, &levels)) || quality >= levels)
        return Result::InvalidCall;
    return Result::Ok;
}

Result Device::CreateRenderTarget(uint32_t width, uint32_t height, Format format, MultisampleType multisample,
                                  uint32_t quality, bool lockable, Ref<Surface>& out)
{
    out.Reset();
    Surface::Params p{format,      width,   height,  Pool::Default, Usage::RenderTarget,
                      multisample, quality, lockable};
    Result r = Result::InvalidCall;
    // A lockable render target cannot be multisampled.
    if (width && height && width <= caps_.maxTextureWidth && height <= caps_.maxTextureHeight &&
        !(lockable && multisample != MultisampleType::None))
        r = CheckSurfaceFormat(Usage::RenderTarget, format, multisample, quality);
    if (Succeeded(r)) r = Admit(CreateKind::RenderTarget, p.pool, Surface::StorageBytes(p));
    if (Succeeded(r)) out = Surface::Create(core_, p);
    return Log(Call::CreateRenderTarget, r,
               {width, height, uint32_t(format), uint32_t(multisample), quality, uint32_t(lockable)},
               IdOf(out));
}

Result Device::CreateDepthStencilSurface(uint32_t width, uint32_t height, Format format,
                                         MultisampleType multisample, uint32_t quality, bool discard,
                                         Ref<Surface>& out)
{
    out.Reset();
    // Only D16Lockable depth surfaces are lockable; discard is only logged.
    Surface::Params p{format,
                      width,
                      height,
                      Pool::Default,
                      Usage::DepthStencil,
                      multisample,
                      quality,
                      format == Format::D16Lockable};
    Result r = Result::InvalidCall;
    if (width && height && width <= caps_.maxTextureWidth && height <= caps_.maxTextureHeight)
        r = CheckSurfaceFormat(Usage::DepthStencil, format, multisample, quality);
    if (Succeeded(r)) r = Admit(CreateKind::DepthStencil, p.pool, Surface::StorageBytes(p));
    if (Succeeded(r)) out = Surface::Create(core_, p);
    return Log(Call::CreateDepthStencilSurface, r,
               {width, height, uint32_t(format), uint32_t(multisample), quality, uint32_t(discard)},
               IdOf(out));
}

Result Device::CreateOffscreenPlainSurface(uint32_t width, uint32_t height, Format format, Pool pool,
                                           Ref<Surface>& out)
{
    out.Reset();
    Surface::Params p{format, width, height, pool, 0, MultisampleType::None, 0, true};
    // Offscreen surfaces use a fixed 16384 limit rather than the caps, refuse Managed, and in
    // Scratch need only a format with storage.
    bool valid = width && height && width <= 16384 && height <= 16384 && pool != Pool::Managed &&
                 (pool == Pool::Scratch ? HasStorage(format)
                                        : Succeeded(Formats().Check(0, ResourceType::Surface, format)));
    Result r =
        valid ? Admit(CreateKind::OffscreenSurface, pool, Surface::StorageBytes(p)) : Result::InvalidCall;
    if (Succeeded(r)) out = Surface::Create(core_, p);
    return Log(Call::CreateOffscreenPlainSurface, r, {width, height, uint32_t(format), uint32_t(pool)},
               IdOf(out));
}

Result Device::CreateVertexBuffer(uint32_t length, uint32_t usage, Pool pool, Ref<VertexBuffer>& out)
{
    out.Reset();
    // Buffers need a nonzero length, known usage, a pool other than Scratch, and no Dynamic with
    // Managed; the length is the byte count sent to the budget.
    bool valid = length && !(usage & ~kBufferUsages) && pool != Pool::Scratch &&
                 !((usage & Usage::Dynamic) && pool == Pool::Managed);
    Result r = valid ? Admit(CreateKind::VertexBuffer, pool, length) : Result::InvalidCall;
    if (Succeeded(r)) out = VertexBuffer::Create(core_, length, usage, pool);
    return Log(Call::CreateVertexBuffer, r, {length, usage, uint32_t(pool)}, IdOf(out));
}

Result Device::CreateIndexBuffer(uint32_t length, uint32_t usage, Format format, Pool pool,
                                 Ref<IndexBuffer>& out)
{
    out.Reset();
    bool valid = length && !(usage & ~kBufferUsages) && pool != Pool::Scratch &&
                 !((usage & Usage::Dynamic) && pool == Pool::Managed) &&
                 (format == Format::Index16 || (format == Format::Index32 && caps_.maxVertexIndex > 0xFFFF));
    Result r = valid ? Admit(CreateKind::IndexBuffer, pool, length) : Result::InvalidCall;
    if (Succeeded(r)) out = IndexBuffer::Create(core_, length, usage, format, pool);
    return Log(Call::CreateIndexBuffer, r, {length, usage, uint32_t(format), uint32_t(pool)}, IdOf(out));
}

Result Device::CreateVertexDeclaration(const VertexElement* elements, Ref<VertexDeclaration>& out)
{
    // The declaration is built before the injected failure is taken, and out is reset on either
    // failure.
    Result r = VertexDeclaration::Create(core_, elements, out);
    if (Succeeded(r)) r = core_->failures->TakeCreate(CreateKind::VertexDeclaration);
    if (Failed(r)) out.Reset();
    return Log(Call::CreateVertexDeclaration, r, {out ? uint32_t(out->Elements().size()) : 0}, IdOf(out));
}

Result Device::CheckProgram(const ShaderCodePtr& code, ShaderStage stage, ShaderTarget& target) const
{
    // The code must exist, and both the code's stage and its parsed target must match the
    // requested stage.
    if (!code || code->stage != stage || !ParseShaderTarget(code->target, target) || target.stage != stage)
        return Result::InvalidCall;
    uint32_t limit = stage == ShaderStage::Vertex ? caps_.vertexShaderVersion : caps_.pixelShaderVersion;
    // Software vertex processing runs every vertex program model.
    if (stage == ShaderStage::Vertex &&
        (behavior_ & (CreateFlags::SoftwareVertexProcessing | CreateFlags::MixedVertexProcessing)))
        limit = VertexShaderVersion(3, 0);
    // Compared with the low 16 bits of the limit: target 3.0 becomes 0x300, which fails against a
    // limit whose low bits are 0x200.
    const uint32_t wanted = target.major << 8 | target.minor;
    // A limit of 0 means the stage has no program support.
    return limit != 0 && wanted <= (limit & 0xFFFF) ? Result::Ok : Result::InvalidCall;
}

template <class T> Result Device::CreateProgram(const ShaderCodePtr& code, ShaderStage stage, Ref<T>& out)
{
    const bool vertex = stage == ShaderStage::Vertex;
    out.Reset();
    ShaderTarget target;
    Result r = CheckProgram(code, stage, target);
    if (Succeeded(r))
        r = core_->failures->TakeCreate(vertex ? CreateKind::VertexShader : CreateKind::PixelShader);
    if (Succeeded(r)) out = Ref<T>::Adopt(new T(core_, code, target));
    return Log(vertex ? Call::CreateVertexShader : Call::CreatePixelShader, r, {}, IdOf(out));
}

Result Device::CreateVertexShader(const ShaderCodePtr& code, Ref<VertexShader>& out)
{
    return CreateProgram(code, ShaderStage::Vertex, out);
}

Result Device::CreatePixelShader(const ShaderCodePtr& code, Ref<PixelShader>& out)
{
    return CreateProgram(code, ShaderStage::Pixel, out);
}

Result Device::CreateQuery(QueryType type, Ref<Query>* out)
{
    if (out) out->Reset();
    // Only occlusion and event queries exist; any other type is NotAvailable.
    Result r = type == QueryType::Occlusion || type == QueryType::Event ? Result::Ok : Result::NotAvailable;
    // A null out only probes support; it returns without taking an injected failure or logging.
    if (!out) return r;
    if (Succeeded(r)) r = core_->failures->TakeCreate(CreateKind::Query);
    if (Succeeded(r)) *out = Ref<Query>::Adopt(new Query(core_, type));
    return Log(Call::CreateQuery, r, {uint32_t(type)}, IdOf(*out));
}

} // namespace gfx
