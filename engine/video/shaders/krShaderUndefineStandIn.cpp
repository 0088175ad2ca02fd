/*
 * Removes the first program-wide definition whose name matches by krString::Equals; later entries
 * of that name stay.
 */
#include "engine/video/shaders/krShaderUndefineStandIn.h"

#include "engine/video/shaders/krShaderDefinesStandIn.h"

#include <algorithm>

void RemoveShaderDefine(const krString& name)
{
    std::vector<krShaderDefine>& defines = GlobalShaderDefines();
    const auto same =
        std::find_if(defines.begin(), defines.end(),
                     [&name](const krShaderDefine& define) { return define.Name.Equals(name); });
    if (same != defines.end()) defines.erase(same);
}
