/*
 * Gives each constant a register set and a start register, then builds its constant table entry.
 * ChooseRegisterSet picks the set from the type and any explicit register letter.
 * AllocateShaderRegisters sizes every constant, then makes two passes over a RegisterFiles:
 * explicit ranges are claimed in the first and the rest are placed in the second. Because of that
 * order, an automatic constant cannot take a register that a later explicit one names.
 * MakeConstant lays structure members out in consecutive registers from the constant's start.
 */
#include "platform/gfxshader/ShaderRegisterAllocator.h"

#include <array>
#include <cstdint>
#include <optional>

namespace gfx
{
namespace
{

// One owner table per RegisterSet. The tables are indexed by the enum's integer value, and
// RegisterLimit and RegisterLetter handle four sets.
constexpr size_t kRegisterSets = 4;

std::string RegisterName(RegisterSet set, uint32_t index)
{
    return RegisterLetter(set) + std::to_string(index);
}

// The register file a constant lives in; nothing (and an error) when its
// explicit register does not suit its type.
std::optional<RegisterSet> ChooseRegisterSet(const ShaderUniform& uniform, const ShaderTargetInfo& target,
                                             ShaderDiagnostics& diagnostics)
{
    const ShaderType& type = uniform.type;
    const char letter = uniform.registerLetter;
    const bool boolScalar = type.parameterClass == ParameterClass::Scalar && type.type == ParameterType::Bool;
    const bool intScalarOrVector =
        (type.parameterClass == ParameterClass::Scalar || type.parameterClass == ParameterClass::Vector) &&
        type.type == ParameterType::Int;
    // Anything not matched below, including an explicit 'c' or no letter, uses float registers.
    RegisterSet set = RegisterSet::Float4;
    bool suits = true;
    if (type.IsSampler())
    {
        set = RegisterSet::Sampler;
        // A sampler may have no letter or 's'. Any other explicit letter is an error.
        suits = letter == 0 || letter == 's';
    }
    else if (letter == 'b')
    {
        set = RegisterSet::Bool;
        suits = boolScalar;
    }
    else if (letter == 'i')
    {
        set = RegisterSet::Int4;
        suits = intScalarOrVector;
    }
    else if (letter == 0 && boolScalar && target.boolRegisters > 0)
    {
        set = RegisterSet::Bool;
    }
    else
    {
        // Only an 's' letter is refused for a non-sampler. An error therefore always has a nonzero
        // letter to print.
        suits = letter != 's';
    }
    if (!suits)
    {
        diagnostics.Error(uniform.where, "'" + uniform.name + "' cannot be bound to register " + letter +
                                             std::to_string(uniform.registerIndex));
        return std::nullopt;
    }
    return set;
}

ShaderConstant MakeConstant(const std::string& name, const ShaderType& type, uint32_t elements,
                            RegisterSet set, uint32_t index)
{
    ShaderConstant constant;
    constant.name = name;
    constant.registerSet = set;
    constant.registerIndex = index;
    // For example, a float4x3 (MatrixColumns, 3 columns) array of 2 takes 3 * 2 = 6 registers.
    constant.registerCount = elements * RegistersPerElement(type);
    constant.parameterClass = type.parameterClass;
    constant.type = type.type;
    constant.rows = type.rows;
    constant.columns = type.columns;
    constant.elements = elements;
    // Members take the parent's set and follow one another from its start. Each one begins where
    // the previous member's registers end, and nested structures recurse the same way.
    uint32_t memberIndex = index;
    for (const ShaderMember& member : type.members)
    {
        constant.members.push_back(MakeConstant(member.name, member.type, member.elements, set, memberIndex));
        memberIndex += constant.members.back().registerCount;
    }
    return constant;
}

class RegisterFiles
{
public:
    // Each set gets one entry per register the target offers. An entry holds the uniform index
    // that owns it, or -1 when the register is free.
    explicit RegisterFiles(const ShaderTargetInfo& target) : target_(target)
    {
        for (size_t set = 0; set < kRegisterSets; ++set)
            owners_[set].assign(target.RegisterLimit(static_cast<RegisterSet>(set)), -1);
    }

    // Explicit registers: in range and not shared with another constant.
    bool Claim(const ShaderUniform& uniform, int owner, RegisterSet set, uint32_t count,
               const std::vector<ShaderUniform>& all, ShaderDiagnostics& diagnostics)
    {
        std::vector<int>& file = owners_[static_cast<size_t>(set)];
        // Sums in 64 bits, so a large explicit index plus its count cannot wrap past the end
        // check.
        const uint64_t end = uint64_t{uniform.registerIndex} + count;
        if (end > file.size())
        {
            diagnostics.Error(uniform.where, "'" + uniform.name + "' at " +
                                                 RegisterName(set, uniform.registerIndex) + " needs " +
                                                 std::to_string(count) + " registers; " + target_.name +
                                                 " has " + std::to_string(file.size()));
            return false;
        }
        for (uint32_t r = uniform.registerIndex; r < end; ++r)
        {
            // The stored owner index is what lets the error name the constant already there.
            if (file[r] >= 0)
            {
                diagnostics.Error(uniform.where, "'" + uniform.name + "' at " + RegisterName(set, r) +
                                                     " overlaps '" + all[static_cast<size_t>(file[r])].name +
                                                     "'");
                return false;
            }
            file[r] = owner;
        }
        return true;
    }

    // The lowest free range of count registers.
    std::optional<uint32_t> Place(int owner, RegisterSet set, uint32_t count)
    {
        std::vector<int>& file = owners_[static_cast<size_t>(set)];
        // Counts consecutive free registers and resets on an owned one. With count 2 and owners
        // [0, -1, -1], the run reaches 2 at r = 2, so start = 1. Callers pass a count above 0.
        uint32_t run = 0;
        for (uint32_t r = 0; r < file.size(); ++r)
        {
            run = file[r] >= 0 ? 0 : run + 1;
            if (run == count)
            {
                const uint32_t start = r + 1 - count;
                std::fill(file.begin() + start, file.begin() + r + 1, owner);
                return start;
            }
        }
        return std::nullopt;
    }

private:
    const ShaderTargetInfo& target_;
    std::array<std::vector<int>, kRegisterSets> owners_;
};

} // namespace

// Stops at the first unsuitable binding; ChooseRegisterSet has already reported it.
bool CheckRegisterBindings(const std::vector<ShaderUniform>& uniforms, const ShaderTargetInfo& target,
                           ShaderDiagnostics& diagnostics)
{
    for (const ShaderUniform& uniform : uniforms)
        if (!ChooseRegisterSet(uniform, target, diagnostics)) return false;
    return true;
}

bool AllocateShaderRegisters(const std::vector<ShaderUniform>& uniforms, const ShaderTargetInfo& target,
                             ShaderDiagnostics& diagnostics, std::vector<ShaderConstant>& out)
{
    std::vector<RegisterSet> sets;
    std::vector<uint32_t> counts;
    for (const ShaderUniform& uniform : uniforms)
    {
        const std::optional<RegisterSet> set = ChooseRegisterSet(uniform, target, diagnostics);
        if (!set) return false;
        // The product is computed in 64 bits so that a huge element count is caught by the limit
        // test below rather than wrapping.
        const uint64_t count = uint64_t{uniform.elements} * RegistersPerElement(uniform.type);
        // Rejects constants with no registers, such as an empty structure, and ones larger than
        // the whole set. On a target whose limit for the set is 0 (vs_1_1 has no samplers), any
        // constant of that set fails here.
        if (count == 0 || count > target.RegisterLimit(*set))
        {
            diagnostics.Error(uniform.where, "'" + uniform.name + "' needs " + std::to_string(count) + " " +
                                                 RegisterLetter(*set) + " registers; " + target.name +
                                                 " has " + std::to_string(target.RegisterLimit(*set)));
            return false;
        }
        sets.push_back(*set);
        // Fits in 32 bits, because it was just checked against a 32-bit limit.
        counts.push_back(static_cast<uint32_t>(count));
    }

    RegisterFiles files(target);
    std::vector<uint32_t> indices(uniforms.size());
    for (size_t i = 0; i < uniforms.size(); ++i)
    {
        // First pass: explicit bindings, so that they win over automatic placement regardless of
        // declaration order.
        if (!uniforms[i].registerLetter) continue;
        if (!files.Claim(uniforms[i], static_cast<int>(i), sets[i], counts[i], uniforms, diagnostics))
            return false;
        indices[i] = uniforms[i].registerIndex;
    }
    // Second pass, in declaration order: each unbound constant takes the lowest free run large
    // enough for it.
    for (size_t i = 0; i < uniforms.size(); ++i)
    {
        if (uniforms[i].registerLetter) continue;
        const std::optional<uint32_t> start = files.Place(static_cast<int>(i), sets[i], counts[i]);
        if (!start)
        {
            diagnostics.Error(uniforms[i].where,
                              "no room for '" + uniforms[i].name + "' (" + std::to_string(counts[i]) + " " +
                                  RegisterLetter(sets[i]) + " registers) in " + target.name);
            return false;
        }
        indices[i] = *start;
    }

    // Only reached when every constant has a place. On any failure above, out is left as it was.
    out.clear();
    for (size_t i = 0; i < uniforms.size(); ++i)
        out.push_back(
            MakeConstant(uniforms[i].name, uniforms[i].type, uniforms[i].elements, sets[i], indices[i]));
    return true;
}

} // namespace gfx
