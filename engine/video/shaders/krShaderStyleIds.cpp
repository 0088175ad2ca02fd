/*
 * Maps each style name's byte hash to the number of ids before it, so "Default" gets 0, the next
 * new name 1, and a repeated name its first id.
 */
#include "engine/video/shaders/krShaderStyleIds.h"

#include <unordered_map>

namespace
{
class StyleIdRegistry
{
public:
    // "Default" comes first whoever asks first.
    StyleIdRegistry() { Lookup(krString(u"Default")); }

    int32_t Lookup(const krString& name)
    {
        const auto [entry, added] = ids_.try_emplace(name.HashBytes(), int32_t(ids_.size()));
        return entry->second;
    }

private:
    std::unordered_map<uint32_t, int32_t> ids_;
};
} // namespace

int32_t GetShaderStyleId(const krString& name)
{
    static StyleIdRegistry registry;
    return registry.Lookup(name);
}
