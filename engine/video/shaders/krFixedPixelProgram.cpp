/*
 * Builds a pixel program from a fixed-function file's <Stage> elements, keeping at most
 * kMaxFixedFunctionStages of them; each known attribute is parsed into its Stage field through the
 * kStageFields table. Apply unbinds any pixel shader, sends each stage's texture-stage states in
 * kStageStates order and switches off the stages beyond them. The states are skipped when the
 * device's state mark shows nothing has changed since this program's last apply. Textures come
 * from a caller-owned binding cache, one slot per stage, each holding kBindingUnresolved,
 * kBindingMissing or the address of the found parameter entry. Preload resolves the same slots and
 * preloads their textures.
 */
#include "engine/video/shaders/krFixedPixelProgram.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/video/krTexture.h"
#include "engine/video/shaders/krFixedFunctionFile.h"
#include "engine/video/shaders/krRenderStateNames.h"
#include "engine/video/shaders/krShaderDevice.h"
#include "engine/video/shaders/krShaderParams.h"

#include <algorithm>

namespace
{
using Stage = krFixedPixelProgram::Stage;
using gfx::TextureStageState;

void ReportMissing(uint32_t id)
{
    krConsoleHub::PrintfLevel2("PixelShader Constant %ls not found", krShaderParams::GetParamName(id));
}

// The attributes of a stage, in the order they are read.
struct StageField
{
    const char16_t* name;
    // A pointer to member, so that one table fills any field of any Stage.
    uint32_t Stage::*field;
    int32_t (*parse)(const krString&);
};

// Returned as int32_t to fit the table's parse signature; ReadStage casts it back to uint32_t.
int32_t ParseParamId(const krString& value)
{
    return int32_t(krShaderParams::IdOf(value));
}

// Only these names are read; any other attribute of a <Stage> is ignored.
constexpr StageField kStageFields[] = {
    {u"Texture", &Stage::Texture, ParseParamId},        {u"ColorOp", &Stage::ColorOp, ParseTextureOp},
    {u"AlphaOp", &Stage::AlphaOp, ParseTextureOp},      {u"ResultArg", &Stage::ResultArg, ParseTextureArg},
    {u"AlphaArg0", &Stage::AlphaArg0, ParseTextureArg}, {u"AlphaArg1", &Stage::AlphaArg1, ParseTextureArg},
    {u"AlphaArg2", &Stage::AlphaArg2, ParseTextureArg}, {u"ColorArg0", &Stage::ColorArg0, ParseTextureArg},
    {u"ColorArg1", &Stage::ColorArg1, ParseTextureArg}, {u"ColorArg2", &Stage::ColorArg2, ParseTextureArg},
};

// The stage states a stage sets, in the order they are sent.
constexpr std::pair<TextureStageState, uint32_t Stage::*> kStageStates[] = {
    {TextureStageState::ColorOp, &Stage::ColorOp},     {TextureStageState::ColorArg0, &Stage::ColorArg0},
    {TextureStageState::ColorArg1, &Stage::ColorArg1}, {TextureStageState::ColorArg2, &Stage::ColorArg2},
    {TextureStageState::AlphaOp, &Stage::AlphaOp},     {TextureStageState::AlphaArg0, &Stage::AlphaArg0},
    {TextureStageState::AlphaArg1, &Stage::AlphaArg1}, {TextureStageState::AlphaArg2, &Stage::AlphaArg2},
    {TextureStageState::ResultArg, &Stage::ResultArg},
};

// Sent as both ColorOp and AlphaOp to switch a stage off.
constexpr uint32_t kDisable = 1;

// The slot's entry for the texture parameter, reported when the block has none.
uintptr_t ResolveTexture(uint32_t id, krShaderParams& block)
{
    krShaderParamEntry* entry = nullptr;
    // A found entry is stored by its address. A failed lookup, or one that yields null, gives
    // kBindingMissing, and BindTexture never looks that slot up again, so the report appears once
    // per cache slot.
    if (block.FindById(id, &entry) && entry) return reinterpret_cast<uintptr_t>(entry);
    ReportMissing(id);
    return kBindingMissing;
}
} // namespace

krFixedPixelProgram::krFixedPixelProgram(krShaderDevice* device, const krString& path) : Device(device)
{
    Name = path;
    // Keeps the overflow line to one per file, however many stages are over the limit.
    bool reported = false;
    ReadFixedFunctionFile(path,
                          [&](const krString& element, const char** attributes)
                          {
                              // Elements other than <Stage> are ignored by the pixel program.
                              if (!element.EqualsW(u"Stage")) return;
                              // No device blends more; the stage caches hold no more.
                              if (Stages.size() >= size_t(kMaxFixedFunctionStages))
                              {
                                  // With 8 stages already read, the ninth and any later ones are
                                  // dropped.
                                  if (!reported)
                                      krConsoleHub::Printf("%ls: stages beyond the first %d are ignored",
                                                           path, kMaxFixedFunctionStages);
                                  reported = true;
                                  return;
                              }
                              ReadStage(attributes);
                          });
}

void krFixedPixelProgram::ReadStage(const char** attributes)
{
    // The stage is appended before its attributes are read, so any attribute that is not given
    // keeps the Stage default.
    Stage& stage = Stages.emplace_back();
    ForEachAttribute(attributes,
                     [&](const krString& name, const krString& value)
                     {
                         for (const StageField& field : kStageFields)
                             if (name.EqualsW(field.name))
                             {
                                 // The first entry whose name matches sets its field; a name that
                                 // matches none leaves the stage as it was.
                                 stage.*field.field = uint32_t(field.parse(value));
                                 return;
                             }
                     });
}

bool krFixedPixelProgram::CanRun() const
{
    const gfx::Caps& caps = Device->GetCaps();
    // The device's blend stages are capped at the cache limit.
    const uint32_t blendStages = std::min<uint32_t>(caps.maxTextureBlendStages, kMaxFixedFunctionStages);
    // The program runs only with fewer stages than that: 3 stages need at least 4 blend stages.
    if (Stages.size() >= blendStages) return false;
    // Walking back from the last stage, the first stage with a texture must have an index below
    // the simultaneous-texture count; textures on stages 0 and 2 need at least 3. A program that
    // binds no texture needs none.
    for (size_t i = Stages.size(); i-- > 0;)
        if (Stages[i].Texture != kNoShaderParam) return i < caps.maxSimultaneousTextures;
    return true;
}

void krFixedPixelProgram::BindTexture(int32_t index, krShaderParams* block, uintptr_t& slot)
{
    const uint32_t id = Stages[size_t(index)].Texture;
    // A stage with no texture parameter is given a null texture.
    if (id == kNoShaderParam) return Device->SetTexture(index, nullptr);
    // The slot is resolved only on first use and only with a block; without a block it stays
    // unresolved and nothing is bound.
    if (slot == kBindingUnresolved && block) slot = ResolveTexture(id, *block);
    // A texture that was not found leaves the stage with what it had.
    if (slot != kBindingUnresolved && slot != kBindingMissing)
        Device->SetTexture(index, reinterpret_cast<krShaderParamEntry*>(slot)->GetTexture());
}

void krFixedPixelProgram::Apply(krShaderParams* block, krBindingCache& cache)
{
    krShaderDevice& video = *Device;
    // Without an underlying device nothing is sent and the state mark is not taken.
    if (video.GetDevice() == nullptr) return;
    // The pixel shader is unbound on every apply, even when the states are held.
    video.BindPixelShader(nullptr);
    // Drawing with one program after another, its stage states are all still set.
    const bool statesHeld = video.StateMark() == statesMark_;
    if (!statesHeld) video.SetRenderState(gfx::RenderState::TextureFactor, 0xFFFFFFFF);
    // The cache grows to one slot per stage, with new slots unresolved; a larger cache is left as
    // it is.
    if (cache.size() < Stages.size()) cache.resize(Stages.size(), kBindingUnresolved);
    for (size_t i = 0; i < Stages.size(); ++i)
    {
        if (!statesHeld)
            for (const auto& [state, field] : kStageStates)
                video.SetTextureStageState(int32_t(i), state, Stages[i].*field);
        // Textures are bound even when the states are held, since the texture an entry holds can
        // change between applies.
        BindTexture(int32_t(i), block, cache[i]);
    }
    // Stages from this program's count up to kMaxFixedFunctionStages are switched off, so stages
    // left on by a program with more stages do not blend.
    if (!statesHeld)
        for (size_t i = Stages.size(); i < size_t(kMaxFixedFunctionStages); ++i)
        {
            video.SetTextureStageState(int32_t(i), TextureStageState::ColorOp, kDisable);
            video.SetTextureStageState(int32_t(i), TextureStageState::AlphaOp, kDisable);
        }
    // The mark is taken after this apply's own sends; an equal mark at the next apply means the
    // states are still as they were left here.
    statesMark_ = video.StateMark();
}

void krFixedPixelProgram::Preload(krShaderParams* block, krBindingCache& cache)
{
    if (cache.size() < Stages.size()) cache.resize(Stages.size(), kBindingUnresolved);
    for (size_t i = 0; i < Stages.size(); ++i)
    {
        uintptr_t& slot = cache[i];
        // Stages with no texture are skipped.
        if (Stages[i].Texture == kNoShaderParam) continue;
        if (slot == kBindingUnresolved && block)
        {
            krShaderParamEntry* entry = nullptr;
            // This lookup reports a missing entry but, unlike BindTexture, leaves the slot
            // unresolved, so each later Preload looks it up and reports again.
            if (block->FindById(Stages[i].Texture, &entry) && entry)
                slot = reinterpret_cast<uintptr_t>(entry);
            else
                ReportMissing(Stages[i].Texture);
        }
        if (slot == kBindingUnresolved || slot == kBindingMissing) continue;
        // An entry holding no texture preloads nothing.
        if (krTexture* texture = reinterpret_cast<krShaderParamEntry*>(slot)->GetTexture())
            texture->Preload();
    }
}
