/*
 * Ties one effect cache to a game's lookups and counts the live caches across all games. It also
 * builds the level's global effect, which takes ownership of a fresh cache and, when its file asks
 * for it, of a parsed definition for every FX file. A new cache replaces the one in the lookups.
 * Its destructor clears that slot only while the slot still points at it, so an older cache that
 * dies never unplugs a newer one.
 */
#include "game/fx/core/krEffectCache.h"

#include "engine/core/base/krString.h"
#include "engine/core/io/krFile.h"
#include "engine/core/scene/krScene.h"
#include "game/base/krGameLookups.h"
#include "game/base/krRunningGame.h"
#include "game/fx/core/krEffectSystem.h"

#include <memory>

namespace
{
size_t liveCaches = 0;
} // namespace

krEffectCache::krEffectCache(const krRunningGame& game) : slots_(game.GetLookups())
{
    if (slots_) slots_->effectCache = this;
    ++liveCaches;
}

krEffectCache::~krEffectCache()
{
    --liveCaches;
    if (slots_ && slots_->effectCache == this) slots_->effectCache = nullptr;
}

krEffectCache* krEffectCache::Of(const krRunningGame& game)
{
    const krGameLookups* slots = game.GetLookups();
    return slots ? slots->effectCache : nullptr;
}

size_t krEffectCache::LiveCount()
{
    return liveCaches;
}

krString GlobalEffectFile(const krString& levelName)
{
    const std::u16string_view name = levelName.View();
    // Only a dot exactly four characters from the end counts as an extension. "Dock.bsp" gives the
    // stem "Dock" and "Misc\Dock.xml", while "Dock" or "a.b" is used whole.
    const bool extension = name.size() > 4 && name[name.size() - 4] == u'.';
    const krString stem = extension ? krString(name.substr(0, name.size() - 4)) : levelName;
    const krString levelEffects = krString::Format(u"Misc\\%ls.xml", stem);
    return FileExists(levelEffects) ? levelEffects : krString(u"Misc\\GlobalFX.xml");
}

krEffectSystem* StartGlobalEffect(krRunningGame& game, krScene& scene, const krString& levelName)
{
    // Made first, so the global effect is parsed, never copied from a definition of the level before.
    auto cache = std::make_unique<krEffectCache>(game);
    krEffectCache& definitions = *cache;
    auto made = std::make_unique<krEffectSystem>(game, GlobalEffectFile(levelName), false);
    krEffectSystem* global = made.get();
    global->AdoptCache(std::move(cache));
    if (scene.AddEntity(std::move(made)) == 0) return nullptr;
    if (!global->PreloadRequested()) return global;
    krStringArray names;
    ListFiles(names, krString(u"FX\\*.xml"), true, true);
    for (const krString& name : names)
    {
        // Parsed, since the cache holds nothing of the name yet.
        auto definition = std::make_unique<krEffectSystem>(game, name, true);
        // The cache reference is still valid after the move, because the global effect now owns
        // the cache. Insert keeps the first definition for a hash, so a later one with the same
        // hash is owned but never found.
        definitions.Insert(name.Hash(), definition.get());
        global->AdoptDefinition(std::move(definition));
    }
    return global;
}
