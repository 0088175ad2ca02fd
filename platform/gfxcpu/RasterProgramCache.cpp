/*
 * Hands out the program for a draw, resolving a new one only when no remembered entry fits.
 * Resolve first checks the draw's pipeline state against the remembered one; a mismatch replaces
 * the state and drops every entry, so entries only ever hold programs of the current state. Within
 * a state, entries are keyed by each texture stage's id, content versions and level of detail.
 * They are found through a 256-slot hint table or a linear search, and once 128 are held, new ones
 * overwrite old ones in turn. Insertions and Forget erase entries by texture, which moves the
 * rest, so both reset the hints.
 */
#include "platform/gfxcpu/RasterProgramCache.h"

#include "platform/gfxcpu/RasterState.h"
#include "platform/gfxcpu/RasterTexels.h"

#include <algorithm>

namespace gfx::raster
{
namespace
{

// Programs kept for one state: enough for a frame's glyph pages and sprites.
constexpr size_t kMaxEntries = 128;

// A null surface gives 0, so two draws without a depth target compare equal.
uint64_t IdOf(const Surface* s)
{
    return s ? s->Id() : 0;
}

// One xor-then-multiply step of an FNV-1a style hash, fed whole 64-bit words rather than bytes.
uint64_t Mix(uint64_t hash, uint64_t value)
{
    return (hash ^ value) * 0x100000001B3ull;
}

} // namespace

// True when a textured stage of the old keys names the same texture as some stage of the new keys
// but with other content versions. Id 0 marks an empty stage and never matches. Every stage is
// compared with every stage, so a texture moved to another stage still counts.
bool ProgramCache::SharesOlderTexture(const TextureKeys& old, const TextureKeys& now)
{
    for (const TextureKey& a : old)
        for (const TextureKey& b : now)
            if (a.id != 0 && a.id == b.id && a.versions != b.versions) return true;
    return false;
}

bool ProgramCache::StateMatches(const DrawCall& call, const std::vector<Counter>& counters) const
{
    const PipelineState& s = *call.state;
    // The cheap identity checks run first. The full state arrays are compared only when the
    // shading version is 0 or differs from the remembered one.
    if (!stateKnown_ || IdOf(call.target) != target_ || IdOf(call.depth) != depth_ || counters != counters_ ||
        !SameElements(*call.elements, elements_))
        return false;
    // The same version holds the same states; only an unknown one is compared.
    if (s.shadingVersion != 0 && s.shadingVersion == version_) return true;
    // Only the first kTextureStages sampler arrays of the draw are compared, the same count
    // RememberState copies.
    return s.viewport == viewport_ && s.renderStates == renderStates_ && s.stageStates == stages_ &&
           std::equal(samplers_.begin(), samplers_.end(), s.samplerStates.begin());
}

void ProgramCache::RememberState(const DrawCall& call, const std::vector<Counter>& counters)
{
    const PipelineState& s = *call.state;
    target_ = IdOf(call.target);
    depth_ = IdOf(call.depth);
    counters_ = counters;
    elements_ = *call.elements;
    viewport_ = s.viewport;
    version_ = s.shadingVersion;
    renderStates_ = s.renderStates;
    stages_ = s.stageStates;
    std::copy_n(s.samplerStates.begin(), kTextureStages, samplers_.begin());
    stateKnown_ = true;
    // A new state invalidates every program, so the entries, the replacement position and the
    // hints all start over.
    entries_.clear();
    nextVictim_ = 0;
    hints_.fill(0);
}

const std::shared_ptr<Program>& ProgramCache::Resolve(const DrawCall& call,
                                                      const std::vector<Counter>& counters)
{
    // On a match the remembered version moves forward, so the next draw with this version skips
    // the array compare.
    if (!StateMatches(call, counters))
        RememberState(call, counters);
    else
        version_ = call.state->shadingVersion; // equal states under a newer version
    TextureKeys keys{};
    uint32_t used = 0;
    uint64_t hash = 0xCBF29CE484222325ull;
    for (uint32_t i = 0; i < kTextureStages; ++i)
        if (const BaseTexture* t = call.textures[i])
        {
            keys[i] = {t->Id(), ContentVersions(*t), t->GetLOD()};
            hash = Mix(Mix(Mix(hash, keys[i].id), keys[i].versions), keys[i].lod);
            // used ends one past the last textured stage: textures at stages 0 and 2 give used 3,
            // and stages past it are left out of the compare.
            used = i + 1;
        }
    auto matches = [&](const Entry& e)
    { return e.hash == hash && e.used == used && SameKeys(e.textures, keys, used); };
    // The hint holds an entry index plus one, and 0 means none. The size check keeps a hint inside
    // the vector.
    uint16_t& hint = hints_[hash & 0xFF];
    if (hint != 0 && hint <= entries_.size())
        if (const Entry& e = entries_[hint - 1u]; matches(e)) return e.program;
    for (size_t i = 0; i < entries_.size(); ++i)
        if (const Entry& e = entries_[i]; matches(e))
        {
            // Remembers where this hash was found, so the next draw with it skips the search.
            hint = uint16_t(i + 1);
            return e.program;
        }

    std::shared_ptr<Program> program = ResolveProgram(call, counters);
    // A miss with no program returns this shared empty pointer, so the returned reference stays
    // valid without storing an entry.
    static const std::shared_ptr<Program> kNone;
    if (!program) return kNone;
    // Programs of older bytes of these textures are not met again; they would
    // keep old decoded texels alive.
    std::erase_if(entries_, [&keys](const Entry& e) { return SharesOlderTexture(e.textures, keys); });
    hints_.fill(0); // entries move
    Entry entry{hash, used, keys, std::move(program)};
    if (entries_.size() < kMaxEntries)
    {
        entries_.push_back(std::move(entry));
        return entries_.back().program;
    }
    // Once 128 entries are held, slots are overwritten in turn: the first replacement takes slot
    // 0, the next slot 1, and so on.
    Entry& victim = entries_[nextVictim_++ % kMaxEntries];
    victim = std::move(entry);
    return victim.program;
}

void ProgramCache::Forget(uint64_t textureId)
{
    // A single stage sampling the texture drops the whole entry. nextVictim_ and the hints restart
    // because the survivors have shifted.
    std::erase_if(entries_,
                  [textureId](const Entry& e)
                  {
                      return std::any_of(e.textures.begin(), e.textures.end(),
                                         [textureId](const TextureKey& k) { return k.id == textureId; });
                  });
    nextVictim_ = 0;
    hints_.fill(0);
}

} // namespace gfx::raster
