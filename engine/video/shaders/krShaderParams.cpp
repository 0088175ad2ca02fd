/*
 * Keeps a block's entries keyed by id and resolves reads and writes through the parent chain.
 * Adding never replaces an entry the block already has. Reads take the first block up the chain
 * with the id, while writes take this block's entry or the first non-local one further up. Every
 * Set, Push and Pop goes through that write lookup and then through the entry, whose kind decides
 * what it takes.
 */
#include "engine/video/shaders/krShaderParams.h"

uint32_t krShaderParams::IdOf(const krString& name)
{
    return name.IsEmpty() ? kNoShaderParam : name.HashBytes();
}

krString krShaderParams::GetParamName(uint32_t)
{
    return krString();
}

uint32_t krShaderParams::AddParam(const krString& name, int32_t type, bool local, bool ownsValue)
{
    // The hash is used directly, without IdOf, so no name turns into kNoShaderParam here.
    return AddEntry(name.HashBytes(), type, name, local, ownsValue);
}

uint32_t krShaderParams::AddParamById(uint32_t id, int32_t type, bool local, bool ownsValue)
{
    return AddEntry(id, type, krString(u"None"), local, ownsValue);
}

uint32_t krShaderParams::AddEntry(uint32_t id, int32_t type, const krString& name, bool local, bool ownsValue)
{
    // The id is stored as a signed key. An existing entry keeps its type, name, locality and
    // ownership even when other ones are asked for.
    auto& entry = entries_[int32_t(id)];
    if (!entry) entry = std::make_unique<krShaderParamEntry>(id, type, name, this, local, ownsValue);
    return id;
}

void krShaderParams::CopyParams(const krShaderParams& source)
{
    // Only the source's own entries are copied, not those of its parents, and ids already held are
    // skipped.
    for (const auto& [key, entry] : source.entries_)
    {
        auto& own = entries_[key];
        if (!own) own = entry->CopyFor(this);
    }
}

krShaderParamEntry* krShaderParams::FindOwn(uint32_t id) const
{
    const auto found = entries_.find(int32_t(id));
    return found != entries_.end() ? found->second.get() : nullptr;
}

bool krShaderParams::FindById(uint32_t id, krShaderParamEntry** out) const
{
    if (id == kNoShaderParam)
    {
        *out = nullptr;
        return false;
    }
    // Local entries are found too, since locality limits only writing.
    for (const krShaderParams* block = this; block != nullptr; block = block->parent_)
        if (krShaderParamEntry* entry = block->FindOwn(id))
        {
            *out = entry;
            return true;
        }
    return false;
}

krShaderParamEntry* krShaderParams::FindForWriting(uint32_t id) const
{
    // The block's own entry is taken even when it is local.
    if (krShaderParamEntry* own = FindOwn(id)) return own;
    // A local entry does not hide one of the same id further up.
    for (const krShaderParams* block = parent_; block != nullptr; block = block->parent_)
        if (krShaderParamEntry* entry = block->FindOwn(id); entry && !entry->IsLocal()) return entry;
    return nullptr;
}

bool krShaderParams::SetData(uint32_t id, const void* data, int32_t size)
{
    krShaderParamEntry* entry = FindForWriting(id);
    // False both when no writable entry exists and when the entry refuses a value of this kind.
    return entry && entry->SetData(data, size);
}

bool krShaderParams::SetTexture(uint32_t id, krTexture* texture)
{
    krShaderParamEntry* entry = FindForWriting(id);
    return entry && entry->SetTexture(texture);
}

bool krShaderParams::SetFloat(uint32_t id, float value)
{
    krShaderParamEntry* entry = FindForWriting(id);
    return entry && entry->SetFloat(value);
}

bool krShaderParams::PushData(uint32_t id, const void* data, int32_t size)
{
    krShaderParamEntry* entry = FindForWriting(id);
    return entry && entry->PushData(data, size);
}

bool krShaderParams::PopValue(uint32_t id)
{
    krShaderParamEntry* entry = FindForWriting(id);
    return entry && entry->PopValue();
}
