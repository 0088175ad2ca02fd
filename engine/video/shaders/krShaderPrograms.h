#pragma once
// A program is the device-side half of a fragment: one vertex or pixel program
// with the constants it reads. Applying one binds it and copies the current
// values of the parameters it names from a parameter block. Programs are shared
// between fragments: the compiler (krShaderCompiler.h) hands out uses and the
// descriptions give them back.
#include "engine/core/base/krString.h"
#include "engine/video/shaders/krShaderRecords.h"

#include <cstdint>
#include <vector>

class krShaderParams;

// One word per constant of a program, by position: kBindingUnresolved, then
// kBindingMissing or the address of the krShaderParamEntry the constant reads.
// The shader instance owns one per program per fragment; programs only grow it.
using krBindingCache = std::vector<uintptr_t>;
inline constexpr uintptr_t kBindingUnresolved = 0;
inline constexpr uintptr_t kBindingMissing = 1;

class krVertexProgram
{
public:
    virtual ~krVertexProgram() = default;
    // block may be null: the program is bound without its constants.
    virtual void Apply(krShaderParams* block, krBindingCache& cache) = 0;
    virtual void Dump(krShaderParams* /*block*/, krBindingCache& /*cache*/) {}

    // The resolved path of the file it was built from.
    krString Name;
    // Those it was compiled with, without the program-wide ones.
    std::vector<krShaderDefine> Defines;
    // Fragments holding it.
    int32_t UseCount = 0;
};

class krPixelProgram
{
public:
    virtual ~krPixelProgram() = default;
    virtual void Apply(krShaderParams* block, krBindingCache& cache) = 0;
    // Makes the textures it would bind resident; binds nothing.
    virtual void Preload(krShaderParams* block, krBindingCache& cache) = 0;
    virtual void Dump(krShaderParams* /*block*/, krBindingCache& /*cache*/) {}

    krString Name;
    std::vector<krShaderDefine> Defines;
    int32_t UseCount = 0;
};
