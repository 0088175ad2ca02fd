#include "game/fx/core/krEffectCache.h"

#include "engine/core/base/krString.h"
#include "engine/core/io/krFile.h"
#include "engine/core/scene/krScene.h"
#include "game/fx/core/krEffectSystem.h"

#include <memory>

krEffectCache& EffectCache()
{
    static krEffectCache cache;
    return cache;
}

krString GlobalEffectFile(const krString& levelName)
{
    const std::u16string_view name = levelName.View();
    const bool extension = name.size() > 4 && name[name.size() - 4] == u'.';
    const krString stem = extension ? krString(name.substr(0, name.size() - 4)) : levelName;
    const krString levelEffects = krString::Format(u"Misc\\%ls.xml", stem);
    return FileExists(levelEffects) ? levelEffects : krString(u"Misc\\GlobalFX.xml");
}

krEffectSystem* StartGlobalEffect(krScene& scene, const krString& levelName)
{
    EffectCache().preloadRequested = false;
    EffectCache().Clear();
    auto made = std::make_unique<krEffectSystem>(GlobalEffectFile(levelName), false);
    krEffectSystem* global = made.get();
    if (scene.AddEntity(std::move(made)) == 0) return nullptr;
    if (!EffectCache().preloadRequested) return global;
    krStringArray names;
    ListFiles(names, krString(u"FX\\*.xml"), true, true);
    for (const krString& name : names)
    {
        // Parsed, since the cache holds nothing of the name yet.
        auto* definition = new krEffectSystem(name, true);
        EffectCache().Insert(name.Hash(), definition);
        global->AdoptDefinition(definition);
    }
    return global;
}
