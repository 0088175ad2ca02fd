#pragma once
// Helpers shared by the shader compiler tests: include files held in memory.
#include "platform/gfxshader/ShaderInclude.h"

#include <map>
#include <string>
#include <vector>

namespace gfx::test
{

class MemoryIncludes : public ShaderIncludeHandler
{
public:
    std::map<std::string, std::string> files;
    std::vector<std::string> opened;      // names, in order of Open
    std::vector<ShaderIncludeKind> kinds; // kinds, in order of Open
    std::vector<const void*> parents;     // parent data, in order of Open
    int openCount = 0;

    int32_t Open(ShaderIncludeKind kind, const char* fileName, const void* parentData, const void** data,
                 uint32_t* bytes) override
    {
        opened.push_back(fileName);
        kinds.push_back(kind);
        parents.push_back(parentData);
        auto it = files.find(fileName);
        if (it == files.end()) return 1;
        *data = it->second.data();
        *bytes = static_cast<uint32_t>(it->second.size());
        ++openCount;
        return 0;
    }

    int32_t Close(const void*) override
    {
        --openCount;
        return 0;
    }
};

// The text without blanks and line ends, so expansions compare by their tokens.
inline std::string Squeeze(const std::string& text)
{
    std::string squeezed;
    for (char c : text)
        if (c != ' ' && c != '\n' && c != '\t') squeezed += c;
    return squeezed;
}

} // namespace gfx::test
