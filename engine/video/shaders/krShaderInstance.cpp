/*
 * Shares compiled descriptions between shader instances through a registry keyed by the resolved
 * path plus the definition text. Each instance raises the description's RefCount, and the instance
 * that drops it to zero erases the entry and deletes the description. Bindings mirrors the
 * description's styles, techniques, passes and fragments. When a reset finds that shape changed,
 * for example after a reload, Bindings is rebuilt; otherwise every cache is marked unresolved. The
 * static functions act on every registered description.
 */
#include "engine/video/shaders/krShaderInstance.h"

#include "engine/core/config/krPropertyTable.h"
#include "engine/core/io/krResourceFactory.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/video/shaders/krShaderDevice.h"

krShaderRegistry& ShaderDescriptionRegistry()
{
    // Made on first use and shared by all instances and clones.
    static krShaderRegistry registry;
    return registry;
}

void PrintLoadedShaders()
{
    // Two lines per description, in the map's key order.
    for (const auto& [key, description] : ShaderDescriptionRegistry())
    {
        krConsoleHub::Printf("Loaded shader %ls", description->Path);
        krConsoleHub::Printf("RefCount = %d", description->RefCount);
    }
}

krShaderInstance::krShaderInstance(krShaderDevice* device, const krString& name,
                                   const krPropertyTable& defines)
    : device_(device)
{
    krString path;
    // When the file is not found the instance keeps no description, and its destructor does
    // nothing.
    if (!ShaderFactory.FindFile(path, name, true)) return;
    // The definition text is part of the key, so one file loaded with two different sets of
    // definitions gives two descriptions.
    const krString key = krString::Format(u"%ls%ls", path, defines.BuildVarText());
    krShaderRegistry& registry = ShaderDescriptionRegistry();
    auto found = registry.find(key);
    if (found == registry.end())
    {
        // The key is stored in the description so the last user can erase it from the registry.
        auto* description = new krShaderDescription(device, path, defines);
        description->Detail = ShaderDetailLevel;
        description->Key = key;
        found = registry.emplace(key, description).first;
    }
    // A new description and a shared one both gain their reference here.
    TakeDescription(found->second);
}

krShaderInstance::krShaderInstance(krShaderDescription* description)
{
    if (description) TakeDescription(description);
}

void krShaderInstance::TakeDescription(krShaderDescription* description)
{
    // CurrentStyle becomes 0 even when the description has no styles. DefaultStyleId and
    // StyleTable are set only when there is at least one style.
    ++description->RefCount;
    Description = description;
    BuildBindings();
    CurrentStyle = 0;
    if (!description->Styles.empty())
    {
        DefaultStyleId = description->Styles.front().StyleId;
        StyleTable = &description->StyleTable;
    }
}

krShaderInstance::~krShaderInstance()
{
    if (Description == nullptr) return;
    // Only an instance with a description may be on the device's list; a
    // clone may outlive the device.
    if (device_) device_->RemoveShader(this);
    // With two users, the first destructor takes RefCount from 2 to 1 and returns. The second
    // takes it to 0 and ends the description.
    if (--Description->RefCount > 0) return;
    // Erasing must come before delete, because the key is read from the description itself.
    ShaderDescriptionRegistry().erase(Description->Key);
    delete Description;
}

// Adds one krPassBindings per pass, holding the pass's Index and one empty krFragmentBindings per
// fragment.
void krShaderInstance::BuildBindings()
{
    Bindings.clear();
    if (Description == nullptr) return;
    for (const krShaderStyle& style : Description->Styles)
    {
        auto& techniques = Bindings.emplace_back();
        for (const krShaderTechnique& technique : style.Techniques)
        {
            auto& passes = techniques.emplace_back();
            for (const krShaderPass& pass : technique.Passes)
                passes.push_back({pass.Index, std::vector<krFragmentBindings>(pass.Fragments.size())});
        }
    }
}

// Compares only counts and pass indices, not cache contents. Description must not be null.
bool krShaderInstance::BindingsMatch() const
{
    const std::vector<krShaderStyle>& styles = Description->Styles;
    if (Bindings.size() != styles.size()) return false;
    for (size_t s = 0; s < styles.size(); ++s)
    {
        if (Bindings[s].size() != styles[s].Techniques.size()) return false;
        for (size_t t = 0; t < Bindings[s].size(); ++t)
        {
            const std::vector<krShaderPass>& passes = styles[s].Techniques[t].Passes;
            if (Bindings[s][t].size() != passes.size()) return false;
            for (size_t p = 0; p < passes.size(); ++p)
                if (Bindings[s][t][p].Index != passes[p].Index ||
                    Bindings[s][t][p].Fragments.size() != passes[p].Fragments.size())
                    return false;
        }
    }
    return true;
}

void krShaderInstance::ResetBindings()
{
    // After a reload the description may have another shape.
    if (Description && !BindingsMatch()) return BuildBindings();
    // The shape is unchanged, so the vectors keep their storage, and every entry goes back to
    // kBindingUnresolved.
    for (auto& techniques : Bindings)
        for (auto& passes : techniques)
            for (krPassBindings& pass : passes)
                for (krFragmentBindings& fragment : pass.Fragments)
                    for (krBindingCache* cache :
                         {&fragment.VertexConstants, &fragment.PixelConstants, &fragment.StencilRef})
                        std::fill(cache->begin(), cache->end(), kBindingUnresolved);
}

void krShaderInstance::SetParent(krShaderParams* parent)
{
    // The same parent keeps the caches; any other parent clears them before the parent changes.
    if (parent == GetParent()) return;
    ResetBindings();
    krShaderParams::SetParent(parent);
}

krShader* krShaderInstance::Clone()
{
    // The private constructor gives the clone no device, so its destructor never calls
    // RemoveShader. It still holds its own reference.
    auto* clone = new krShaderInstance(Description);
    clone->CopyParams(*this);
    return clone;
}

krString krShaderInstance::GetName() const
{
    return Description ? Description->GetPath() : krString();
}

void krShaderInstance::SetValidation(bool strict)
{
    if (Description) Description->StrictValidation = strict;
}

bool krShaderInstance::SameDescription(const krShader& other) const
{
    // Every shader the device makes is an instance.
    return Description == static_cast<const krShaderInstance&>(other).Description;
}

bool krShaderInstance::SortsBefore(const krShader& other) const
{
    // A null description counts as serial 0.
    const krShaderDescription* theirs = static_cast<const krShaderInstance&>(other).Description;
    // Instances without a description come first.
    const uint64_t mine = Description ? Description->Serial : 0;
    return mine < (theirs ? theirs->Serial : 0);
}

int32_t krShaderInstance::FindStyle(int32_t styleId) const
{
    if (Description == nullptr) return -1;
    const std::vector<krShaderStyle>& styles = Description->Styles;
    for (size_t i = 0; i < styles.size(); ++i)
        if (styles[i].StyleId == styleId) return int32_t(i);
    return -1;
}

void krShaderInstance::SetShaderDetail(int32_t level)
{
    ShaderDetailLevel = level;
    // Instances made later get the level through their constructor.
    for (const auto& [key, description] : ShaderDescriptionRegistry())
    {
        description->ResetValidation();
        description->Detail = level;
    }
}

void krShaderInstance::ReloadShaderDescriptions()
{
    // Instances' bindings are not touched here; ResetBindings rebuilds them if the shape no longer
    // matches.
    for (const auto& [key, description] : ShaderDescriptionRegistry())
        description->Reload();
}
