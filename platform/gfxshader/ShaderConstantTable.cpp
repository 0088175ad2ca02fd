/*
 * Builds a tree of Nodes from a program's constant list once, at construction, and answers every
 * query with pointers into that tree. Array constants get one child node per element and
 * structures one child per member, each with its own register index, so callers never compute
 * register offsets. Lookups by name parse dotted and indexed paths over the same tree.
 */
#include "platform/gfxshader/ShaderConstantTable.h"

#include <charconv>

namespace gfx
{
namespace
{

using Node = ShaderConstantTable::Node;

void ShiftRegisters(ShaderConstant& constant, uint32_t shift)
{
    constant.registerIndex += shift;
    for (ShaderConstant& member : constant.members)
        ShiftRegisters(member, shift);
}

// Members are placed from the first element's registers; shift moves them to
// another element's.
Node MakeNode(const ShaderConstant& constant, uint32_t shift)
{
    Node node;
    node.desc = constant;
    // The copied description's nested members are shifted as well, matching the member nodes built
    // next.
    ShiftRegisters(node.desc, shift);
    for (const ShaderConstant& member : constant.members)
        node.members.push_back(MakeNode(member, shift));
    if (constant.elements > 1)
    {
        // Example: registerIndex 4, registerCount 6 and 3 elements give 2 registers per element,
        // so the elements start at registers 4, 6 and 8, and each element's members move with it.
        const uint32_t perElement = constant.registerCount / constant.elements;
        ShaderConstant element = constant;
        element.elements = 1;
        element.registerCount = perElement;
        for (uint32_t j = 0; j < constant.elements; ++j)
            node.elements.push_back(MakeNode(element, shift + j * perElement));
    }
    return node;
}

const Node* FindMember(const std::vector<Node>& nodes, std::string_view name)
{
    // A linear search in which the first member with the name wins.
    for (const Node& node : nodes)
        if (node.desc.name == name) return &node;
    return nullptr;
}

} // namespace

ShaderConstantTable::ShaderConstantTable(const ShaderCode& code) : ShaderConstantTable(code.constants) {}

ShaderConstantTable::ShaderConstantTable(const std::vector<ShaderConstant>& constants)
{
    constants_.reserve(constants.size());
    for (const ShaderConstant& constant : constants)
        constants_.push_back(MakeNode(constant, 0));
}

ShaderConstantTable::Handle ShaderConstantTable::GetConstant(Handle parent, uint32_t index) const
{
    const std::vector<Node>& level = parent ? parent->members : constants_;
    return index < level.size() ? &level[index] : nullptr;
}

ShaderConstantTable::Handle ShaderConstantTable::GetConstantElement(Handle constant, uint32_t index) const
{
    if (!constant || index >= constant->elements.size()) return nullptr;
    return &constant->elements[index];
}

ShaderConstantTable::Handle ShaderConstantTable::GetConstantByName(Handle parent, std::string_view name) const
{
    const std::vector<Node>* level = parent ? &parent->members : &constants_;
    Handle found = nullptr;
    // Example: "Lights[2].Color" finds Lights, takes its element 2, then looks for Color among
    // that element's members.
    while (!name.empty())
    {
        const size_t end = name.find_first_of(".[");
        found = FindMember(*level, name.substr(0, end));
        name = end == std::string_view::npos ? std::string_view() : name.substr(end);
        while (found && !name.empty() && name[0] == '[')
        {
            const size_t close = name.find(']');
            uint32_t index = 0;
            const char* first = name.data() + 1;
            const char* last =
                close == std::string_view::npos ? name.data() + name.size() : name.data() + close;
            auto [stop, error] = std::from_chars(first, last, index);
            // An unclosed bracket, an empty or non-digit index, or extra characters such as "[1x]"
            // all give null.
            if (close == std::string_view::npos || error != std::errc() || stop != last) return nullptr;
            found = GetConstantElement(found, index);
            name.remove_prefix(close + 1);
        }
        if (!found) return nullptr;
        if (!name.empty())
        {
            if (name[0] != '.') return nullptr;
            name.remove_prefix(1);
            level = &found->members;
            // A trailing dot, as in "Material.", names nothing and gives null.
            if (name.empty()) return nullptr;
        }
    }
    // An empty name never enters the loop, so the result is null.
    return found;
}

} // namespace gfx
