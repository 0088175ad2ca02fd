#pragma once
// The program-wide cache of effect definitions: effects parsed once from their
// files, by the hash of their path (any letter case), which later spawns of
// that path copy instead of parsing. The cache owns none of them: the level's
// global effect does, and empties the cache when it goes. The preload request
// is set by a PreloadFX element and cleared by the next preloading.
#include <cstdint>
#include <map>

class krEffectSystem;
class krScene;
class krString;

struct krEffectCache
{
    // Drops the entries; the definitions stay where they are.
    void Clear() { entries.clear(); }
    // False (nothing changes) when the hash has an entry already.
    bool Insert(uint32_t hash, krEffectSystem* effect) { return entries.emplace(hash, effect).second; }
    // Null when the hash has none.
    krEffectSystem* Find(uint32_t hash) const
    {
        const auto found = entries.find(hash);
        return found == entries.end() ? nullptr : found->second;
    }

    std::map<uint32_t, krEffectSystem*> entries;
    bool preloadRequested = false;
};
krEffectCache& EffectCache();

// The level's effect file: "Misc\<level name less its extension>.xml" when
// that exists, else "Misc\GlobalFX.xml". A name without an extension is used whole.
krString GlobalEffectFile(const krString& levelName);
// The load screen's effect step: empties the cache, adds the level's global
// effect to the scene and, when its file asked for it, parses every
// "FX\*.xml" into the cache as definitions the global effect owns. The
// global effect, or null when the scene refused it.
krEffectSystem* StartGlobalEffect(krScene& scene, const krString& levelName);
