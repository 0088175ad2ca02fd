/*
 * Models an adapter's answers as a per-format rule of resource-type bits and usage bits, plus
 * multisample quality levels by type and a set of refused colour/depth pairs. ForProfile fills
 * these through Accept, which only ORs bits in, so a format listed twice ends with the union. All
 * three checks read the same rules, so refusing a format or a usage can also change multisample
 * and depth-match answers.
 */
#include "platform/gfx/FormatSupport.h"

#include "platform/gfx/FormatInfo.h"

namespace gfx
{

FormatSupport FormatSupport::ForProfile(CapsProfile profile)
{
    // The shader model 3 profile also counts as shader model 2, so it gets every shader-model-2
    // entry as well.
    const bool shaderModel2 = profile == CapsProfile::ShaderModel3 || profile == CapsProfile::ShaderModel2;
    const bool shaderModel3 = profile == CapsProfile::ShaderModel3;
    const uint32_t texture = TypeBits::AllTextures;
    const uint32_t sampled = Usage::Dynamic | Usage::QueryFilter;
    const uint32_t target = Usage::RenderTarget | Usage::AutoGenMipmap;

    FormatSupport s;
    for (Format f : {Format::A8R8G8B8, Format::X8R8G8B8})
        s.Accept(f, texture, sampled | target | Usage::QueryPostPixelShaderBlending);
    for (Format f : {Format::R5G6B5, Format::X1R5G5B5, Format::A1R5G5B5})
        s.Accept(f, texture, sampled | target | Usage::QueryPostPixelShaderBlending);
    for (Format f : {Format::A4R4G4B4, Format::A8, Format::L8, Format::A8L8})
        s.Accept(f, texture, sampled | Usage::AutoGenMipmap);
    for (Format f : {Format::DXT1, Format::DXT2, Format::DXT3, Format::DXT4, Format::DXT5})
        s.Accept(f, TypeBits::Surface | TypeBits::Texture | TypeBits::Cube, sampled);

    const uint32_t depth = Usage::DepthStencil;
    // Depth formats start as surfaces only; the shader model 2 block below ORs the texture type
    // into D16, D24S8 and D24X8.
    s.Accept(Format::D16, TypeBits::Surface, depth);
    s.Accept(Format::D24S8, TypeBits::Surface, depth);
    s.Accept(Format::D24X8, TypeBits::Surface, depth);
    s.Accept(Format::D16Lockable, TypeBits::Surface, depth);

    if (shaderModel2)
    {
        for (Format f : {Format::A2R10G10B10, Format::A2B10G10R10, Format::A8B8G8R8, Format::X8B8G8R8,
                         Format::G16R16, Format::A16B16G16R16})
            s.Accept(f, texture, sampled | target);
        s.Accept(Format::L16, texture, sampled);
        const uint32_t floatUsage =
            Usage::Dynamic | Usage::RenderTarget | (shaderModel3 ? Usage::QueryPostPixelShaderBlending : 0);
        for (Format f : {Format::R16F, Format::G16R16F, Format::A16B16G16R16F})
            s.Accept(f, texture, floatUsage | (shaderModel3 ? Usage::QueryFilter : 0));
        for (Format f : {Format::R32F, Format::G32R32F, Format::A32B32G32R32F})
            s.Accept(f, texture,
                     Usage::Dynamic | Usage::RenderTarget | (shaderModel3 ? Usage::QueryVertexTexture : 0));
        // Depth textures that shaders sample.
        for (Format f : {Format::D16, Format::D24S8, Format::D24X8})
            s.Accept(f, TypeBits::Texture, depth);
    }
    if (shaderModel3)
    {
        s.Accept(Format::INTZ, TypeBits::Surface | TypeBits::Texture, depth);
        s.Accept(Format::ATI1, TypeBits::Surface | TypeBits::Texture, sampled);
        s.Accept(Format::ATI2, TypeBits::Surface | TypeBits::Texture, sampled);
        s.Accept(Format::NullTarget, TypeBits::Surface | TypeBits::Texture, Usage::RenderTarget);
        // Lets float formats report multisample levels; without it CheckMultisample refuses them
        // for every type but None.
        s.floatMultisample_ = true;
        s.SetMultisampleLevels(Samples(8), 1);
    }
    if (profile == CapsProfile::ShaderModel2)
        s.Accept(Format::INST, TypeBits::Surface, 0); // the instancing switch of such drivers
    if (profile != CapsProfile::SoftwareVertex)
    {
        // Shader model 2 and 3 profiles offer 4 non-maskable levels and others 1; the
        // software-vertex profile sets no levels, so only None passes.
        s.SetMultisampleLevels(MultisampleType::NonMaskable, shaderModel2 ? 4 : 1);
        s.SetMultisampleLevels(Samples(2), 1);
        s.SetMultisampleLevels(Samples(4), 1);
    }
    return s;
}

void FormatSupport::Accept(Format format, uint32_t typeBits, uint32_t usages)
{
    // operator[] creates an empty rule for a new format, so Accept with zero bits still makes the
    // format known.
    Rule& r = rules_[format];
    r.types |= typeBits;
    r.usages |= usages;
}

void FormatSupport::Refuse(Format format)
{
    rules_.erase(format);
}

void FormatSupport::RefuseUsage(Format format, uint32_t usages)
{
    auto it = rules_.find(format);
    // A format with no rule stays unknown; this never creates one.
    if (it != rules_.end()) it->second.usages &= ~usages;
}

void FormatSupport::Clear()
{
    rules_.clear();
}

Result FormatSupport::Check(uint32_t usage, ResourceType type, Format format) const
{
    auto it = rules_.find(format);
    if (it == rules_.end() || !(it->second.types & TypeBit(type))) return Result::NotAvailable;
    // Usage bits requested but not accepted: DXT1 asked for AutoGenMipmap leaves only that bit,
    // giving NoAutoGen; usage 0 on an accepted type is Ok.
    uint32_t missing = usage & ~it->second.usages;
    if (missing == 0) return Result::Ok;
    return missing == Usage::AutoGenMipmap ? Result::NoAutoGen : Result::NotAvailable;
}

void FormatSupport::SetMultisampleLevels(MultisampleType type, uint32_t levels)
{
    multisampleLevels_[uint32_t(type)] = levels;
}

Result FormatSupport::CheckMultisample(Format format, MultisampleType type, uint32_t* levels) const
{
    // Zeroed first so a caller reads 0 on every failure path.
    if (levels) *levels = 0;
    auto rule = rules_.find(format);
    if (rule == rules_.end()) return Result::NotAvailable;
    uint32_t offered = 1;
    // None needs only a rule for the format and always reports one level; the type bits are not
    // checked here.
    if (type != MultisampleType::None)
    {
        auto it = multisampleLevels_.find(uint32_t(type));
        offered = it == multisampleLevels_.end() ? 0 : it->second;
        bool drawable = rule->second.usages & (Usage::RenderTarget | Usage::DepthStencil);
        // Only formats with a render-target or depth usage multisample, and float ones only with
        // floatMultisample_, so R16F under the shader model 2 profile is refused.
        if (!drawable || (GetFormatInfo(format).isFloat && !floatMultisample_)) offered = 0;
    }
    if (offered == 0) return Result::NotAvailable;
    if (levels) *levels = offered;
    return Result::Ok;
}

void FormatSupport::RefuseDepthMatch(Format renderTarget, Format depthStencil)
{
    refusedDepthMatches_.insert({renderTarget, depthStencil});
}

Result FormatSupport::CheckDepthMatch(Format renderTarget, Format depthStencil) const
{
    // The depth side is checked as a depth-stencil surface, and against the refused pairs, before
    // the colour side.
    if (Failed(Check(Usage::DepthStencil, ResourceType::Surface, depthStencil)) ||
        refusedDepthMatches_.count({renderTarget, depthStencil}))
        return Result::NotAvailable;
    // A render-target usage as either a surface or a texture is enough.
    bool colourTarget = Succeeded(Check(Usage::RenderTarget, ResourceType::Surface, renderTarget)) ||
                        Succeeded(Check(Usage::RenderTarget, ResourceType::Texture, renderTarget));
    return colourTarget ? Result::Ok : Result::NotAvailable;
}

} // namespace gfx
