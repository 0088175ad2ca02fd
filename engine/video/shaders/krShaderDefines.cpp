/*
 * Keeps the program-wide definitions in one function-local static list. Adding a name first erases
 * any earlier entry whose name matches in any letter case, so a name added only through
 * AddShaderDefine occurs once, and its newest value sits last. RemoveShaderDefine erases every
 * entry of the name.
 */
#include "engine/video/shaders/krShaderDefines.h"

#include <algorithm>

std::vector<krShaderDefine>& GlobalShaderDefines()
{
    static std::vector<krShaderDefine> defines;
    return defines;
}

void AddShaderDefine(const krString& name, const krString& value)
{
    std::vector<krShaderDefine>& defines = GlobalShaderDefines();
    const auto same =
        std::find_if(defines.begin(), defines.end(),
                     [&name](const krShaderDefine& define) { return define.Name.Equals(name); });
    if (same != defines.end()) defines.erase(same);
    defines.push_back({name, value});
}

void RemoveShaderDefine(const krString& name)
{
    std::erase_if(GlobalShaderDefines(), [&name](const krShaderDefine& define) { return define.Name.Equals(name); });
}
