/*
 * Compiles small HLSL programs with CompileShader and checks the constant table each result
 * carries: order, register set, first register, register count, class, type, shape and element
 * count. Includes come from a MemoryIncludes map and macros from the caller. ShaderConstantTable
 * then walks the same table by index, by array element, by structure member or by dotted name.
 * Failing programs are checked only for a null result and for a substring of the messages, which
 * often contains the file and line of the error. CompileOrFail, ExpectTable and ExpectConstant
 * hold the shared assertions.
 */
#include "platform/gfxshader/ShaderCompiler.h"
#include "platform/gfxshader/ShaderConstantTable.h"

#include "tests/platform/gfxshader/ShaderTestSupport.h"

#include <gtest/gtest.h>

namespace gfx
{
namespace
{

using test::MemoryIncludes;

// Holds one expected table row, with the same fields ExpectConstant compares on a ShaderConstant;
// elements is 1 for a constant that is not an array.
struct ExpectedConstant
{
    const char* name;
    RegisterSet set;
    uint32_t index;
    uint32_t count;
    ParameterClass parameterClass;
    ParameterType type;
    uint32_t rows;
    uint32_t columns;
    uint32_t elements;
};

void ExpectConstant(const ShaderConstant* actual, const ExpectedConstant& expected)
{
    // ASSERT leaves the helper at once on null, so the checks below never dereference it; each
    // check is tagged with the name to tell the rows apart.
    ASSERT_NE(actual, nullptr) << expected.name;
    EXPECT_EQ(actual->name, expected.name);
    EXPECT_EQ(actual->registerSet, expected.set) << expected.name;
    EXPECT_EQ(actual->registerIndex, expected.index) << expected.name;
    EXPECT_EQ(actual->registerCount, expected.count) << expected.name;
    EXPECT_EQ(actual->parameterClass, expected.parameterClass) << expected.name;
    EXPECT_EQ(actual->type, expected.type) << expected.name;
    EXPECT_EQ(actual->rows, expected.rows) << expected.name;
    EXPECT_EQ(actual->columns, expected.columns) << expected.name;
    EXPECT_EQ(actual->elements, expected.elements) << expected.name;
}

void ExpectTable(const ShaderCode& code, const std::vector<ExpectedConstant>& expected)
{
    // Stops on a size mismatch before the loop indexes code.constants. The rows are compared by
    // position, so the table order is part of the test.
    ASSERT_EQ(code.constants.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        ExpectConstant(&code.constants[i], expected[i]);
}

ShaderCodePtr CompileOrFail(std::string_view source, std::string_view target,
                            MemoryIncludes* includes = nullptr, std::vector<ShaderMacro> macros = {})
{
    // Every caller compiles the entry point main, and errors name program.hlsl.
    const ShaderCompileResult result =
        CompileShader(source, macros, includes, "main", target, "program.hlsl");
    EXPECT_NE(result.code, nullptr) << result.messages;
    // A successful compile must also give no messages, so a warning fails the test too.
    EXPECT_TRUE(result.code == nullptr || result.messages.empty());
    return result.code;
}

// These short names keep each expected table row on one line.
constexpr auto F4 = RegisterSet::Float4;
constexpr auto S = RegisterSet::Sampler;
constexpr auto Columns = ParameterClass::MatrixColumns;
constexpr auto Rows = ParameterClass::MatrixRows;
constexpr auto Float = ParameterType::Float;

// Unused is never read and must be missing from the table. Lights is pinned to c40, while the
// other float constants are packed upward from c0. The include supplies VS_OUTPUT and
// ViewProjection.
const char* kSkinningProgram = R"(#include "common.h"
float4x4 World;
float4x3 Bones[4];
row_major float4x3 Skin;
float4 Lights[4] : register(c40);
float Fade;
float Unused;
sampler2D HeightMap : register(s2);
bool UseFog;
int LightCount;

VS_OUTPUT main(float4 position : POSITION, float4 indices : BLENDINDICES, float2 uv : TEXCOORD0)
{
    VS_OUTPUT output;
    float3 skinned = mul(position, Bones[(int)indices.x]) + mul(position, Skin);
    float height = tex2Dlod(HeightMap, float4(uv, 0, 0)).r;
    float4 world = mul(float4(skinned, 1), World);
    output.Position = mul(world, ViewProjection);
    for (int i = 0; i < LightCount; ++i)
        output.Position += Lights[i] * height;
    output.Uv = uv;
    output.Fog = UseFog ? Fade : 0;
    return output;
}
)";

TEST(ShaderCompiler, VertexProgramWithMatricesArraysAndAnInclude)
{
    MemoryIncludes includes;
    // The include declares ViewProjection before any constant of the main file, which is why it
    // comes first in the table and takes c0.
    includes.files["common.h"] =
        "struct VS_OUTPUT\n{\n    float4 Position : POSITION;\n"
        "    float2 Uv : TEXCOORD0;\n    float Fog : FOG;\n};\nfloat4x4 ViewProjection;\n";
    // The upper-case target must come back as vs_3_0, and its vs prefix sets the vertex stage.
    const ShaderCodePtr code = CompileOrFail(kSkinningProgram, "VS_3_0", &includes);
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(code->stage, ShaderStage::Vertex);
    EXPECT_EQ(code->target, "vs_3_0");
    EXPECT_EQ(code->entryPoint, "main");
    // The stored source is the preprocessed text, with the include expanded in place.
    EXPECT_NE(code->source.find("float4x4 ViewProjection;"), std::string::npos);
    // Each float4x4 takes 4 registers. Bones is column-major float4x3, so 3 registers times 4
    // elements gives 12, starting at c8. Row-major Skin takes one register per row, 4 at c20. Fade
    // and LightCount take c24 and c25, since Lights sits apart at c40 and UseFog goes to the bool
    // set.
    ExpectTable(*code,
                {
                    {"ViewProjection", F4, 0, 4, Columns, Float, 4, 4, 1},
                    {"World", F4, 4, 4, Columns, Float, 4, 4, 1},
                    {"Bones", F4, 8, 12, Columns, Float, 4, 3, 4},
                    {"Skin", F4, 20, 4, Rows, Float, 4, 3, 1},
                    {"Lights", F4, 40, 4, ParameterClass::Vector, Float, 1, 4, 4},
                    {"Fade", F4, 24, 1, ParameterClass::Scalar, Float, 1, 1, 1},
                    {"HeightMap", S, 2, 1, ParameterClass::Object, ParameterType::Sampler2D, 1, 1, 1},
                    {"UseFog", RegisterSet::Bool, 0, 1, ParameterClass::Scalar, ParameterType::Bool, 1, 1, 1},
                    {"LightCount", F4, 25, 1, ParameterClass::Scalar, ParameterType::Int, 1, 1, 1},
                });

    const ShaderConstantTable table(*code);
    const ShaderConstantTable::Handle bones = table.GetConstant(nullptr, 2);
    // Element 2 of Bones, the third top-level constant, starts at c8 + 2 * 3 = c14 and describes
    // one float4x3 of 3 registers.
    ExpectConstant(table.GetConstantDesc(table.GetConstantElement(bones, 2)),
                   {"Bones", F4, 14, 3, Columns, Float, 4, 3, 1});
    // Each of these gives null. Bones has 4 elements, so index 4 is past the end. A constant with
    // elements 1 has nothing to pick, even at 0. The table holds 9 constants, so index 9 is out of
    // range. A null handle has no description.
    EXPECT_EQ(table.GetConstantElement(bones, 4), nullptr);
    EXPECT_EQ(table.GetConstantElement(table.GetConstant(nullptr, 0), 0), nullptr); // not an array
    EXPECT_EQ(table.GetConstant(nullptr, 9), nullptr);
    EXPECT_EQ(table.GetConstantDesc(nullptr), nullptr);
}

// TAPS is expanded before the table is built, and USE_NORMALMAP comes only from the caller's
// macros. Environment and Plain are declared as plain sampler, yet must appear as SamplerCube and
// Sampler2D, the kinds of lookup made on them.
const char* kFilterProgram = R"(#define TAPS 4
#ifdef USE_NORMALMAP
sampler2D NormalMap;
#endif
sampler2D Diffuse : register(s1);
sampler Environment;
sampler Plain;
float4 Offsets[TAPS];
float4 Tint : register(c0);

float4 Sample(sampler s, float2 uv)
{
    return tex2D(s, uv);
}

float4 main(float2 uv : TEXCOORD0, float3 reflection : TEXCOORD1) : COLOR
{
    float4 color = 0;
    for (int i = 0; i < TAPS; ++i)
        color += tex2D(Diffuse, uv + Offsets[i].xy);
#ifdef USE_NORMALMAP
    color *= tex2D(NormalMap, uv).a;
#endif
    return color * texCUBE(Environment, reflection) * Tint + Sample(Plain, uv);
}
)";

TEST(ShaderCompiler, PixelProgramWithSamplersAndCallerMacros)
{
    const ShaderCodePtr plain = CompileOrFail(kFilterProgram, "ps_2_0");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->stage, ShaderStage::Pixel);
    // The macro has been replaced, and no directive is left in the stored source.
    EXPECT_NE(plain->source.find("float4 Offsets[4];"), std::string::npos);
    EXPECT_EQ(plain->source.find("#define"), std::string::npos);
    // Diffuse keeps its bound s1, so the unbound samplers take s0 and then s2. Tint is pinned to
    // c0, and Offsets follows at c1 to c4.
    ExpectTable(*plain,
                {
                    {"Diffuse", S, 1, 1, ParameterClass::Object, ParameterType::Sampler2D, 1, 1, 1},
                    {"Environment", S, 0, 1, ParameterClass::Object, ParameterType::SamplerCube, 1, 1, 1},
                    {"Plain", S, 2, 1, ParameterClass::Object, ParameterType::Sampler2D, 1, 1, 1},
                    {"Offsets", F4, 1, 4, ParameterClass::Vector, Float, 1, 4, 4},
                    {"Tint", F4, 0, 1, ParameterClass::Vector, Float, 1, 4, 1},
                });

    // A macro with an empty value turns on the NormalMap branch. NormalMap, declared first, takes
    // s0, and Environment and Plain move to s2 and s3 around the fixed s1.
    const ShaderCodePtr normalMapped =
        CompileOrFail(kFilterProgram, "ps_2_0", nullptr, {{"USE_NORMALMAP", ""}});
    ASSERT_NE(normalMapped, nullptr);
    ExpectTable(*normalMapped,
                {
                    {"NormalMap", S, 0, 1, ParameterClass::Object, ParameterType::Sampler2D, 1, 1, 1},
                    {"Diffuse", S, 1, 1, ParameterClass::Object, ParameterType::Sampler2D, 1, 1, 1},
                    {"Environment", S, 2, 1, ParameterClass::Object, ParameterType::SamplerCube, 1, 1, 1},
                    {"Plain", S, 3, 1, ParameterClass::Object, ParameterType::Sampler2D, 1, 1, 1},
                    {"Offsets", F4, 1, 4, ParameterClass::Vector, Float, 1, 4, 4},
                    {"Tint", F4, 0, 1, ParameterClass::Vector, Float, 1, 4, 1},
                });
}

// pack_matrix(row_major) makes row-major the default, and column_major on Thin overrides it. Only
// constants reached from main count: OnlyInHelper through Helper, and OnlyInStatic through
// Derived, which Helper reads. Dead is never called, so OnlyInDeadCode drops out. Wide's size
// comes from the static const Count.
const char* kStructProgram = R"(#pragma pack_matrix(row_major)
struct Light
{
    float3 Position;
    float4 Color;
    float4x4 Shadow;
};
Light Sun;
Light Lamps[2];
float4x4 ViewMatrix;
column_major float2x4 Thin;
float4 OnlyInHelper;
float4 OnlyInDeadCode;
float4 OnlyInStatic;
static const int Count = 2;
static float4 Derived = OnlyInStatic * Count;
float4 Wide[Count * 2];

float4 Helper(float4 v) { return v + OnlyInHelper + Derived; }
float4 Dead() { return OnlyInDeadCode; }

float4 main(float4 position : POSITION) : POSITION
{
    float4 p = mul(position, ViewMatrix) + Sun.Color + Lamps[1].Color + Thin[0] + Wide[3];
    return Helper(p);
}
)";

TEST(ShaderCompiler, StructuresPackingAndReachableConstants)
{
    const ShaderCodePtr code = CompileOrFail(kStructProgram, "vs_2_0");
    ASSERT_NE(code, nullptr);
    constexpr auto Struct = ParameterClass::Struct;
    constexpr auto Void = ParameterType::Void;
    // A Light is Position (1 register), Color (1) and a row-major float4x4 (4), so 6 registers and
    // 3 + 4 + 16 = 23 components, reported as 1 row by 23 columns. Sun takes c0 to c5, the two
    // Lamps take 12 registers from c6, and ViewMatrix starts at c18. Column-major float2x4 Thin
    // needs one register per column.
    ExpectTable(*code, {
                           {"Sun", F4, 0, 6, Struct, Void, 1, 23, 1},
                           {"Lamps", F4, 6, 12, Struct, Void, 1, 23, 2},
                           {"ViewMatrix", F4, 18, 4, Rows, Float, 4, 4, 1},
                           {"Thin", F4, 22, 4, Columns, Float, 2, 4, 1},
                           {"OnlyInHelper", F4, 26, 1, ParameterClass::Vector, Float, 1, 4, 1},
                           {"OnlyInStatic", F4, 27, 1, ParameterClass::Vector, Float, 1, 4, 1},
                           {"Wide", F4, 28, 4, ParameterClass::Vector, Float, 1, 4, 4},
                       });

    const ShaderConstantTable table(*code);
    const ShaderConstantTable::Handle sun = table.GetConstant(nullptr, 0);
    // Member 0 of Sun starts where Sun does, and member 2, Shadow, starts after Position and Color
    // at c2. Light has 3 members, so index 3 is null.
    ExpectConstant(table.GetConstantDesc(table.GetConstant(sun, 0)),
                   {"Position", F4, 0, 1, ParameterClass::Vector, Float, 1, 3, 1});
    ExpectConstant(table.GetConstantDesc(table.GetConstant(sun, 2)),
                   {"Shadow", F4, 2, 4, Rows, Float, 4, 4, 1});
    EXPECT_EQ(table.GetConstant(sun, 3), nullptr);

    // The dotted, indexed name resolves to the member itself: c6 + 6 for Lamps[1], plus 2 for
    // Shadow, gives c14.
    ExpectConstant(table.GetConstantDesc(table.GetConstantByName(nullptr, "Lamps[1].Shadow")),
                   {"Shadow", F4, 14, 4, Rows, Float, 4, 4, 1});
    // An element of a structure array keeps the array's name and has its own member list, moved to
    // its registers; Color in Lamps[1] is at c12 + 1 = c13.
    const ShaderConstantTable::Handle lamp = table.GetConstantElement(table.GetConstant(nullptr, 1), 1);
    ExpectConstant(table.GetConstantDesc(lamp), {"Lamps", F4, 12, 6, Struct, Void, 1, 23, 1});
    ASSERT_EQ(table.GetConstantDesc(lamp)->members.size(), 3u);
    EXPECT_EQ(table.GetConstantDesc(lamp)->members[1].registerIndex, 13u);
    // Each of these gives null: an index past the end, a non-numeric index, an unclosed bracket, a
    // trailing dot, an unknown member, a constant dropped as unreachable, and the empty name.
    for (const char* missing :
         {"Lamps[2]", "Lamps[x]", "Lamps[1", "Sun.", "Sun.Nothing", "OnlyInDeadCode", ""})
        EXPECT_EQ(table.GetConstantByName(nullptr, missing), nullptr) << missing;
}

// The walk a program makes over the table: every constant, then each element
// of an array under the same name with its index appended.
TEST(ShaderCompiler, TableWalkNamesArrayElements)
{
    // Lights[1] and Lights[2] are never read, yet the table keeps all 4 elements.
    const ShaderCodePtr code = CompileOrFail("float4x4 World; float4 Lights[4];\n"
                                             "float4 main(float4 p : POSITION) : POSITION\n"
                                             "{ return mul(p, World) + Lights[0] + Lights[3]; }\n",
                                             "vs_2_0");
    ASSERT_NE(code, nullptr);
    const ShaderConstantTable table(*code);
    std::vector<std::string> names;
    std::vector<uint32_t> registers;
    for (uint32_t i = 0; i < table.GetConstantCount(); ++i)
    {
        const ShaderConstantTable::Handle constant = table.GetConstant(nullptr, i);
        const ShaderConstant* desc = table.GetConstantDesc(constant);
        names.push_back(desc->name);
        registers.push_back(desc->registerIndex);
        // An elements value of 1 marks a non-array, so World adds no element names.
        for (uint32_t j = 0; desc->elements != 1 && j < desc->elements; ++j)
        {
            const ShaderConstant* element = table.GetConstantDesc(table.GetConstantElement(constant, j));
            names.push_back(element->name + "[" + std::to_string(j) + "]");
            registers.push_back(element->registerIndex);
        }
    }
    EXPECT_EQ(names, (std::vector<std::string>{"World", "Lights", "Lights[0]", "Lights[1]", "Lights[2]",
                                               "Lights[3]"}));
    // World takes c0 to c3, and each element of Lights takes one register from c4 on.
    EXPECT_EQ(registers, (std::vector<uint32_t>{0, 4, 4, 5, 6, 7}));
}

TEST(ShaderCompiler, ProfileBoundRegistersApplyToTheirStageOnly)
{
    // Shared has one binding for any vertex program and one for any pixel program, while Tex is
    // bound only for the ps_3_0 profile.
    const char* source = "float4 Shared : register(vs, c8) : register(ps, c2);\n"
                         "sampler2D Tex : register(ps_3_0, s5);\n"
                         "float4 main(float2 uv : TEXCOORD0) : COLOR { return Shared * tex2D(Tex, uv); }\n";
    const ShaderCodePtr pixel = CompileOrFail(source, "ps_3_0");
    ASSERT_NE(pixel, nullptr);
    // Under ps_3_0 the pixel binding c2 and the profile binding s5 both apply.
    EXPECT_EQ(pixel->constants[0].registerIndex, 2u);
    EXPECT_EQ(pixel->constants[1].registerIndex, 5u);
    const ShaderCodePtr older = CompileOrFail(source, "ps_2_0");
    ASSERT_NE(older, nullptr);
    EXPECT_EQ(older->constants[1].registerIndex, 0u); // the ps_3_0 binding does not apply
}

TEST(ShaderCompiler, SourceEndsAtItsTerminator)
{
    // The explicit length 48 keeps the NUL and the text after it: 35 characters of program, the
    // NUL, then 12 of garbage. A plain char pointer would stop at the NUL.
    const std::string source("float4 main() : COLOR { return 0; }\0 garbage {{{", 48);
    EXPECT_NE(CompileOrFail(source, "ps_2_0"), nullptr);
    // A file of no bytes comes as one 0 byte: it has no entry point.
    const ShaderCompileResult empty = CompileShader(std::string_view("\0", 1), {}, nullptr, "main", "ps_2_0");
    EXPECT_EQ(empty.code, nullptr);
    EXPECT_NE(empty.messages.find("entry point 'main' not found"), std::string::npos);
}

// Builds a chain where each S(k) holds one S(k - 1), so the last structure nests `levels` deep.
std::string NestedStructs(int levels)
{
    std::string source = "struct S0 { float4 a; };\n";
    for (int level = 1; level < levels; ++level)
        source += "struct S" + std::to_string(level) + " { S" + std::to_string(level - 1) + " inner; };\n";
    return source;
}

TEST(ShaderCompiler, MalformedProgramsFailWithAMessage)
{
    const std::string main = "\nfloat4 main() : COLOR { return 0; }\n";
    const struct
    {
        std::string source;
        const char* target;
        const char* error;
    } cases[] = {
        {"#include \"missing.h\"" + main, "ps_2_0",
         "program.hlsl(1): error: cannot open include file 'missing.h'"},
        {"flaot4 Tint;" + main, "ps_2_0", "program.hlsl(1): error: unknown type 'flaot4'"},
        {"float4 A float4 B;" + main, "ps_2_0", "',' expected after declaration of 'A'"},
        {"float4 A;\nfloat4 A;" + main, "ps_2_0", "program.hlsl(2): error: redefinition of 'A'"},
        {"void Nothing;" + main, "ps_2_0", "variable declared void"},
        {"float4 A[0];" + main, "ps_2_0", "must have 1 to 65536 elements"},
        {"float4 A[70000];" + main, "ps_2_0", "must have 1 to 65536 elements"},
        {"float4 A[];" + main, "ps_2_0", "needs a size"},
        {"float4 A[Size];" + main, "ps_2_0", "'Size' is not a constant"},
        {"float4 A : register(x3);" + main, "ps_2_0", "invalid register 'x3'"},
        {"float4 A : register(c);" + main, "ps_2_0", "invalid register 'c'"},
        // Bindings that do not suit the type fail even where the constant is never read.
        {"sampler2D T : register(c0);" + main, "ps_2_0", "'T' cannot be bound to register c0"},
        {"float4 A : register(s0);" + main, "ps_2_0", "'A' cannot be bound to register s0"},
        {"float4 A : register(b0);" + main, "ps_2_0", "'A' cannot be bound to register b0"},
        {"struct S { float4 a; sampler2D t; }; S Both;" + main, "ps_2_0", "holding objects is not supported"},
        {"struct S { float4 a; };\nstruct S { float4 b; };" + main, "ps_2_0", "redefinition of type 'S'"},
        {"struct E { };" + main, "ps_2_0", "structure 'E' has no members"},
        {"struct E { void v; };" + main, "ps_2_0", "member 'v' declared void"},
        {NestedStructs(20) + main, "ps_2_0", "structure 'S16' is nested too deeply"},
        {"float4 main() : COLOR { return 0;", "ps_2_0", "'}' expected"},
        {"float4 main() : COLOR { return (0; }", "ps_2_0", "unbalanced '}'"},
        {"float4 other() : COLOR { return 0; }", "ps_2_0", "entry point 'main' not found"},
        {"float4 main() : COLOR;", "ps_2_0", "entry point 'main' not found"},
        {main, "ps_5_0", "invalid target 'ps_5_0'"},
        {"float4x4 A : register(c0);\nfloat4 B : register(c3);\nfloat4 main() : COLOR { return A[0] + B; }",
         "ps_2_0", "program.hlsl(2): error: 'B' at c3 overlaps 'A'"},
        {"float4 Big[40];\nfloat4 main() : COLOR { return Big[0]; }", "ps_2_0",
         "'Big' needs 40 c registers; ps_2_0 has 32"},
        {"float4x4 M : register(c30);\nfloat4 main() : COLOR { return M[0]; }", "ps_2_0",
         "'M' at c30 needs 4 registers; ps_2_0 has 32"},
        {"float4 A[30];\nfloat4 B[3];\nfloat4 main() : COLOR { return A[0] + B[0]; }", "ps_2_0",
         "no room for 'B' (3 c registers) in ps_2_0"},
        {"sampler2D T;\nfloat4 main(float2 uv : TEXCOORD0) : POSITION { return tex2Dlod(T, float4(uv, 0, "
         "0)); }",
         "vs_2_0", "'T' needs 1 s registers; vs_2_0 has 0"},
    };
    // ps_2_0 has 32 c registers here. Big needs 40. M at c30 would need c30 to c33. A[30] leaves
    // only c30 and c31, but B needs 3. A at c0 covers c0 to c3, which B at c3 overlaps.
    for (const auto& c : cases)
    {
        const ShaderCompileResult result =
            CompileShader(c.source, {}, nullptr, "main", c.target, "program.hlsl");
        EXPECT_EQ(result.code, nullptr) << c.source;
        EXPECT_NE(result.messages.find(c.error), std::string::npos) << c.source << "\ngave:\n"
                                                                    << result.messages;
    }
}

// Errors inside function bodies, reported at the line (and file) they are on,
// also after directives, macros and includes.
TEST(ShaderCompiler, SyntaxAndTypeErrorsInBodiesFailAtTheirLines)
{
    MemoryIncludes includes;
    includes.files["helpers.h"] = "float4 Twice(float4 v)\n{\n    return v * * 2;\n}\n";
    const std::string head = "float4x4 World;\nsampler2D Tex;\n";
    const std::string vertex = "float4 main(float4 p : POSITION) : POSITION\n{\n";
    const struct
    {
        std::string source;
        const char* target;
        const char* error;
    } cases[] = {
        {head + vertex + "    return mul(p, World) +++ ;\n}\n", "vs_2_0", "program.hlsl(5): error: "},
        {head + vertex + "    if (p.x > 0)\n        p = -p;\n    }\n    return p;\n}\n", "vs_2_0",
         "program.hlsl(8): error: "},
        {head + vertex + "    return mul(p, World) + Missing;\n}\n", "vs_2_0",
         "program.hlsl(5): error: 'Missing' : unknown variable"},
        {head + vertex + "    float3 q = World;\n    return p;\n}\n", "vs_2_0",
         "program.hlsl(5): error: '=' : cannot convert"},
        {head + "float4 main(float2 uv : TEXCOORD0) : COLOR\n{\n    return tex2D(uv);\n}\n", "ps_2_0",
         "program.hlsl(5): error: 'tex2D' : no matching overloaded function found"},
        {"#define SCALE(x) ((x) * 2)\n#ifdef NOTHING\nfloat4 Unused;\n#endif\n" + head + vertex +
             "    float4 q = SCALE(p);\n    return q +;\n}\n",
         "vs_2_0", "program.hlsl(10): error: "},
        {"#include \"helpers.h\"\n" + head + vertex + "    return Twice(p);\n}\n", "vs_2_0",
         "helpers.h(3): error: "},
    };
    for (const auto& c : cases)
    {
        const ShaderCompileResult result =
            CompileShader(c.source, {}, &includes, "main", c.target, "program.hlsl");
        EXPECT_EQ(result.code, nullptr) << c.source;
        EXPECT_NE(result.messages.find(c.error), std::string::npos) << c.source << "\ngave:\n"
                                                                    << result.messages;
    }
}

// Nesting that would run the front end out of stack, or chains that would take
// it minutes, fail at once; the nesting of real programs passes.
TEST(ShaderCompiler, NestingBeyondTheFrontEndsReachFailsAtOnce)
{
    // `program` wraps a body in a vertex main, and `repeat` joins text the given number of times.
    const auto program = [](const std::string& body)
    { return "float4 main(float4 p : POSITION) : POSITION\n{\n" + body + "\n}\n"; };
    const auto repeat = [](const std::string& text, int times)
    {
        std::string out;
        for (int i = 0; i < times; ++i)
            out += text;
        return out;
    };
    // Ten thousand brackets took it down; the other kinds show the guard at a
    // fraction of what it would take.
    const int n = 2000;
    // Every entry nests: brackets, unary minus, casts, chained assignments, conditionals in the
    // false branch, blocks, nested ifs, and an else-if chain where each else holds the next if.
    const std::string hostile[] = {
        program("return " + repeat("(", 10000) + "p" + repeat(")", 10000) + ";"),
        program("return " + repeat("- ", n) + "p;"),
        program("return " + repeat("(float4)", n) + "p;"),
        program("float4 q;\n" + repeat("q = ", n) + "p;\nreturn q;"),
        program("return " + repeat("p.x > 0 ? p : ", n) + "p;"),
        program(repeat("{", n) + "p = p;" + repeat("}", n) + "\nreturn p;"),
        program(repeat("if (p.x > 0) ", n) + "p = -p;\nreturn p;"),
        program("if (p.x > 0) { p = -p; }\n" + repeat("else if (p.x > 1) { p = p * 2; }\n", n) + "return p;"),
    };
    for (const std::string& source : hostile)
    {
        const ShaderCompileResult result =
            CompileShader(source, {}, nullptr, "main", "vs_3_0", "program.hlsl");
        EXPECT_EQ(result.code, nullptr) << source.substr(0, 80);
        // Each kind must give the same limit message. Source and messages are cut to 80 and 400
        // characters to keep the failure output readable.
        EXPECT_NE(result.messages.find("error: the program nests more than 512 deep"), std::string::npos)
            << source.substr(0, 80) << "\ngave:\n"
            << result.messages.substr(0, 400);
    }
    // Hundreds of sibling branches and a hundred brackets deep are fine.
    const std::string deep = program(repeat("if (p.x > 0) { p = -p; } else { p = p * 2; }\n", 600) +
                                     "return " + repeat("(", 100) + "p" + repeat(")", 100) + ";");
    // The 600 if-else statements are siblings and add no depth, and 100 brackets stay below the
    // limit of 512.
    EXPECT_NE(CompileOrFail(deep, "vs_3_0"), nullptr);
}

TEST(ShaderCompiler, RejectsBadEntryPointAndMacroNames)
{
    const std::string source = "float4 main() : COLOR { return 0; }";
    // An empty entry-point name and a macro name with spaces are each refused with their own
    // message.
    EXPECT_NE(CompileShader(source, {}, nullptr, "", "ps_2_0").messages.find("invalid entry point name"),
              std::string::npos);
    const std::vector<ShaderMacro> macros = {{"NOT A NAME", "1"}};
    EXPECT_NE(CompileShader(source, macros, nullptr, "main", "ps_2_0").messages.find("invalid macro name"),
              std::string::npos);
}

TEST(ShaderCompiler, SkipsEffectFileConstructs)
{
    // Wraps plain HLSL in effect-file syntax: annotations in angle brackets, a sampler_state
    // initializer, a value initializer, a cbuffer, an attribute and a technique block.
    const char* source = R"(texture DiffuseTexture < string UIName = "Diffuse"; >;
sampler2D DiffuseSampler = sampler_state { Texture = <DiffuseTexture>; MinFilter = Linear; };
float4 Color : COLOR0 < string UIWidget = "Color"; > = { 1, 1, 1, 1 };
cbuffer PerFrame : register(b0) { float Time; }
[maxvertexcount(3)]
float4 main(float2 uv : TEXCOORD0) : COLOR { return tex2D(DiffuseSampler, uv) * Color * Time; }
technique Basic { pass P0 { PixelShader = compile ps_2_0 main(); } }
)";
    const ShaderCodePtr code = CompileOrFail(source, "ps_2_0");
    ASSERT_NE(code, nullptr);
    // The texture object is missing from the table. Time from the cbuffer is listed as an ordinary
    // float at c1, after Color at c0.
    ExpectTable(*code,
                {
                    {"DiffuseSampler", S, 0, 1, ParameterClass::Object, ParameterType::Sampler2D, 1, 1, 1},
                    {"Color", F4, 0, 1, ParameterClass::Vector, Float, 1, 4, 1},
                    {"Time", F4, 1, 1, ParameterClass::Scalar, Float, 1, 1, 1},
                });
}

} // namespace
} // namespace gfx
