/*
 * Each new shader starts on the one shared empty style table.
 */
#include "engine/video/shaders/krShader.h"

krShader::krShader() : StyleTable(&EmptyShaderStyleTable()) {}

const std::vector<uint32_t>& EmptyShaderStyleTable()
{
    static const std::vector<uint32_t> empty;
    return empty;
}
