/*
 * Records every compile request, vertex or pixel, with its path and definitions in one
 * process-wide log kept in call order. It returns no program, so every fragment read this way is
 * left with null programs.
 */
#include "engine/video/shaders/krShaderCompilerStandIn.h"

std::vector<krShaderCompileRequest>& ShaderCompilerStandInLog()
{
    static std::vector<krShaderCompileRequest> log;
    return log;
}

krVertexProgram* CompileVertexProgram(krShaderDescription&, const krString& path,
                                      const std::vector<krShaderDefine>& defines)
{
    ShaderCompilerStandInLog().push_back({false, path, defines});
    return nullptr;
}

krPixelProgram* CompilePixelProgram(krShaderDescription&, const krString& path,
                                    const std::vector<krShaderDefine>& defines)
{
    ShaderCompilerStandInLog().push_back({true, path, defines});
    return nullptr;
}
