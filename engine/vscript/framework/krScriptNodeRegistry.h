#pragma once
// The node types visual scripts may name, by the class id of their class name
// in ascending unsigned order. The program's registry is empty until the script
// command "scriptinit" fills it (RegisterScriptNodes); a type whose id is taken
// keeps the first. Main thread only.
#include "engine/vscript/framework/krScriptNodeType.h"

#include <cstdint>
#include <map>

// The engine class id of the name, as compiled files store it.
uint32_t ScriptClassIdOf(const char* className);

class krScriptNodeRegistry
{
public:
    static krScriptNodeRegistry& Global();

    // False (and nothing changed) when the id is taken.
    bool Insert(const krScriptNodeType& type);
    bool Contains(uint32_t classId) const { return types_.count(classId) != 0; }
    const krScriptNodeType* Find(uint32_t classId) const;
    const std::map<uint32_t, krScriptNodeType>& Types() const { return types_; }

private:
    std::map<uint32_t, krScriptNodeType> types_;
};
