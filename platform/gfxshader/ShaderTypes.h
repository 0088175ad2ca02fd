#pragma once
// Types of shader declarations as the constant table describes them.
#include "platform/gfxshader/ShaderCode.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gfx
{

struct ShaderMember;

struct ShaderType
{
    ParameterClass parameterClass = ParameterClass::Scalar;
    ParameterType type = ParameterType::Float;
    uint32_t rows = 1;
    uint32_t columns = 1;
    bool takesRegisters = true; // textures, strings and shader objects take none
    std::string structName;
    std::vector<ShaderMember> members;

    bool IsMatrix() const
    {
        return parameterClass == ParameterClass::MatrixRows ||
               parameterClass == ParameterClass::MatrixColumns;
    }
    bool IsSampler() const { return type >= ParameterType::Sampler && type <= ParameterType::SamplerCube; }
    bool IsStruct() const { return parameterClass == ParameterClass::Struct; }
};

struct ShaderMember
{
    std::string name;
    ShaderType type;
    uint32_t elements = 1;
};

// Type, target and register names are read without regard to case.
std::string LowerAscii(std::string_view text);

// The built-in type a name stands for ("float4x3", "bool", "sampler2D", "texture" ...).
std::optional<ShaderType> BuiltinShaderType(std::string_view name);

// A numeric type from its scalar name and shape (vector<T, N> and matrix<T, R, C>);
// nothing when the scalar name is not one.
std::optional<ShaderType> NumericShaderType(std::string_view scalar, uint32_t rows, uint32_t columns,
                                            bool matrix);

// Registers one element takes: a row or column of a matrix per register as it
// is packed, one member after the other for a structure.
uint32_t RegistersPerElement(const ShaderType& type);

// Levels of structures inside one another (0 for a type that is no structure).
uint32_t StructNesting(const ShaderType& type);

// Scalar components of one element (the column count a structure reports).
uint32_t ComponentsPerElement(const ShaderType& type);

} // namespace gfx
