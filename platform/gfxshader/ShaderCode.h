#pragma once
// The compiled form of a shader program: what the compiler hands to the device
// and to any later backend that translates programs.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace gfx
{

enum class ShaderStage : uint8_t
{
    Vertex,
    Pixel,
};

// Published numbering of parameter types and classes; the video code compares them.
enum class ParameterClass : uint32_t
{
    Scalar = 0,
    Vector = 1,
    MatrixRows = 2,
    MatrixColumns = 3,
    Object = 4,
    Struct = 5,
};

enum class ParameterType : uint32_t
{
    Void = 0,
    Bool = 1,
    Int = 2,
    Float = 3,
    String = 4,
    Texture = 5,
    Texture1D = 6,
    Texture2D = 7,
    Texture3D = 8,
    TextureCube = 9,
    Sampler = 10,
    Sampler1D = 11,
    Sampler2D = 12,
    Sampler3D = 13,
    SamplerCube = 14,
};

enum class RegisterSet : uint32_t
{
    Bool = 0,
    Int4 = 1,
    Float4 = 2,
    Sampler = 3,
};

struct ShaderConstant
{
    std::string name;
    RegisterSet registerSet = RegisterSet::Float4;
    uint32_t registerIndex = 0;
    uint32_t registerCount = 0; // all elements together
    ParameterClass parameterClass = ParameterClass::Scalar;
    ParameterType type = ParameterType::Float;
    uint32_t rows = 1;
    uint32_t columns = 1;
    uint32_t elements = 1; // 1 for a non-array
    // Members of a structure (class Struct), placed from the first element's registers.
    std::vector<ShaderConstant> members;
};

struct ShaderCode
{
    ShaderStage stage = ShaderStage::Vertex;
    std::string target;                    // "vs_2_0" ... "ps_3_0"
    std::string entryPoint;                // usually "main"
    std::string source;                    // preprocessed program text
    std::vector<ShaderConstant> constants; // declaration order; only those the entry point reads
};

using ShaderCodePtr = std::shared_ptr<const ShaderCode>;

} // namespace gfx
