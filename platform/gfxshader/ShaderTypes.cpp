/*
 * Turns type names into ShaderType values and measures types. BuiltinShaderType matches numeric
 * names by scalar prefix and passes the shape suffix to NumericShaderType, and it matches object
 * names case-insensitively. The measuring functions recurse over structure members and cap each
 * sum at UINT32_MAX, so an oversized structure still compares as too large rather than wrapping.
 */
#include "platform/gfxshader/ShaderTypes.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

namespace gfx
{
namespace
{

// Several spellings share one type: uint and dword read as Int, half and double as Float. These
// names are compared exactly, with case.
constexpr std::array<std::pair<const char*, ParameterType>, 7> kScalars = {{
    {"bool", ParameterType::Bool},
    {"int", ParameterType::Int},
    {"uint", ParameterType::Int},
    {"dword", ParameterType::Int},
    {"half", ParameterType::Float},
    {"float", ParameterType::Float},
    {"double", ParameterType::Float},
}};

// Object type names are read without regard to case.
constexpr std::array<std::pair<const char*, ParameterType>, 13> kObjects = {{
    {"sampler", ParameterType::Sampler},
    {"sampler1d", ParameterType::Sampler1D},
    {"sampler2d", ParameterType::Sampler2D},
    {"sampler3d", ParameterType::Sampler3D},
    {"samplercube", ParameterType::SamplerCube},
    {"texture", ParameterType::Texture},
    {"texture1d", ParameterType::Texture1D},
    {"texture2d", ParameterType::Texture2D},
    {"texture3d", ParameterType::Texture3D},
    {"texturecube", ParameterType::TextureCube},
    {"string", ParameterType::String},
    {"vertexshader", ParameterType::Void},
    {"pixelshader", ParameterType::Void},
}};

// Only 1 to 4 is a shape, so "float5" or "float0" is no built-in type.
bool ShapeDigit(char c, uint32_t& value)
{
    if (c < '1' || c > '4') return false;
    value = static_cast<uint32_t>(c - '0');
    return true;
}

// Sizes of nested arrays of structures can exceed 32 bits; they stay at the
// maximum, which no register file holds.
uint64_t Saturate(uint64_t value)
{
    // The value stays at UINT32_MAX once reached, since later additions are saturated again.
    return value > UINT32_MAX ? UINT32_MAX : value;
}

} // namespace

std::string LowerAscii(std::string_view text)
{
    // Only ASCII A to Z are changed; every other byte is kept.
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

std::optional<ShaderType> NumericShaderType(std::string_view scalar, uint32_t rows, uint32_t columns,
                                            bool matrix)
{
    for (const auto& [name, type] : kScalars)
    {
        if (scalar != name) continue;
        ShaderType result;
        result.type = type;
        result.rows = rows;
        result.columns = columns;
        // Matrices are always column-major here. A non-matrix with one column stays Scalar, the
        // default.
        if (matrix)
            result.parameterClass = ParameterClass::MatrixColumns;
        else if (columns > 1)
            result.parameterClass = ParameterClass::Vector;
        return result;
    }
    return std::nullopt;
}

std::optional<ShaderType> BuiltinShaderType(std::string_view name)
{
    if (name == "void")
    {
        ShaderType result;
        result.type = ParameterType::Void;
        // void is a type but takes no registers.
        result.takesRegisters = false;
        return result;
    }
    for (const auto& [scalar, type] : kScalars)
    {
        const std::string_view base(scalar);
        // Prefix match: for "float4x3" the base is "float" and the shape is "4x3", giving rows 4,
        // columns 3, matrix.
        if (name.substr(0, base.size()) != base) continue;
        const std::string_view shape = name.substr(base.size());
        uint32_t rows = 1, columns = 1;
        if (shape.empty()) return NumericShaderType(base, 1, 1, false);
        if (shape.size() == 1 && ShapeDigit(shape[0], columns))
            return NumericShaderType(base, 1, columns, false);
        if (shape.size() == 3 && shape[1] == 'x' && ShapeDigit(shape[0], rows) &&
            ShapeDigit(shape[2], columns))
            return NumericShaderType(base, rows, columns, true);
    }
    const std::string lower = LowerAscii(name);
    for (const auto& [object, type] : kObjects)
    {
        if (lower != object) continue;
        ShaderType result;
        result.parameterClass = ParameterClass::Object;
        result.type = type;
        // Among objects, only samplers take registers.
        result.takesRegisters = result.IsSampler();
        return result;
    }
    return std::nullopt;
}

uint32_t RegistersPerElement(const ShaderType& type)
{
    switch (type.parameterClass)
    {
    // A matrix takes one register per row or per column as it is packed. For float4x3 as
    // MatrixColumns, that is 3.
    case ParameterClass::MatrixRows:
        return type.rows;
    case ParameterClass::MatrixColumns:
        return type.columns;
    case ParameterClass::Struct:
    {
        uint64_t total = 0;
        for (const ShaderMember& member : type.members)
            total = Saturate(total + uint64_t{member.elements} * RegistersPerElement(member.type));
        return static_cast<uint32_t>(total);
    }
    default:
        // Scalars, vectors and objects take one register per element.
        return 1;
    }
}

uint32_t StructNesting(const ShaderType& type)
{
    uint32_t deepest = 0;
    for (const ShaderMember& member : type.members)
        deepest = std::max(deepest, StructNesting(member.type));
    // A structure holding a structure gives 2; a plain type gives 0, whatever it holds.
    return type.IsStruct() ? deepest + 1 : 0;
}

uint32_t ComponentsPerElement(const ShaderType& type)
{
    // A 4x3 matrix has 12 components; a vector has its column count.
    if (!type.IsStruct()) return type.rows * type.columns;
    uint64_t total = 0;
    for (const ShaderMember& member : type.members)
        total = Saturate(total + uint64_t{member.elements} * ComponentsPerElement(member.type));
    return static_cast<uint32_t>(total);
}

} // namespace gfx
