#pragma once
// Stand-in for shader program compilation until programs are built: nothing is
// compiled and no program made; each request is kept, in order, so that tests
// see which file and definitions every fragment asks for. Delete with
// krShaderCompilerStandIn.cpp when compilation lands.
#include "engine/core/base/krString.h"
#include "engine/video/shaders/krShaderRecords.h"

#include <vector>

struct krShaderDescription;

struct krShaderCompileRequest
{
    bool pixel = false;
    krString path;
    std::vector<krShaderDefine> defines;
};

std::vector<krShaderCompileRequest>& ShaderCompilerStandInLog();

// Null: no program.
krVertexProgram* CompileVertexProgram(krShaderDescription& description, const krString& path,
                                      const std::vector<krShaderDefine>& defines);
krPixelProgram* CompilePixelProgram(krShaderDescription& description, const krString& path,
                                    const std::vector<krShaderDefine>& defines);
