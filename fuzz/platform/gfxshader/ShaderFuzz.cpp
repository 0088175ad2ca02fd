// The shader compiler on fuzz-made programs, macros and include files: a
// program compiles to a consistent constant table or fails with a message,
// every include it opens is closed, and its preprocessed text compiles again
// to the same table.
#include "fuzz/platform/gfxshader/ShaderFuzzInput.h"
#include "fuzz/support/FuzzCheck.h"
#include "platform/gfxshader/ShaderConstantTable.h"
#include "platform/gfxshader/ShaderTarget.h"

#include <optional>
#include <set>
#include <string>

namespace
{

// Serves the input's include files and checks how the compiler uses them.
class FuzzIncludes : public gfx::ShaderIncludeHandler
{
public:
    explicit FuzzIncludes(const fuzz::ShaderFuzzInput& input) : input_(input) {}
    ~FuzzIncludes() override { FUZZ_CHECK(open_.empty()); }

    int32_t Open(gfx::ShaderIncludeKind, const char* fileName, const void* parentData, const void** data,
                 uint32_t* bytes) override
    {
        FUZZ_CHECK(parentData == input_.source.data() || open_.contains(parentData));
        for (const auto& [name, text] : input_.files)
            if (name == fileName)
            {
                *data = text.data();
                *bytes = uint32_t(text.size());
                open_.insert(text.data());
                return 0;
            }
        return 1;
    }

    int32_t Close(const void* data) override
    {
        const auto it = open_.find(data);
        FUZZ_CHECK(it != open_.end());
        open_.erase(it);
        return 0;
    }

private:
    const fuzz::ShaderFuzzInput& input_;
    std::multiset<const void*> open_;
};

bool SameConstants(const std::vector<gfx::ShaderConstant>& a, const std::vector<gfx::ShaderConstant>& b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].name != b[i].name || a[i].registerSet != b[i].registerSet ||
            a[i].registerIndex != b[i].registerIndex || a[i].registerCount != b[i].registerCount ||
            a[i].parameterClass != b[i].parameterClass || a[i].type != b[i].type || a[i].rows != b[i].rows ||
            a[i].columns != b[i].columns || a[i].elements != b[i].elements ||
            !SameConstants(a[i].members, b[i].members))
            return false;
    return true;
}

// Members lie within the registers of their structure's first element.
void CheckMembers(const gfx::ShaderConstant& constant)
{
    const uint32_t elementEnd = constant.registerIndex + constant.registerCount / constant.elements;
    for (const gfx::ShaderConstant& member : constant.members)
    {
        FUZZ_CHECK(member.registerSet == constant.registerSet);
        FUZZ_CHECK(member.registerIndex >= constant.registerIndex);
        FUZZ_CHECK(member.registerIndex + member.registerCount <= elementEnd);
        CheckMembers(member);
    }
}

// Every constant fits its register file, none shares a register, and the
// table finds each one by its name and each element of an array.
void CheckConstants(const gfx::ShaderCode& code, const gfx::ShaderTargetInfo& target)
{
    std::set<std::pair<gfx::RegisterSet, uint32_t>> used;
    std::set<std::string> names;
    const gfx::ShaderConstantTable table(code);
    for (const gfx::ShaderConstant& constant : code.constants)
    {
        FUZZ_CHECK(!constant.name.empty() && names.insert(constant.name).second);
        FUZZ_CHECK(constant.elements >= 1 && constant.registerCount >= constant.elements);
        FUZZ_CHECK(uint64_t(constant.registerIndex) + constant.registerCount <=
                   target.RegisterLimit(constant.registerSet));
        for (uint32_t r = 0; r < constant.registerCount; ++r)
            FUZZ_CHECK(used.insert({constant.registerSet, constant.registerIndex + r}).second);
        CheckMembers(constant);
        const gfx::ShaderConstantTable::Handle handle = table.GetConstantByName(nullptr, constant.name);
        FUZZ_CHECK(handle && table.GetConstantDesc(handle)->registerIndex == constant.registerIndex);
        if (constant.elements > 1)
        {
            FUZZ_CHECK(table.GetConstantElement(handle, constant.elements - 1) != nullptr);
            FUZZ_CHECK(table.GetConstantElement(handle, constant.elements) == nullptr);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fuzz::ShaderFuzzInput input =
        fuzz::ParseShaderFuzzInput(std::string_view(reinterpret_cast<const char*>(data), size));
    gfx::ShaderCompileResult result;
    {
        FuzzIncludes includes(input);
        result = gfx::CompileShader(input.source, input.macros, &includes, input.entry, input.target);
    }
    // Either a program or why not.
    FUZZ_CHECK((result.code != nullptr) == result.messages.empty());
    if (!result.code) return 0;

    const gfx::ShaderCode& code = *result.code;
    const std::optional<gfx::ShaderTargetInfo> target = gfx::FindShaderTarget(input.target);
    FUZZ_CHECK(target && code.target == target->name && code.stage == target->stage);
    FUZZ_CHECK(code.entryPoint == input.entry);
    CheckConstants(code, *target);

    // The preprocessed text stands on its own: no macros, no includes.
    const gfx::ShaderCompileResult again =
        gfx::CompileShader(code.source, {}, nullptr, input.entry, input.target);
    FUZZ_CHECK(again.code != nullptr);
    FUZZ_CHECK(SameConstants(again.code->constants, code.constants));
    return 0;
}
