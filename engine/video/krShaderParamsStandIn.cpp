/*
 * Keeps named shader parameters in a map, making each on first request and storing a single float
 * as a value.
 */
#include "engine/video/krShaderParamsStandIn.h"

krShaderParam* krShaderParams::AddParam(const krString& name, int32_t type, bool, bool)
{
    // try_emplace leaves an existing entry untouched, so a repeated name keeps its first type and
    // any value it has.
    auto [entry, added] = params_.try_emplace(name);
    if (added)
    {
        entry->second.name = name;
        entry->second.type = type;
    }
    return &entry->second;
}

bool krShaderParams::GetValue(const krShaderParam* param, krShaderValue* value) const
{
    if (param == nullptr || !param->hasValue) return false;
    *value = param->value;
    return true;
}

void krShaderParams::SetFloatStandIn(const krString& name, float value)
{
    krShaderParam* param = AddParam(name, 0, true, false);
    param->hasValue = true;
    param->value.data[0] = value;
}
