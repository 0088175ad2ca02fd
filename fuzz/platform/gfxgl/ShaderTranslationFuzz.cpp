// The GL translation (HLSL through glslang to SPIR-V, SPIRV-Cross to GLSL) of
// programs the shader compiler accepts from fuzz-made text: a program is
// translated or refused with a reason, and what comes out places every
// constant inside its block and every input and sampler where the backend
// looks for them.
#include "fuzz/platform/gfxshader/ShaderFuzzInput.h"
#include "fuzz/support/FuzzCheck.h"
#include "platform/gfx/VertexDeclaration.h"
#include "platform/gfxgl/GlShaderTranslation.h"

#include <set>

namespace
{

void CheckTranslation(const gfx::ShaderCode& code, const gfxgl::TranslatedProgram& program)
{
    if (!program.ok)
    {
        FUZZ_CHECK(!program.error.empty() && program.error.find('\n') == std::string::npos);
        return;
    }
    FUZZ_CHECK(program.glsl.rfind("#version 330", 0) == 0);
    FUZZ_CHECK(program.glsl.find("void main()") != std::string::npos);
    for (const gfxgl::TranslatedConstant& c : program.constants)
    {
        FUZZ_CHECK(c.size > 0 && uint64_t(c.offset) + c.size <= program.blockSize);
        FUZZ_CHECK(c.set != gfx::RegisterSet::Sampler);
    }
    std::set<std::string> samplers;
    for (const gfxgl::TranslatedSampler& s : program.samplers)
        FUZZ_CHECK(samplers.insert(s.name).second);
    std::set<uint32_t> locations;
    for (const gfxgl::TranslatedInput& input : program.inputs)
    {
        FUZZ_CHECK(code.stage == gfx::ShaderStage::Vertex);
        FUZZ_CHECK(locations.insert(input.location).second && input.usageIndex < 16);
        FUZZ_CHECK(input.usage <= uint8_t(gfx::DeclUsage::Sample));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fuzz::ShaderFuzzInput input =
        fuzz::ParseShaderFuzzInput(std::string_view(reinterpret_cast<const char*>(data), size));
    // Includes are the compiler's own harness's business: here they are not found.
    const gfx::ShaderCompileResult result =
        gfx::CompileShader(input.source, input.macros, nullptr, input.entry, input.target);
    if (!result.code) return 0;
    for (bool clipControl : {true, false})
        CheckTranslation(*result.code, gfxgl::TranslateProgram(*result.code, clipControl));
    return 0;
}
