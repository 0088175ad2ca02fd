/*
 * Holds a std::map from class id to name behind a mutex. It is created on first use and never
 * destroyed, and both functions lock it for their whole lookup or insert.
 */
#include "engine/core/base/krMessageNameRegistry.h"

#include <map>

namespace
{
struct MessageNames
{
    std::mutex lock;
    std::map<int32_t, krString> names;
};

// Never destroyed: records built during static destruction may still enter.
MessageNames& Registry()
{
    static auto* registry = new MessageNames();
    return *registry;
}
} // namespace

void RegisterMessageName(int32_t classId, const krString& name)
{
    MessageNames& registry = Registry();
    std::lock_guard guard(registry.lock);
    // emplace leaves an existing id alone, so the first name entered stays.
    registry.names.emplace(classId, name);
}

krString FindMessageName(int32_t classId)
{
    MessageNames& registry = Registry();
    std::lock_guard guard(registry.lock);
    const auto it = registry.names.find(classId);
    return it == registry.names.end() ? krString() : it->second;
}
