#pragma once
// The queries a program's constant table answers: the top-level constants,
// their descriptions, the elements of arrays and the members of structures.
#include "platform/gfxshader/ShaderCode.h"

#include <string_view>
#include <vector>

namespace gfx
{

class ShaderConstantTable
{
public:
    // One constant, one element of an array constant or one member of a structure.
    struct Node
    {
        ShaderConstant desc; // an element has elements 1 and its own registers
        std::vector<Node> elements;
        std::vector<Node> members;
    };
    using Handle = const Node*; // valid while the table lives; null for none

    explicit ShaderConstantTable(const ShaderCode& code);
    explicit ShaderConstantTable(const std::vector<ShaderConstant>& constants);

    uint32_t GetConstantCount() const { return static_cast<uint32_t>(constants_.size()); }

    // Top-level constant index (parent null) or member index of a structure.
    Handle GetConstant(Handle parent, uint32_t index) const;
    // Element index of an array constant; null for a constant that is no array.
    Handle GetConstantElement(Handle constant, uint32_t index) const;
    // "Lights", "Lights[2]", "Material.Diffuse" below parent (null: the top level).
    Handle GetConstantByName(Handle parent, std::string_view name) const;
    // Every constant has exactly one description.
    const ShaderConstant* GetConstantDesc(Handle constant) const
    {
        return constant ? &constant->desc : nullptr;
    }

private:
    std::vector<Node> constants_;
};

} // namespace gfx
