/*
 * Maps the class id of a node type's name to the type; scripts' records find their types through
 * it.
 */
#include "engine/vscript/framework/krScriptNodeRegistry.h"

#include "engine/core/base/krClassId.h"

#include <string_view>

uint32_t ScriptClassIdOf(const char* className)
{
    return uint32_t(ComputeClassId(std::string_view(className)));
}

krScriptNodeRegistry& krScriptNodeRegistry::Global()
{
    static krScriptNodeRegistry registry;
    return registry;
}

bool krScriptNodeRegistry::Insert(const krScriptNodeType& type)
{
    // An existing entry stays untouched, and false is returned.
    return types_.try_emplace(ScriptClassIdOf(type.className), type).second;
}

const krScriptNodeType* krScriptNodeRegistry::Find(uint32_t classId) const
{
    const auto found = types_.find(classId);
    // The pointer refers into the map and stays valid across later inserts.
    return found == types_.end() ? nullptr : &found->second;
}
