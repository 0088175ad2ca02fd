/*
 * Keeps the menu-function registry as a hash map from key to receiver, together with a generation
 * counter that is bumped only when the map actually changes. Registrations under a class id and
 * under a name hash share the same map. Removal by object and removal by name both bump the
 * counter.
 */
#include "engine/menu/krMenuFunc.h"

#include "engine/core/base/krClassId.h"

#include <unordered_map>

namespace
{

// Never destroyed, so that objects unregistering at exit find it.
std::unordered_map<uint32_t, krMessageReceiver*>& MenuFuncRegistry()
{
    static auto& registry = *new std::unordered_map<uint32_t, krMessageReceiver*>;
    return registry;
}

uint32_t& MenuFuncGeneration()
{
    static uint32_t generation = 1;
    return generation;
}

void ChangeMenuFuncRegistry()
{
    // The counter wraps past 0 straight to 1, so 0xFFFFFFFF increments to 0 and is then set to 1,
    // which means 0 is never a generation.
    if (++MenuFuncGeneration() == 0) MenuFuncGeneration() = 1;
}

void RegisterMenuFuncKey(uint32_t key, krMessageReceiver* function)
{
    // try_emplace leaves an existing entry alone, and the generation moves only when the insert
    // actually happened.
    if (function != nullptr && MenuFuncRegistry().try_emplace(key, function).second) ChangeMenuFuncRegistry();
}

} // namespace

uint32_t MenuFuncKey(const krString& name)
{
    return uint32_t(ComputeClassId(name.ToUtf8()));
}

void RegisterMenuFunc(krMessageReceiver* function)
{
    if (function != nullptr) RegisterMenuFuncKey(uint32_t(function->GetClassId()), function);
}

void RegisterMenuFuncAs(krMessageReceiver* function, const krString& name)
{
    RegisterMenuFuncKey(MenuFuncKey(name), function);
}

void UnregisterMenuFunc(krMessageReceiver* function)
{
    if (function == nullptr) return;
    const auto found = MenuFuncRegistry().find(uint32_t(function->GetClassId()));
    if (found == MenuFuncRegistry().end() || found->second != function) return;
    MenuFuncRegistry().erase(found);
    ChangeMenuFuncRegistry();
}

void UnregisterMenuFuncByName(const krString& name)
{
    if (MenuFuncRegistry().erase(MenuFuncKey(name)) != 0) ChangeMenuFuncRegistry();
}

uint32_t GetMenuFuncGeneration()
{
    return MenuFuncGeneration();
}

krMessageReceiver* FindMenuFunc(uint32_t classId)
{
    const auto found = MenuFuncRegistry().find(classId);
    return found == MenuFuncRegistry().end() ? nullptr : found->second;
}

krMessageReceiver* FindMenuFuncByName(const krString& name)
{
    return FindMenuFunc(MenuFuncKey(name));
}
