/*
 * Stores indices in one static map keyed by the name's hash, so two names with the same hash share
 * a single entry.
 */
#include "engine/menu/krIndexReferencesStandIn.h"

#include <unordered_map>

namespace
{
std::unordered_map<uint32_t, int32_t>& References()
{
    // Built on first use, so calls made during static initialisation still find the map.
    static std::unordered_map<uint32_t, int32_t> references;
    return references;
}
} // namespace

void SetIndexReference(const krString& name, int32_t index)
{
    References()[name.Hash()] = index;
}

void ClearIndexReference(const krString& name)
{
    References().erase(name.Hash());
}

std::optional<int32_t> FindIndexReference(const krString& name)
{
    const auto found = References().find(name.Hash());
    if (found == References().end()) return std::nullopt;
    return found->second;
}
