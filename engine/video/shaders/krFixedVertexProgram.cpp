/*
 * Builds a vertex program from a fixed-function file: its <Root>, <Stage>, <ClipPlane>, <Fogging>,
 * <Specular>, <Light> and <Material> elements fill the program's fields, with parameter names
 * turned into ids. Apply unbinds any vertex shader, sends the World, View and Proj transforms,
 * each stage's texture transform and coordinate index, and then the material. Values come from the
 * parameter block through a 64-slot binding cache: slots 0 to 2 hold the transforms, slot 3 + i
 * holds stage i, the material parts start at Stages.size() + 4, and the last two slots record what
 * was sent. One process-wide FixedFunctionState remembers what was last sent to the device, so a
 * value already there is not sent again, whichever program sent it. ResetFixedFunctionState
 * forgets it.
 */
#include "engine/video/shaders/krFixedVertexProgram.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/video/shaders/krFixedFunctionFile.h"
#include "engine/video/shaders/krShaderDevice.h"
#include "engine/video/shaders/krShaderParams.h"
#include "platform/gfx/Device.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace
{
// The hash of a SentValue that has sent nothing yet.
constexpr uint32_t kNoHash = 0xFFFFFFFF;
// Apply gives every cache all these slots: 3 transforms, up to 8 stage transforms, 5 material
// parts and the two record slots all fit below slot 62.
constexpr size_t kCacheSlots = 64;
// The last two slots remember the transforms sent: the state's transform
// changes after it, and the summed change counts of the transform entries.
constexpr size_t kSentTransformsSlot = kCacheSlots - 2;
constexpr size_t kTransformEntriesSlot = kCacheSlots - 1;
// Three rows of four floats take 48 bytes and four rows take 64; an entry shorter than 48 counts
// as having no value.
constexpr int32_t kMatrix34Bytes = 48;
constexpr int32_t kMatrix44Bytes = 64;

// What was last sent for one transform or material part.
struct SentValue
{
    const krShaderParamEntry* entry = nullptr;
    uint32_t hash = kNoHash;

    // Remembers the value and answers true when it differs from the last.
    bool Changed(const krShaderParamEntry* newEntry, uint32_t newHash)
    {
        // Both must match: the same hash from another entry, or a new value in the same entry,
        // counts as a change.
        if (entry == newEntry && hash == newHash) return false;
        entry = newEntry;
        hash = newHash;
        return true;
    }
};

// Shared by every fixed vertex program in the process, and created on first use.
struct FixedFunctionState
{
    std::array<SentValue, 3> transforms; // World, View, Proj
    std::array<SentValue, kMaxFixedFunctionStages> textureTransforms;
    // The full material last sent; parts that were not found keep their earlier values in it.
    gfx::Material material;
    std::array<SentValue, 5> materialParts;
    // Forces the next ApplyMaterial to send the material even when no part changed, as it must on
    // start-up and after a reset.
    bool materialChanged = true;
    // Moves on whenever a transform is sent and when the state is forgotten;
    // never 0, which a new cache holds.
    uint64_t transformChanges = 1;
};

FixedFunctionState& State()
{
    static FixedFunctionState state;
    return state;
}

// The identity in the layout FromMatrix34 reads: three rows of four, with the translation in the
// fourth column.
constexpr float kIdentity34[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};

// The hash the parameter entries keep, over the identity's bytes.
uint32_t IdentityHash()
{
    static const uint32_t hash = []
    {
        uint32_t h = 0;
        const auto* bytes = reinterpret_cast<const uint8_t*>(kIdentity34);
        for (size_t i = 0; i < sizeof kIdentity34; ++i)
            h = krString::HashStep(h, bytes[i]);
        return h ^ uint32_t(sizeof kIdentity34);
    }();
    return hash;
}

// Rows of three by four with the translation in the fourth column become the
// device's row-vector matrix: the transpose, with (0, 0, 0, 1) as last column.
gfx::Matrix4 FromMatrix34(const float* m)
{
    gfx::Matrix4 out;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 3; ++column)
            out.m[row * 4 + column] = m[column * 4 + row];
    // The loop leaves the fourth column unset, so it is filled here.
    out.m[3] = out.m[7] = out.m[11] = 0.0f;
    out.m[15] = 1.0f;
    return out;
}

// A value of four rows (a camera's perspective projection) keeps its last
// row: cut to three, every point would get w = 1 and no perspective.
gfx::Matrix4 FromMatrixEntry(const krShaderParamEntry& entry, const float* m)
{
    // Entries of 48 to 63 bytes are read as three rows.
    if (entry.GetSize() < kMatrix44Bytes) return FromMatrix34(m);
    gfx::Matrix4 out;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            out.m[row * 4 + column] = m[column * 4 + row];
    return out;
}

// The entry of the cache slot, looked up once; null when the block has none.
krShaderParamEntry* LookupParamEntry(krShaderParams* block, uintptr_t& slot, uint32_t id)
{
    // A null block gives null without touching the slot, so a later call that has a block still
    // looks the entry up.
    if (block == nullptr) return nullptr;
    if (slot == kBindingUnresolved)
    {
        krShaderParamEntry* entry = nullptr;
        slot = block->FindById(id, &entry) && entry ? reinterpret_cast<uintptr_t>(entry) : kBindingMissing;
    }
    return slot == kBindingMissing ? nullptr : reinterpret_cast<krShaderParamEntry*>(slot);
}

// The change counts of the entries the first slots found, summed: as every
// count only grows, the same sum means none of them changed.
uint64_t EntryChanges(const krBindingCache& cache, size_t slots)
{
    uint64_t sum = 0;
    // Unresolved and missing slots add nothing to the sum.
    for (size_t i = 0; i < slots; ++i)
        if (cache[i] != kBindingUnresolved && cache[i] != kBindingMissing)
            sum += reinterpret_cast<const krShaderParamEntry*>(cache[i])->GetChangeCount();
    return sum;
}

// The entry's bytes when it holds at least that many.
const void* ValueOf(krShaderParamEntry* entry, int32_t bytes)
{
    // An entry without a value, or shorter than asked, counts as absent: material colours need 16
    // bytes and shininess needs 4.
    if (entry == nullptr || !entry->HasValue() || entry->GetSize() < bytes) return nullptr;
    return entry->GetData();
}

uint32_t ParamId(const krString& value)
{
    return krShaderParams::IdOf(value);
}

uint32_t LightType(const krString& value)
{
    if (value.EqualsW(u"Directional")) return 3;
    if (value.EqualsW(u"Positional")) return 1;
    if (value.EqualsW(u"Spot")) return 2;
    // Any other type name gives this value.
    return 0x7FFFFFFF;
}

// A leading decimal number, when the text starts with one that is a
// coordinate set the device has.
bool ReadCoordinateSet(const krString& value, uint32_t& set)
{
    uint64_t number = 0;
    int32_t digits = 0;
    for (char16_t c : value.View())
    {
        if (c < u'0' || c > u'9') break;
        // The number saturates at 2^20, so a long run of digits cannot overflow; whatever follows
        // the digits is left to GenerationFlag.
        number = std::min<uint64_t>(number * 10 + uint64_t(c - u'0'), 1u << 20);
        ++digits;
    }
    // "1.SphereMap" gives set 1, while "9", "12" or a value with no leading digit fail and leave
    // set untouched.
    if (digits == 0 || number >= kMaxFixedFunctionStages) return false;
    set = uint32_t(number);
    return true;
}

uint32_t GenerationFlag(const krString& value)
{
    // The suffixes are checked in this order and the first one found wins; the flag is added to
    // the set, so "2.CamSpaceNormal" gives 2 + 0x10000.
    if (value.Find(krString(u".CamSpaceNormal")) < value.Length()) return 0x10000;
    if (value.Find(krString(u".CamSpacePosition")) < value.Length()) return 0x20000;
    if (value.Find(krString(u".CamSpaceReflection")) < value.Length()) return 0x30000;
    if (value.Find(krString(u".SphereMap")) < value.Length()) return 0x40000;
    return 0;
}
} // namespace

void ResetFixedFunctionState()
{
    // The counter is carried over and advanced, so no cache's recorded count matches any more and
    // every program rechecks its transforms; the rest returns to defaults, including
    // materialChanged true.
    const uint64_t transformChanges = State().transformChanges;
    State() = FixedFunctionState();
    State().transformChanges = transformChanges + 1;
}

krFixedVertexProgram::krFixedVertexProgram(krShaderDevice* device, const krString& path)
    : Device(device), path_(path)
{
    Name = path;
    // Elements reach OnElement in file order.
    ReadFixedFunctionFile(path, [this](const krString& element, const char** attributes)
                          { OnElement(element, attributes); });
}

void krFixedVertexProgram::OnElement(const krString& element, const char** attributes)
{
    // Unknown elements are ignored.
    if (element.EqualsW(u"Root"))
        ForEachAttribute(attributes,
                         [&](const krString& name, const krString& value)
                         {
                             // Any nonzero integer turns lighting on.
                             if (name.EqualsW(u"Lighting")) Lighting = value.ToInt() != 0;
                         });
    else if (element.EqualsW(u"Stage"))
        ReadStage(attributes);
    else if (element.EqualsW(u"ClipPlane"))
    {
        // Each <ClipPlane> adds a plane, which stays 0 without a Data attribute.
        ClipPlanes.push_back(0);
        ForEachAttribute(attributes,
                         [&](const krString& name, const krString& value)
                         {
                             if (name.EqualsW(u"Data")) ClipPlanes.back() = ParamId(value);
                         });
    }
    else if (element.EqualsW(u"Fogging"))
        Fogging = true;
    else if (element.EqualsW(u"Specular"))
        Specular = true;
    else if (element.EqualsW(u"Light"))
    {
        // Each <Light> adds a light; attributes it does not name keep their defaults.
        Lights.emplace_back();
        Light& light = Lights.back();
        ForEachAttribute(attributes,
                         [&](const krString& name, const krString& value)
                         {
                             if (name.EqualsW(u"Type")) light.Type = LightType(value);
                             // Type and the five parameter names are matched separately; any other
                             // name is ignored.
                             for (auto [word, field] : {std::pair{u"Ambient", &light.Ambient},
                                                        {u"Diffuse", &light.Diffuse},
                                                        {u"Specular", &light.Specular},
                                                        {u"Dir", &light.Dir},
                                                        {u"Position", &light.Position}})
                                 if (name.EqualsW(word)) *field = ParamId(value);
                         });
    }
    else if (element.EqualsW(u"Material"))
        ForEachAttribute(attributes,
                         [&](const krString& name, const krString& value)
                         {
                             // Every <Material> element writes to the same MaterialParams, so a
                             // later attribute replaces an earlier one of the same name.
                             Material& m = MaterialParams;
                             for (auto [word, field] : {std::pair{u"Emissive", &m.Emissive},
                                                        {u"Ambient", &m.Ambient},
                                                        {u"Diffuse", &m.Diffuse},
                                                        {u"Specular", &m.Specular},
                                                        {u"Shininess", &m.Shininess}})
                                 if (name.EqualsW(word)) *field = ParamId(value);
                         });
}

void krFixedVertexProgram::ReadStage(const char** attributes)
{
    // The program-wide state keeps texture transforms for this many stages.
    if (Stages.size() >= size_t(kMaxFixedFunctionStages))
    {
        // Reported once per program.
        if (!stagesReported_)
            krConsoleHub::Printf("%ls: stages beyond the first %d are ignored", path_,
                                 kMaxFixedFunctionStages);
        stagesReported_ = true;
        return;
    }
    Stage stage;
    // Without a TexCoordSource, stage i reads coordinate set i.
    stage.TexCoordIndex = uint32_t(Stages.size());
    ForEachAttribute(attributes,
                     [&](const krString& name, const krString& value)
                     {
                         if (name.EqualsW(u"TexCoordSource"))
                         {
                             uint32_t set = uint32_t(Stages.size());
                             // A bad source falls back to the stage's own index but still takes
                             // any generation flag: "x.SphereMap" on stage 2 gives 2 + 0x40000.
                             if (!ReadCoordinateSet(value, set))
                                 krConsoleHub::Printf(
                                     "%ls: texture coordinate source %ls is not one of 0 to %d", path_, value,
                                     kMaxFixedFunctionStages - 1);
                             stage.TexCoordIndex = set + GenerationFlag(value);
                         }
                         else if (name.EqualsW(u"TexTransform"))
                             stage.TexTransform = ParamId(value);
                     });
    Stages.push_back(stage);
}

void krFixedVertexProgram::Apply(krShaderParams* block, krBindingCache& cache)
{
    krShaderDevice& video = *Device;
    if (video.GetDevice() == nullptr) return;
    video.BindVertexShader(nullptr);
    // The choice is made again on every apply, from whether the device has hardware transform.
    video.UseSoftwareVertexProcessing(!video.HasHardwareTransform());
    // Every cache gets all 64 slots at once, so the record slots exist whatever the stage count.
    if (cache.size() < kCacheSlots) cache.resize(kCacheSlots, kBindingUnresolved);

    // Drawing with one program after another, its states are all still set.
    const bool statesHeld = video.StateMark() == statesMark_;
    // Nothing sent since this cache's last apply, and its entries the same:
    // every transform would be found unchanged.
    const bool transformsHeld = block && cache[kSentTransformsSlot] == State().transformChanges &&
                                cache[kTransformEntriesSlot] == EntryChanges(cache, 3 + Stages.size());
    // The two flags are independent: with the transforms held but not the states, only the
    // coordinate indexes are sent; with the states held but not the transforms, only changed
    // transforms are sent. A null block never counts as held. After any program sends a transform
    // the shared count moves on, so this cache rechecks.
    if (!transformsHeld || !statesHeld) ApplyTransforms(block, cache, transformsHeld, statesHeld);
    // Most programs name no material part the block has: then there is nothing to send.
    const uintptr_t* materialSlots = &cache[Stages.size() + 4];
    // An unresolved slot is not missing, so a new cache, or any apply with a null block, always
    // goes through ApplyMaterial; only five slots known missing skip it.
    if (State().materialChanged || !std::all_of(materialSlots, materialSlots + 5,
                                                [](uintptr_t slot) { return slot == kBindingMissing; }))
        ApplyMaterial(block, cache);
    // Lighting is set to 0 only when the states are not held.
    if (!statesHeld) video.SetRenderState(gfx::RenderState::Lighting, 0);
    statesMark_ = video.StateMark();
}

void krFixedVertexProgram::ApplyTransforms(krShaderParams* block, krBindingCache& cache, bool transformsHeld,
                                           bool statesHeld)
{
    // The ids are looked up once per process.
    static const uint32_t ids[3] = {krShaderParams::IdOf(krString(u"World")),
                                    krShaderParams::IdOf(krString(u"View")),
                                    krShaderParams::IdOf(krString(u"Proj"))};
    constexpr gfx::TransformType types[3] = {gfx::TransformType::World, gfx::TransformType::View,
                                             gfx::TransformType::Projection};
    // Apply has already checked that the device is not null.
    gfx::Device& device = *Device->GetDevice();
    FixedFunctionState& state = State();
    for (size_t i = 0; i < 3 && !transformsHeld; ++i)
    {
        // Slot i holds transform i's entry.
        krShaderParamEntry* entry = LookupParamEntry(block, cache[i], ids[i]);
        if (const void* value = ValueOf(entry, kMatrix34Bytes))
        {
            // An entry's value is sent only when its entry or its hash differs from the last one
            // sent.
            if (state.transforms[i].Changed(entry, entry->GetHash()))
            {
                // Each send advances the shared count, which makes the record of every other cache
                // stale.
                ++state.transformChanges;
                device.SetTransform(types[i], FromMatrixEntry(*entry, static_cast<const float*>(value)));
            }
        }
        else if (state.transforms[i].Changed(nullptr, IdentityHash()))
        {
            // With no value, the identity is sent once, and again only after some other value has
            // replaced it.
            ++state.transformChanges;
            device.SetTransform(types[i], FromMatrix34(kIdentity34));
        }
    }
    for (size_t i = 0; i < Stages.size(); ++i)
    {
        const Stage& stage = Stages[i];
        // A stage with no texture transform, or whose entry lacks a value, leaves the device's
        // texture transform as it was; no identity is sent for it.
        if (stage.TexTransform != kNoShaderParam && !transformsHeld)
        {
            krShaderParamEntry* entry = LookupParamEntry(block, cache[3 + i], stage.TexTransform);
            if (const void* value = ValueOf(entry, kMatrix34Bytes))
                if (state.textureTransforms[i].Changed(entry, entry->GetHash()))
                {
                    ++state.transformChanges;
                    // Stage i's matrix goes to the i-th texture transform after Texture0.
                    device.SetTransform(gfx::TransformType(uint32_t(gfx::TransformType::Texture0) + i),
                                        FromMatrix34(static_cast<const float*>(value)));
                }
        }
        // The coordinate index is a stage state, so it is sent only when the states are not held,
        // even if the transforms are held.
        if (!statesHeld)
            Device->SetTextureStageState(int32_t(i), gfx::TextureStageState::TexCoordIndex,
                                         stage.TexCoordIndex);
    }
    // Recorded after this apply's own sends, so an immediate repeat with unchanged entries finds
    // transformsHeld true.
    cache[kSentTransformsSlot] = uintptr_t(state.transformChanges);
    cache[kTransformEntriesSlot] = uintptr_t(EntryChanges(cache, 3 + Stages.size()));
}

void krFixedVertexProgram::ApplyMaterial(krShaderParams* block, krBindingCache& cache)
{
    FixedFunctionState& state = State();
    gfx::Material& material = state.material;
    const std::pair<uint32_t, void*> parts[5] = {{MaterialParams.Emissive, &material.emissive},
                                                 {MaterialParams.Ambient, &material.ambient},
                                                 {MaterialParams.Diffuse, &material.diffuse},
                                                 {MaterialParams.Specular, &material.specular},
                                                 {MaterialParams.Shininess, &material.power}};
    bool copied = false;
    for (size_t i = 0; i < 5; ++i)
    {
        // Colours take 16 bytes and shininess, part 4, takes 4.
        const int32_t bytes = i == 4 ? 4 : 16;
        // Part i sits at slot Stages.size() + 4 + i: with two stages, slots 6 to 10.
        krShaderParamEntry* entry = LookupParamEntry(block, cache[Stages.size() + 4 + i], parts[i].first);
        const void* value = ValueOf(entry, bytes);
        // A part with no value, or unchanged since it was last sent, is not copied.
        if (value == nullptr || !state.materialParts[i].Changed(entry, entry->GetHash())) continue;
        std::memcpy(parts[i].second, value, size_t(bytes));
        copied = true;
    }
    // The material is sent only when a part changed or a reset asked for it.
    if (!copied && !state.materialChanged) return;
    Device->GetDevice()->SetMaterial(material);
    state.materialChanged = false;
}
