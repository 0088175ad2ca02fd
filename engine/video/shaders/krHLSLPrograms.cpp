/*
 * Turns a compiled program's constant table into a flat list of records and applies it. Each
 * record's parameter id is resolved in a parameter block through a per-caller binding cache, then
 * uploaded as constant registers or, for samplers, bound as a texture. The cache runs parallel to
 * the constant list and holds one word per record: unresolved, missing, or the found entry. So
 * each id is looked up once and a missing name is logged once. Vertex and pixel programs share the
 * resolver but differ in sampler numbering, in how they treat missing textures and in the device
 * state they reset.
 */
#include "engine/video/shaders/krHLSLPrograms.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/video/D3D9DeviceObject.h"
#include "engine/video/shaders/krShaderDevice.h"
#include "engine/video/shaders/krShaderParams.h"
#include "platform/gfxshader/ShaderConstantTable.h"

namespace
{

// D3DX hands out at most this many descriptions per handle.
constexpr uint32_t kMaxConstantDescs = 1024;
// Sampler registers at or above these counts are refused by SamplerExists. Vertex textures start
// at device sampler 257, so vertex register 2 binds sampler 259.
constexpr int32_t kPixelSamplers = 16;
constexpr int32_t kVertexSamplerBase = 257;
constexpr int32_t kVertexSamplers = 4;

// Appends one record for the handle, then, for an array, one record per element by recursion, with
// "[j]" added to the element's own description name; an array of arrays therefore nests. A
// non-array (elements == 1) stops after its first record, and zero elements add no element
// records.
void AddConstant(std::vector<krShaderConstant>& out, const gfx::ShaderConstantTable& table,
                 gfx::ShaderConstantTable::Handle handle, const krString& suffix)
{
    // Every handle has exactly one description.
    const gfx::ShaderConstant* desc = table.GetConstantDesc(handle);
    // The list stops growing at 1024 × 1024 records, and each array is walked for at most 1024
    // elements.
    if (desc == nullptr || out.size() >= kMaxConstantDescs * kMaxConstantDescs) return;
    const krString name = krString::Format(u"%ls%ls", krString::FromUtf8(desc->name.c_str()), suffix);
    out.push_back(
        {krShaderParams::IdOf(name), desc->registerIndex, desc->registerCount, uint32_t(desc->type)});
    if (desc->elements == 1) return;
    for (uint32_t j = 0; j < desc->elements && j < kMaxConstantDescs; ++j)
        AddConstant(out, table, table.GetConstantElement(handle, j), krString::Format(u"[%d]", int32_t(j)));
}

// Resolves every constant through the cache, growing it to the table's length:
// use(constant, entry) for each one found, missing(constant) once when a
// lookup fails, wasMissing(constant) for words that were missing before.
template <class Use, class Missing, class WasMissing>
void ResolveConstants(const std::vector<krShaderConstant>& constants, const krShaderParams& block,
                      krBindingCache& cache, Use use, Missing missing, WasMissing wasMissing)
{
    // The cache never shrinks: words beyond this list's length are kept, and only the added words
    // start unresolved.
    if (cache.size() < constants.size()) cache.resize(constants.size(), kBindingUnresolved);
    for (size_t i = 0; i < constants.size(); ++i)
    {
        const krShaderConstant& constant = constants[i];
        uintptr_t& word = cache[i];
        // A word found missing once stays missing. No new lookup is made, so a parameter added to
        // the block later is not seen through this cache.
        if (word == kBindingMissing)
        {
            wasMissing(constant);
            continue;
        }
        if (word == kBindingUnresolved)
        {
            krShaderParamEntry* entry = nullptr;
            // A lookup that succeeds but yields a null entry counts as missing too.
            if (!block.FindById(constant.Id, &entry) || entry == nullptr)
            {
                word = kBindingMissing;
                missing(constant);
                continue;
            }
            // Later calls reuse this pointer without looking the id up again.
            word = reinterpret_cast<uintptr_t>(entry);
        }
        use(constant, reinterpret_cast<krShaderParamEntry*>(word));
    }
}

void NoneMissingBefore(const krShaderConstant&) {}

// False, with one line per program, for a register the device has no sampler for.
bool SamplerExists(uint32_t reg, int32_t count, bool& reported, const char* kind)
{
    // Example: vertex register 4 against a count of 4 is refused, while register 3 passes. The
    // reported flag belongs to the program, so the console line appears at most once per program.
    if (reg < uint32_t(count)) return true;
    if (!reported)
        krConsoleHub::Printf("D3D9Video: %S sampler %d lies beyond the %d the device has", kind, int32_t(reg),
                             count);
    reported = true;
    return false;
}

} // namespace

std::vector<krShaderConstant> BuildShaderConstants(const gfx::ShaderConstantTable& table)
{
    std::vector<krShaderConstant> constants;
    for (uint32_t i = 0; i < table.GetConstantCount(); ++i)
        AddConstant(constants, table, table.GetConstant(nullptr, i), krString());
    return constants;
}

krHLSLVertexProgram::krHLSLVertexProgram(krShaderDevice* device, const krString& name,
                                         gfx::Ref<gfx::VertexShader> shader,
                                         const gfx::ShaderConstantTable& table)
    : Device(device), Shader(std::move(shader)), Constants(BuildShaderConstants(table))
{
    Name = name;
}

void krHLSLVertexProgram::Apply(krShaderParams* block, krBindingCache& cache)
{
    krShaderDevice& video = *Device;
    // Without an underlying device nothing is bound and the cache is not touched.
    if (video.GetDevice() == nullptr) return;
    video.BindVertexShader(Shader.Get());
    // Software vertex processing is switched on whenever the device lacks hardware vertex shaders.
    video.UseSoftwareVertexProcessing(!video.HasHardwareVertexShaders());
    if (block)
        ResolveConstants(
            Constants, *block, cache,
            [&](const krShaderConstant& constant, krShaderParamEntry* entry)
            {
                if (constant.IsSampler())
                {
                    if (SamplerExists(constant.RegisterIndex, kVertexSamplers, samplerReported_, "Vertex"))
                        video.SetTexture(kVertexSamplerBase + int32_t(constant.RegisterIndex),
                                         entry->GetTexture());
                    return;
                }
                // The pair is start register and register count, taken straight from the table
                // record.
                const int32_t registers[2] = {int32_t(constant.RegisterIndex),
                                              int32_t(constant.RegisterCount)};
                video.SetVertexConstants(registers, entry);
            },
            [](const krShaderConstant& constant)
            {
                krConsoleHub::PrintfLevel2("VertexShader Constant %ls (%d) not found",
                                           krShaderParams::GetParamName(constant.Id), int32_t(constant.Id));
            },
            NoneMissingBefore);
    // Undoes what a fixed-function program may have set.
    video.SetRenderState(gfx::RenderState::FogEnable, 0);
    // These steps run whether or not a block was given. Each of the first eight stages gets the
    // coordinate set with its own number.
    for (int32_t stage = 0; stage < 8; ++stage)
        video.SetTextureStageState(stage, gfx::TextureStageState::TexCoordIndex, uint32_t(stage));
}

void krHLSLVertexProgram::Dump(krShaderParams*, krBindingCache&)
{
    krConsoleHub::Printf("VShader = %ls", Name);
}

krHLSLPixelProgram::krHLSLPixelProgram(krShaderDevice* device, const krString& name,
                                       gfx::Ref<gfx::PixelShader> shader,
                                       const gfx::ShaderConstantTable& table)
    : Device(device), Shader(std::move(shader)), Constants(BuildShaderConstants(table))
{
    Name = name;
}

namespace
{
// Level 0 goes through Printf; any other level, such as the 2 used by Apply and Preload, goes
// through PrintfLevel2.
void ReportPixelConstant(const krShaderConstant& constant, int32_t level)
{
    const krString name = krShaderParams::GetParamName(constant.Id);
    if (level == 0)
        krConsoleHub::Printf("PixelShader Constant %ls not found", name);
    else
        krConsoleHub::PrintfLevel2("PixelShader Constant %ls not found", name);
}
} // namespace

void krHLSLPixelProgram::Apply(krShaderParams* block, krBindingCache& cache)
{
    krShaderDevice& video = *Device;
    if (video.GetDevice() == nullptr) return;
    video.BindPixelShader(Shader.Get());
    // With no block the shader stays bound with whatever constants and textures were set last.
    if (block == nullptr) return;
    ResolveConstants(
        Constants, *block, cache,
        [&](const krShaderConstant& constant, krShaderParamEntry* entry)
        {
            if (constant.IsSampler())
            {
                if (SamplerExists(constant.RegisterIndex, kPixelSamplers, samplerReported_, "Pixel"))
                    video.SetTexture(int32_t(constant.RegisterIndex), entry->GetTexture());
                return;
            }
            const int32_t registers[2] = {int32_t(constant.RegisterIndex), int32_t(constant.RegisterCount)};
            video.SetPixelConstants(registers, entry);
        },
        [](const krShaderConstant& constant) { ReportPixelConstant(constant, 2); },
        // A missing texture unbinds its sampler from the call after the one
        // that found it missing.
        [&](const krShaderConstant& constant)
        {
            // The missing path never goes through SamplerExists, so the register range is checked
            // here.
            if (constant.IsSampler() && constant.RegisterIndex < uint32_t(kPixelSamplers))
                video.SetTexture(int32_t(constant.RegisterIndex), nullptr);
        });
}

// Shares the cache with Apply: a constant found missing here is marked so, and the next Apply
// unbinds its sampler.
void krHLSLPixelProgram::Preload(krShaderParams* block, krBindingCache& cache)
{
    if (block == nullptr) return;
    ResolveConstants(
        Constants, *block, cache,
        [](const krShaderConstant& constant, krShaderParamEntry* entry)
        {
            D3D9SamplerBinding binding;
            const D3D9DeviceObject* object =
                constant.IsSampler() && entry->GetTexture() ? DeviceObjectOf(entry->GetTexture()) : nullptr;
            // Only a sampler whose texture has a device object, a sampler binding and a bound
            // texture gets preloaded; plain constants are skipped.
            if (object && object->GetSamplerBinding(binding) && binding.texture) binding.texture->PreLoad();
        },
        [](const krShaderConstant& constant) { ReportPixelConstant(constant, 2); }, NoneMissingBefore);
}

void krHLSLPixelProgram::Dump(krShaderParams* block, krBindingCache& cache)
{
    krConsoleHub::Printf("PShader = %ls", Name);
    if (block == nullptr) return;
    ResolveConstants(
        Constants, *block, cache,
        [](const krShaderConstant& constant, krShaderParamEntry* entry)
        {
            // Only samplers with a texture are printed. A missing constant is reported at level 0,
            // so a dump always shows it.
            krTexture* texture = constant.IsSampler() ? entry->GetTexture() : nullptr;
            if (texture == nullptr) return;
            krConsoleHub::Printf("Using %ls", texture->GetName());
        },
        [](const krShaderConstant& constant) { ReportPixelConstant(constant, 0); }, NoneMissingBefore);
}
