#pragma once
// Compiled vertex and pixel programs on the video device. Each keeps its
// constant table flattened (arrays give a record for the whole and one per
// element) and, when applied, binds the program, uploads every constant from
// the parameter it resolves to and binds every sampler's texture.
#include "engine/video/shaders/krShaderPrograms.h"
#include "platform/gfx/RefCounted.h"
#include "platform/gfx/Shaders.h"

#include <cstdint>
#include <vector>

class krShaderDevice;
class krShaderParamEntry;

namespace gfx
{
class ShaderConstantTable;
}

// One record of a program's constant table.
struct krShaderConstant
{
    uint32_t Id = 0; // of the full name, "Lights[2]" for an element
    uint32_t RegisterIndex = 0;
    uint32_t RegisterCount = 0;
    uint32_t Type = 0; // gfx::ParameterType

    bool IsSampler() const { return Type >= 11 && Type <= 14; }
};

// Top-level constants in order, each followed by its elements when it is an
// array; structure members are not listed.
std::vector<krShaderConstant> BuildShaderConstants(const gfx::ShaderConstantTable& table);

class krHLSLVertexProgram : public krVertexProgram
{
public:
    // Reads the table; keeps the shader.
    krHLSLVertexProgram(krShaderDevice* device, const krString& name, gfx::Ref<gfx::VertexShader> shader,
                        const gfx::ShaderConstantTable& table);

    void Apply(krShaderParams* block, krBindingCache& cache) override;
    void Dump(krShaderParams* block, krBindingCache& cache) override;

    krShaderDevice* Device; // not owned
    gfx::Ref<gfx::VertexShader> Shader;
    std::vector<krShaderConstant> Constants;

private:
    bool samplerReported_ = false;
};

class krHLSLPixelProgram : public krPixelProgram
{
public:
    krHLSLPixelProgram(krShaderDevice* device, const krString& name, gfx::Ref<gfx::PixelShader> shader,
                       const gfx::ShaderConstantTable& table);

    void Apply(krShaderParams* block, krBindingCache& cache) override;
    void Preload(krShaderParams* block, krBindingCache& cache) override;
    void Dump(krShaderParams* block, krBindingCache& cache) override;

    krShaderDevice* Device; // not owned
    gfx::Ref<gfx::PixelShader> Shader;
    std::vector<krShaderConstant> Constants;

private:
    bool samplerReported_ = false;
};
