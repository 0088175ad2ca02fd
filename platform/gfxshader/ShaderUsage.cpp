/*
 * Drops the uniforms the entry point cannot reach and settles the type of plain samplers. It walks
 * reference lists from the entry name and collects the sampler types the reached symbols record.
 * It then filters declarations.uniforms in place.
 */
#include "platform/gfxshader/ShaderUsage.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace gfx
{

bool KeepReachableUniforms(ShaderDeclarations& declarations, std::string_view entryPoint,
                           ShaderDiagnostics& diagnostics)
{
    const std::string entry(entryPoint);
    // Several symbols can share one name, and every one of them is followed.
    std::unordered_multimap<std::string, const ShaderSymbol*> byName;
    bool hasEntry = false;
    for (const ShaderSymbol& symbol : declarations.symbols)
    {
        byName.emplace(symbol.name, &symbol);
        hasEntry |= symbol.isFunction && symbol.name == entry;
    }
    if (!hasEntry)
    {
        // Returns before anything is changed, so declarations stay whole on this error.
        diagnostics.Error("entry point '" + entry + "' not found");
        return false;
    }

    // A name is queued only when it is first inserted here, so each name is expanded once even
    // when references form cycles.
    std::unordered_set<std::string> reached{entry};
    std::unordered_map<std::string, ParameterType> samplerTypes;
    std::vector<std::string> queue{entry};
    while (!queue.empty())
    {
        const std::string name = std::move(queue.back());
        queue.pop_back();
        auto [first, last] = byName.equal_range(name);
        for (auto it = first; it != last; ++it)
        {
            for (const std::string& reference : it->second->references)
                if (reached.insert(reference).second) queue.push_back(reference);
            for (const auto& [sampler, type] : it->second->samplerUses)
                samplerTypes.emplace(sampler, type);
        }
    }

    std::erase_if(declarations.uniforms,
                  [&](const ShaderUniform& uniform) { return reached.count(uniform.name) == 0; });
    for (ShaderUniform& uniform : declarations.uniforms)
    {
        if (uniform.type.type != ParameterType::Sampler) continue;
        auto it = samplerTypes.find(uniform.name);
        // A plain sampler with no recorded use becomes Sampler2D.
        uniform.type.type = it == samplerTypes.end() ? ParameterType::Sampler2D : it->second;
    }
    return true;
}

} // namespace gfx
