#pragma once
// The floats a shader parameter holds now, as tests read them back.
#include "engine/video/shaders/krShaderParamEntry.h"
#include "engine/video/shaders/krShaderParams.h"

#include <vector>

// Empty when the block has no such parameter or it holds no value.
inline std::vector<float> ShaderParamValue(krShaderParams& params, const char16_t* name)
{
    krShaderParamEntry* entry = nullptr;
    if (!params.FindById(krShaderParams::IdOf(krString(name)), &entry) || !entry->HasValue()) return {};
    const float* data = static_cast<const float*>(entry->GetData());
    return std::vector<float>(data, data + entry->GetSize() / 4);
}
