#pragma once
// The cache of one game's effect definitions: effects parsed once from their
// files, by the hash of their path (any letter case), which later spawns of
// that path in that game copy instead of parsing. The level's global effect
// owns the cache and the definitions in it, so both go with that effect; while
// it lives the cache is the one its game's effects find, through the game's
// lookups.
#include <cstddef>
#include <cstdint>
#include <map>

class krEffectSystem;
struct krGameLookups;
class krRunningGame;
class krScene;
class krString;

class krEffectCache
{
public:
    // From now on the cache of that game's effects, in place of any earlier one.
    explicit krEffectCache(const krRunningGame& game);
    ~krEffectCache();
    krEffectCache(const krEffectCache&) = delete;
    krEffectCache& operator=(const krEffectCache&) = delete;

    // The cache of that game's effects; null while it has none.
    static krEffectCache* Of(const krRunningGame& game);
    // How many caches live, in all games.
    static size_t LiveCount();

    // False (nothing changes) when the hash has an entry already.
    bool Insert(uint32_t hash, krEffectSystem* effect) { return entries_.emplace(hash, effect).second; }
    // Null when the hash has none.
    krEffectSystem* Find(uint32_t hash) const
    {
        const auto found = entries_.find(hash);
        return found == entries_.end() ? nullptr : found->second;
    }
    size_t Size() const { return entries_.size(); }

private:
    // Its game's; null without a game.
    krGameLookups* slots_;
    std::map<uint32_t, krEffectSystem*> entries_;
};

// The level's effect file: "Misc\<level name less its extension>.xml" when
// that exists, else "Misc\GlobalFX.xml". A name without an extension is used whole.
krString GlobalEffectFile(const krString& levelName);
// The load screen's effect step: adds the level's global effect of that game
// to the scene with a new, empty cache of the game's definitions and, when
// its file asked for it, parses every "FX\*.xml" into the cache as
// definitions the global effect owns. The global effect, or null when the
// scene refused it.
krEffectSystem* StartGlobalEffect(krRunningGame& game, krScene& scene, const krString& levelName);
