/*
 * Builds vertex and pixel programs and keeps them in two program-wide lists. A request for a path
 * with the same definitions in the same order returns the existing program with its UseCount
 * raised. Files ending in KRLS become fixed-function programs. Any other file is read as source
 * and compiled with the program-wide definitions followed by the request's, then created on the
 * device and wrapped with its constant table. Every successful build or cache hit must be matched
 * by one Release, which deletes the program and drops it from its list when the count reaches
 * zero.
 */
#include "engine/video/shaders/krShaderCompiler.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/video/shaders/krFixedPixelProgram.h"
#include "engine/video/shaders/krFixedVertexProgram.h"
#include "engine/video/shaders/krHLSLPrograms.h"
#include "engine/video/shaders/krShaderDefines.h"
#include "engine/video/shaders/krShaderDescription.h"
#include "engine/video/shaders/krShaderDevice.h"
#include "engine/video/shaders/krShaderSource.h"
#include "platform/gfx/Device.h"
#include "platform/gfxshader/ShaderCompiler.h"
#include "platform/gfxshader/ShaderConstantTable.h"

#include <algorithm>
#include <memory>
#include <string_view>

namespace
{

std::vector<krVertexProgram*>& VertexPrograms()
{
    static std::vector<krVertexProgram*> programs;
    return programs;
}

std::vector<krPixelProgram*>& PixelPrograms()
{
    static std::vector<krPixelProgram*> programs;
    return programs;
}

// Order counts: the same definitions in another order do not match, so they produce a second
// program.
bool SameDefines(const std::vector<krShaderDefine>& a, const std::vector<krShaderDefine>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const krShaderDefine& x, const krShaderDefine& y)
                      { return x.Name.Equals(y.Name) && x.Value.Equals(y.Value); });
}

// The cached program for the pair, with one more use; null when there is none.
template <class Program>
Program* FindCached(const std::vector<Program*>& cache, const krString& path,
                    const std::vector<krShaderDefine>& defines)
{
    for (Program* program : cache)
        if (program->Name.Equals(path) && SameDefines(program->Defines, defines))
        {
            ++program->UseCount;
            return program;
        }
    return nullptr;
}

template <class Program> void Release(std::vector<Program*>& cache, Program* program)
{
    // Null is ignored. A program is removed and deleted only when its last use is released.
    if (program == nullptr || --program->UseCount > 0) return;
    cache.erase(std::remove(cache.begin(), cache.end(), program), cache.end());
    delete program;
}

bool IsFixedFunctionFile(const krString& path)
{
    return path.EndsWithW(u"KRLS");
}

krShaderDevice* DeviceOf(const krShaderDescription& description)
{
    krShaderDevice* device = description.Device;
    // Null both when the description has no device and when that device has no underlying device,
    // so nothing new is built then.
    return device && device->GetDevice() ? device : nullptr;
}

// The program-wide definitions first.
std::vector<gfx::ShaderMacro> BuildMacros(const std::vector<krShaderDefine>& defines)
{
    std::vector<gfx::ShaderMacro> macros;
    for (const std::vector<krShaderDefine>* list :
         {const_cast<const std::vector<krShaderDefine>*>(&GlobalShaderDefines()), &defines})
        for (const krShaderDefine& define : *list)
            macros.push_back({define.Name.ToUtf8(), define.Value.ToUtf8()});
    return macros;
}

// Compiles the source text from entry point main for the source's own Target.
gfx::ShaderCompileResult Compile(krShaderSource& source, const std::vector<gfx::ShaderMacro>& macros)
{
    const std::string path = source.Path.ToUtf8();
    return gfx::CompileShader(std::string_view(source.Source.data(), source.Source.size()), macros, &source,
                              "main", source.Target.ToUtf8(), path);
}

void PrintMessages(const std::string& messages)
{
    krConsoleHub::Printf("%S", messages.c_str());
}

template <class Program>
Program* Enter(std::vector<Program*>& cache, Program* program, const std::vector<krShaderDefine>& defines)
{
    // The first use belongs to the caller that asked for the build.
    program->Defines = defines;
    program->UseCount = 1;
    cache.push_back(program);
    return program;
}

// The target the definitions ask of the pixel side; empty when the device
// cannot run it.
krString PixelTargetFor(const krShaderDevice& video, const std::vector<krShaderDefine>& defines)
{
    krString target = video.PixelProgramTarget();
    // The technique's copy of the program-wide definitions is among them.
    for (const krShaderDefine& define : defines)
    {
        // The last target word wins, except that a PS14 or PS20 the device cannot run ends the
        // search with an empty target, even if a later word would fit. On a model-14 device, PS20
        // gives empty and PS14 gives ps_1_4.
        if (define.Name.EqualsW(u"PS11"))
            target = krString(u"ps_1_1");
        else if (define.Name.EqualsW(u"PS14"))
        {
            if (video.PixelProgramModel() < 14) return krString();
            target = krString(u"ps_1_4");
        }
        else if (define.Name.EqualsW(u"PS20"))
        {
            if (video.PixelProgramModel() < 20) return krString();
            target = krString(u"ps_2_0");
        }
    }
    return target;
}

} // namespace

// Read-only views of the two lists, in the order their programs were entered.
const std::vector<krVertexProgram*>& VertexProgramCache()
{
    return VertexPrograms();
}

const std::vector<krPixelProgram*>& PixelProgramCache()
{
    return PixelPrograms();
}

void ReleaseVertexProgram(krVertexProgram* program)
{
    Release(VertexPrograms(), program);
}

void ReleasePixelProgram(krPixelProgram* program)
{
    Release(PixelPrograms(), program);
}

krVertexProgram* CompileVertexProgram(krShaderDescription& description, const krString& path,
                                      const std::vector<krShaderDefine>& defines)
{
    // The cache is searched before the device is checked, so a cached program is returned even
    // when no device is available.
    if (krVertexProgram* cached = FindCached(VertexPrograms(), path, defines)) return cached;
    krShaderDevice* video = DeviceOf(description);
    if (video == nullptr) return nullptr;
    // Stored without definitions: only a request without any finds it again.
    if (IsFixedFunctionFile(path))
        return Enter<krVertexProgram>(VertexPrograms(), new krFixedVertexProgram(video, path), {});
    krShaderSource source(path, video->VertexProgramTarget());
    // An empty source yields null and nothing is cached.
    if (source.Source.empty()) return nullptr;

    const gfx::ShaderCompileResult compiled = Compile(source, BuildMacros(defines));
    if (!compiled.code)
    {
        krConsoleHub::Printf("ShaderFactory: Error compiling vertex shader ^1%ls: ", path);
        if (compiled.messages.empty())
            krConsoleHub::Printf("No error messages");
        else
            PrintMessages(compiled.messages);
        return nullptr;
    }
    gfx::Ref<gfx::VertexShader> shader;
    // A failed creation leaves nothing in the cache, so the next request tries to compile again.
    if (gfx::Failed(video->GetDevice()->CreateVertexShader(compiled.code, shader))) return nullptr;
    const gfx::ShaderConstantTable table(*compiled.code);
    return Enter<krVertexProgram>(VertexPrograms(),
                                  new krHLSLVertexProgram(video, path, std::move(shader), table), defines);
}

krPixelProgram* CompilePixelProgram(krShaderDescription& description, const krString& path,
                                    const std::vector<krShaderDefine>& defines)
{
    if (krPixelProgram* cached = FindCached(PixelPrograms(), path, defines)) return cached;
    krShaderDevice* video = DeviceOf(description);
    if (video == nullptr) return nullptr;
    if (IsFixedFunctionFile(path))
    {
        auto program = std::make_unique<krFixedPixelProgram>(video, path);
        // A fixed-function program the device cannot run is deleted here by the unique_ptr and is
        // never cached.
        if (!program->CanRun()) return nullptr;
        return Enter<krPixelProgram>(PixelPrograms(), program.release(), {});
    }
    // A pixel program model of 0 gives null before any file is read.
    if (video->PixelProgramModel() == 0) return nullptr;
    const krString target = PixelTargetFor(*video, defines);
    if (target.IsEmpty()) return nullptr;
    krShaderSource source(path, target);
    if (source.Source.empty()) return nullptr;
    // Compiling uses source.Target, so that target is checked against the device model again here.
    if ((source.Target.EqualsW(u"ps_2_0") && video->PixelProgramModel() < 20) ||
        (source.Target.EqualsW(u"ps_1_4") && video->PixelProgramModel() < 14))
        return nullptr;

    const std::vector<gfx::ShaderMacro> macros = BuildMacros(defines);
    const gfx::ShaderCompileResult compiled = Compile(source, macros);
    if (!compiled.code)
    {
        krConsoleHub::Printf("ShaderFactory: Error compiling pixel shader ^1%ls: ", path);
        if (compiled.messages.empty())
        {
            krConsoleHub::Printf("No error messages");
            return nullptr;
        }
        PrintMessages(compiled.messages);
        // When there are messages, the definitions used are listed after them; the no-messages
        // path above returns without listing them.
        for (const gfx::ShaderMacro& macro : macros)
            krConsoleHub::Printf("#define %ls %ls", krString::FromUtf8(macro.name.c_str()),
                                 krString::FromUtf8(macro.value.c_str()));
        return nullptr;
    }
    gfx::Ref<gfx::PixelShader> shader;
    if (gfx::Failed(video->GetDevice()->CreatePixelShader(compiled.code, shader))) return nullptr;
    const gfx::ShaderConstantTable table(*compiled.code);
    return Enter<krPixelProgram>(PixelPrograms(),
                                 new krHLSLPixelProgram(video, path, std::move(shader), table), defines);
}
