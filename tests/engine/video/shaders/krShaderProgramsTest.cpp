/*
 * Tests HLSL shader programs, and the shader instances built on them, against a recording D3D9
 * device on the CPU. ProgramTest mounts shader files and compiles them with a description tied to
 * the test device. Tests then Apply programs with a krShaderParams block and a krBindingCache, and
 * read registers, samplers and recorded calls back from the device. Further tests cover the
 * program cache, how compile targets are chosen and what hostile sources print. ShaderDrawTest
 * loads whole .KRS shaders through the device and draws with them, covering technique fallback,
 * fragment states and their skipping, shared descriptions across loads, clones and reloads, and
 * load definitions.
 */
#include "engine/core/config/krPropertyTable.h"
#include "engine/video/shaders/krFixedPixelProgram.h"
#include "engine/video/shaders/krHLSLPrograms.h"
#include "engine/video/shaders/krShaderCompiler.h"
#include "engine/video/shaders/krShaderDefines.h"
#include "engine/video/shaders/krShaderInstance.h"
#include "tests/engine/video/d3d9/D3D9TestObjects.h"
#include "tests/engine/video/shaders/krShaderTestPrograms.h"
#include "tests/support/krConsoleTestSink.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

using gfx::Call;

// A vs_3_0 program with a matrix, a four-element array and a vertex texture fetch from s2, so its
// constant table holds a whole-array record, one record per element and a sampler.
constexpr const char* kLightsProgram = "#define COMPILE_TARGET vs_3_0\n"
                                       "float4x4 World;\nfloat4 Lights[4];\n"
                                       "sampler2D Height : register(s2);\n"
                                       "float4 main(float4 p : POSITION) : POSITION\n"
                                       "{ return mul(p, World) + (Lights[0] + Lights[3]) * "
                                       "tex2Dlod(Height, float4(p.xy, 0, 0)).r; }\n";
constexpr const char* kSamplerProgram =
    "sampler2D Diffuse : register(s3);\n"
    "float4 main(float2 uv : TEXCOORD0) : COLOR { return tex2D(Diffuse, uv); }\n";

class ProgramTest : public ShaderTestMount, public DeviceTest
{
protected:
    explicit ProgramTest(gfx::CapsProfile profile = gfx::CapsProfile::ShaderModel3) : DeviceTest(profile)
    {
        // Every program compiled by this fixture carries this device through the description.
        description.Device = &video;
    }

    // A null text compiles a file already in the Shaders folder, such as Test.vsh, without writing
    // one. The path given to the compiler is always "Shaders\\" plus the name.
    krVertexProgram* Vertex(const std::u16string& name, const char* text,
                            const std::vector<krShaderDefine>& defines = {})
    {
        if (text) files.Put(u"Shaders\\" + name, text);
        return CompileVertexProgram(description, krString(std::u16string_view(u"Shaders\\" + name)), defines);
    }
    krPixelProgram* Pixel(const std::u16string& name, const char* text,
                          const std::vector<krShaderDefine>& defines = {})
    {
        if (text) files.Put(u"Shaders\\" + name, text);
        return CompilePixelProgram(description, krString(std::u16string_view(u"Shaders\\" + name)), defines);
    }

    krShaderDescription description;
};

uint32_t IdOf(const char16_t* name)
{
    return krShaderParams::IdOf(krString(name));
}

TEST_F(ProgramTest, ArraysGiveAWholeRecordAndOnePerElementAndMissingNamesPrintOncePerCache)
{
    ConsoleCapture console(2);
    auto* program = static_cast<krHLSLVertexProgram*>(Vertex(u"Lights.vsh", kLightsProgram));
    ASSERT_NE(program, nullptr);
    std::vector<uint32_t> ids;
    for (const krShaderConstant& constant : program->Constants)
        ids.push_back(constant.Id);
    // The array appears once as a whole ("Lights") and once per element, in declaration order,
    // with the sampler last.
    EXPECT_EQ(ids,
              (std::vector<uint32_t>{IdOf(u"World"), IdOf(u"Lights"), IdOf(u"Lights[0]"), IdOf(u"Lights[1]"),
                                     IdOf(u"Lights[2]"), IdOf(u"Lights[3]"), IdOf(u"Height")}));
    EXPECT_TRUE(program->Constants.back().IsSampler());

    krShaderParams block;
    const float lights[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    // The block holds only the whole array and no Lights[n] entries, so resolving the four element
    // constants finds no parameter and each prints a console line.
    block.SetData(block.AddParam(krString(u"Lights"), krShaderParamArray, false, true), lights,
                  sizeof lights);
    // A float, not a matrix: only its 4 bytes reach the registers.
    block.SetFloat(block.AddParam(krString(u"World"), krShaderParamFloat, false, false), 2.0f);
    TestSurfaceObject height(device(), 0, 4, 4);
    block.SetTexture(block.AddParam(krString(u"Height"), krShaderParamTexture, false, false), &height);

    // The cache starts with two slots, shorter than the constant table, to show that Apply grows
    // it to one slot per constant.
    krBindingCache cache{kBindingUnresolved, kBindingUnresolved};
    program->Apply(&block, cache);
    video.FlushConstants();
    EXPECT_EQ(cache.size(), program->Constants.size()) << "grown to the table";
    EXPECT_EQ(console.Count(u"VertexShader Constant  ("), 4) << "the four element names, once";
    float registers[4 * 4];
    const uint32_t lightsRegister = program->Constants[1].RegisterIndex;
    // Reads four registers of four floats from the array's first register; all 16 floats must
    // equal lights.
    device().GetVertexShaderConstantF(lightsRegister, registers, 4);
    EXPECT_EQ(std::memcmp(registers, lights, sizeof lights), 0);
    float world[8];
    // Reads two registers. The float fills only the first component of the first register, and the
    // second register's first component (world[4]) is not 2.0.
    device().GetVertexShaderConstantF(program->Constants[0].RegisterIndex, world, 2);
    EXPECT_EQ(world[0], 2.0f);
    EXPECT_NE(world[4], 2.0f) << "nothing past the float";
    // D3D9 numbers vertex texture samplers from 257 (D3DVERTEXTEXTURESAMPLER0), so 259 is vertex
    // sampler 2, the register Height was declared at.
    EXPECT_EQ(RecordedCalls(video, {Call::SetTexture}).at(0).args[0], 259u) << "vertex sampler 2";

    // Reusing the same cache keeps the resolved slots, so no new lines print. A different cache,
    // even a longer one, resolves again and prints the four lines anew (4 + 4 = 8).
    program->Apply(&block, cache);
    EXPECT_EQ(console.Count(u"VertexShader Constant  ("), 4) << "resolved once per cache";
    krBindingCache longer(20, kBindingUnresolved);
    program->Apply(&block, longer);
    EXPECT_EQ(longer.size(), 20u) << "a longer cache is not shrunk";
    EXPECT_EQ(console.Count(u"VertexShader Constant  ("), 8);
    // Three Apply calls of the same program send SetVertexShader only once.
    EXPECT_EQ(Count(Call::SetVertexShader), 1u);
    ReleaseVertexProgram(program);
}

TEST_F(ProgramTest, AMissingPixelSamplerUnbindsFromTheSecondCall)
{
    auto* program = Pixel(u"Sampler.psh", kSamplerProgram);
    ASSERT_NE(program, nullptr);
    TestSurfaceObject texture(device(), 0, 4, 4);
    video.SetTexture(3, &texture);
    krShaderParams block;
    krBindingCache cache;
    // The block has no Diffuse, so sampler s3 stays unresolved. The first Apply leaves the texture
    // bound by hand in place, and the second unbinds it.
    program->Apply(&block, cache);
    EXPECT_EQ(video.BoundTextures[3], &texture) << "the first call leaves the sampler";
    program->Apply(&block, cache);
    EXPECT_EQ(video.BoundTextures[3], nullptr);
    ReleasePixelProgram(program);
}

TEST_F(ProgramTest, VertexProgramsSwitchSoftwareProcessingByTheDevice)
{
    krVertexProgram* program = Vertex(u"Test.vsh", nullptr);
    ASSERT_NE(program, nullptr);
    krBindingCache cache;
    for (const bool hardware : {true, false})
    {
        // Two Apply calls per setting give one SetSoftwareVertexProcessing call: 0 with hardware
        // vertex shaders and 1 without. The repeated call sends nothing for the unchanged value.
        video.HardwareVertexShaders = hardware;
        device().GetRecorder().Clear();
        program->Apply(nullptr, cache);
        program->Apply(nullptr, cache);
        const std::vector<gfx::CallRecord> calls = RecordedCalls(video, {Call::SetSoftwareVertexProcessing});
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].args[0], hardware ? 0u : 1u);
        // Apply also leaves texture stage 5 using texture coordinate set 5, and fog off.
        EXPECT_EQ(device().GetTextureStageState(5, gfx::TextureStageState::TexCoordIndex), 5u);
        EXPECT_EQ(device().GetRenderState(gfx::RenderState::FogEnable), 0u);
    }
    ReleaseVertexProgram(program);
}

TEST_F(ProgramTest, TheCacheSharesByPathAndOrderedDefinitions)
{
    const std::vector<krShaderDefine> ab{{krString(u"A"), krString(u"1")}, {krString(u"B"), krString()}};
    const std::vector<krShaderDefine> ba{ab[1], ab[0]};
    // Counts the programs already cached, so the check below sees only the two this test adds.
    const size_t lineShaders = VertexProgramCache().size();
    krVertexProgram* first = Vertex(u"Test.vsh", nullptr, ab);
    // A path that differs only in letter case reaches the same entry. Definitions count in order,
    // though, so ab and ba make two entries.
    krVertexProgram* second = CompileVertexProgram(description, krString(u"SHADERS\\test.VSH"), ab);
    krVertexProgram* third = Vertex(u"Test.vsh", nullptr, ba);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    // The shared entry counts each compile and each release drops one, so after the three releases
    // the cache size is back where it started.
    EXPECT_EQ(first->UseCount, 2);
    EXPECT_NE(first, third);
    EXPECT_EQ(VertexProgramCache().size(), lineShaders + 2);
    for (krVertexProgram* program : {first, second, third})
        ReleaseVertexProgram(program);
    EXPECT_EQ(VertexProgramCache().size(), lineShaders);
}

TEST_F(ProgramTest, TargetsComeFromTheSourceTheDefinitionsAndTheDevice)
{
    // Reads the target the HLSL program was compiled for.
    const auto target = [](krPixelProgram* program)
    { return static_cast<krHLSLPixelProgram*>(program)->Shader->Code().target; };
    krPixelProgram* plain = Pixel(u"Plain.psh", kTestPixelProgram);
    ASSERT_NE(plain, nullptr);
    // With no directive, an SM3 device gives ps_3_0.
    EXPECT_EQ(target(plain), "ps_3_0");
    krPixelProgram* lower =
        Pixel(u"Lower.psh", (std::string("#define compile_target ps_2_a\n") + kTestPixelProgram).c_str());
    ASSERT_NE(lower, nullptr);
    EXPECT_EQ(target(lower), "ps_2_0");
    krVertexProgram* vertex =
        Vertex(u"Old.vsh", (std::string("#define COMPILE_TARGET vs_1_1\n") + kTestVertexProgram).c_str());
    ASSERT_NE(vertex, nullptr);
    EXPECT_EQ(static_cast<krHLSLVertexProgram*>(vertex)->Shader->Code().target, "vs_1_1");
    // The same file as plain, but the ps20 definition makes a separate entry compiled for ps_2_0.
    krPixelProgram* ps20 = Pixel(u"Plain.psh", nullptr, {{krString(u"ps20"), krString(u"1")}});
    ASSERT_NE(ps20, nullptr);
    EXPECT_EQ(target(ps20), "ps_2_0");
    for (krPixelProgram* program : {plain, lower, ps20})
        ReleasePixelProgram(program);
    ReleaseVertexProgram(vertex);
    // Not source at all: a fixed-function program, empty since the file is not XML.
    krPixelProgram* fixed = Pixel(u"Fixed.KRLS", "x");
    ASSERT_NE(fixed, nullptr);
    EXPECT_EQ(static_cast<krFixedPixelProgram*>(fixed)->Stages.size(), 0u);
    ReleasePixelProgram(fixed);
}

class Model14Test : public ProgramTest
{
protected:
    // The same fixture on a device with the ShaderModel14 caps profile.
    Model14Test() : ProgramTest(gfx::CapsProfile::ShaderModel14) {}
};

TEST_F(Model14Test, TheGlobalPS14DefinitionPicksPs14AndPS20GivesNothing)
{
    ConsoleCapture console;
    // The global definitions select ps_1_4 here. Adding PS20, or a source that asks for ps_2_0,
    // gives null on this device with no console line.
    std::vector<krShaderDefine> technique = GlobalShaderDefines();
    krPixelProgram* program = Pixel(u"Plain.psh", kTestPixelProgram, technique);
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(static_cast<krHLSLPixelProgram*>(program)->Shader->Code().target, "ps_1_4");
    ReleasePixelProgram(program);
    technique.push_back({krString(u"PS20"), krString(u"1")});
    EXPECT_EQ(Pixel(u"Plain.psh", nullptr, technique), nullptr);
    EXPECT_EQ(Pixel(u"Two.psh", (std::string("#define COMPILE_TARGET ps_2_0\n") + kTestPixelProgram).c_str()),
              nullptr);
    EXPECT_TRUE(console.Lines().empty());
}

// Each hostile program file gives null and at most the lines it names.
TEST_F(ProgramTest, HostileSourcesGiveALineOrASilentNull)
{
    // what labels the trace. text, length and reportsSize describe the stored stream. pixel
    // chooses Pixel over Vertex. line must appear in at least one console line.
    struct Case
    {
        const char* what;
        std::string text;
        int64_t length;
        bool reportsSize;
        bool pixel;
        const char16_t* line; // null: none
    };
    // A pixel program that declares and sums 300 float constants, which fails to compile.
    std::string manyFloats;
    for (int i = 0; i < 300; ++i)
        manyFloats += "float F" + std::to_string(i) + ";\n";
    manyFloats += "float4 main() : COLOR { return F0";
    for (int i = 1; i < 300; ++i)
        manyFloats += " + F" + std::to_string(i);
    manyFloats += "; }\n";
    // Two headers that include each other, for the circular-include case.
    files.Put(u"Shaders\\Loop1.h", "#include \"Loop2.h\"\n");
    files.Put(u"Shaders\\Loop2.h", "#include \"Loop1.h\"\n");
    // A stream that reports no size gives null with no console output. For the 10 MB case, 10 <<
    // 20 is 10,485,760 bytes, passed as the stream length, and the compiler refuses the file by
    // size.
    const Case cases[] = {
        {"an empty source", "", 0, true, false,
         u"ShaderFactory: Error compiling vertex shader ^1Shaders\\Hostile: "},
        {"a stream without size", kTestVertexProgram, 0, false, false, nullptr},
        {"a missing include", "#include \"Gone.h\"\n", 0, true, false,
         u"krShaderCompiler: Gone.h is not found while compiling Shaders\\Hostile"},
        {"includes in a circle", "#include \"Loop1.h\"\n", 0, true, true,
         u"ShaderFactory: Error compiling pixel shader ^1Shaders\\Hostile: "},
        {"a syntax error", "float4 main( : COLOR {", 0, true, true, u"#define WIN32 1"},
        {"the directive as the last bytes", "#define COMPILE_TARGET", 0, true, false,
         u"ShaderFactory: Error compiling vertex shader ^1Shaders\\Hostile: "},
        {"an unknown target", std::string("#define COMPILE_TARGET ps_9_9\n") + kTestPixelProgram, 0, true,
         true, u"ShaderFactory: Error compiling pixel shader ^1Shaders\\Hostile: "},
        {"300 float constants in a pixel program", manyFloats, 0, true, true,
         u"ShaderFactory: Error compiling pixel shader ^1Shaders\\Hostile: "},
        {"a syntax error in a body",
         "float4x4 World;\nfloat4 main(float4 p : POSITION) : POSITION\n{\n    return mul(p, World) +++ "
         ";\n}\n",
         0, true, false, u"Shaders\\Hostile(4): error: "},
        {"a type error in a body",
         "float4 Tint;\nfloat4 main() : COLOR\n{\n    float3x3 m = Tint;\n    return Tint;\n}\n", 0, true,
         true, u"Shaders\\Hostile(4): error: '=' : cannot convert"},
        {"a 10 MB source", "// padding\n", 10 << 20, true, false,
         u"krShaderCompiler: Shaders\\Hostile is larger than"},
    };
    // WIN32=1 is a global definition for every case; the syntax-error case expects its "#define
    // WIN32 1" line in the output. The definitions are cleared after the loop so later tests start
    // with none.
    GlobalShaderDefines() = {{krString(u"WIN32"), krString(u"1")}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ConsoleCapture console;
        // Each case overwrites the same Shaders\\Hostile file, so compiling with null text reads
        // this case's contents.
        files.Put(u"Shaders\\Hostile", c.text, c.length, c.reportsSize);
        const bool built =
            c.pixel ? Pixel(u"Hostile", nullptr) != nullptr : Vertex(u"Hostile", nullptr) != nullptr;
        EXPECT_FALSE(built);
        if (c.line)
            EXPECT_GE(console.Count(c.line), 1);
        else
            EXPECT_TRUE(console.Lines().empty());
    }
    GlobalShaderDefines().clear();
}

} // namespace

namespace
{

// Shaders loaded through the device, drawn with the device's draws.
class ShaderDrawTest : public ProgramTest
{
protected:
    ShaderDrawTest()
    {
        // The draws in DrawWith need a bound vertex stream, index buffer and vertex format; these
        // stay set for the whole test.
        video.SetInstanceStreams(0, vertices.get());
        video.SetIndexBuffer(indices.get());
        video.SetVertexFormat(format.get());
    }
    // Clears the bound shader before the members, including the shaders in loaded, are destroyed.
    ~ShaderDrawTest() override { video.SetShader(nullptr, 0, 0); }

    std::unique_ptr<krVertexBuffer> vertices{video.CreateVertexBuffer(16, 8, false, true)};
    std::unique_ptr<krIndexBuffer> indices{video.CreateIndexBuffer(12, 8, false, true)};
    std::unique_ptr<krVertexFormat> format{video.CreateVertexFormat({{0, 0, 2, 0, 0, 0}})};
    krShaderInstance& Load(const std::u16string& name, const std::string& text)
    {
        files.Put(u"Shaders\\" + name, text);
        // Loads with an empty property table, so there are no load definitions. The fixture owns
        // the result through loaded.
        loaded.emplace_back(video.LoadShader(krString(std::u16string_view(name)), krPropertyTable()));
        return static_cast<krShaderInstance&>(*loaded.back());
    }
    // Clears the recorder first, so the returned number counts only this scene's draws. passKey
    // goes into the material and chooses the pass.
    size_t DrawWith(krShaderInstance& shader, int32_t passKey = 0)
    {
        device().GetRecorder().Clear();
        const krMaterial material{0, passKey, 0, 0};
        video.BeginScene();
        video.DrawIndexedTriangles(0, &shader, &material, {0, 3, 0, 3});
        video.EndScene();
        return device().GetRecorder().Draws().size();
    }

    std::vector<std::unique_ptr<krShader>> loaded;
};

TEST_F(ShaderDrawTest, ValidationFallsBackToTheNextTechniqueOrRefusesTheStyle)
{
    ConsoleCapture console;
    // Three techniques with DetailID 3, 1 and 1, each with one pass using the same programs.
    const std::string two =
        "<Shader><Style Name='Default'/><Technique DetailID='3'/><Pass/>"
        "<Fragment VShader='Test.vsh' PShader='Test.psh'/>"
        "<Technique DetailID='1'/><Pass/><Fragment VShader='Test.vsh' PShader='Test.psh'/>"
        "<Technique DetailID='1'/><Pass/><Fragment VShader='Test.vsh' PShader='Test.psh'/></Shader>";
    krShaderInstance& shader = Load(u"Fallback.KRS", two);
    krShaderDescription& description = *shader.GetDescription();
    // Detail 2 skips the DetailID 3 technique, and of the two at 1 the last one, index 2, is
    // taken.
    description.Detail = 2;
    EXPECT_TRUE(shader.Validate(0, 0));
    EXPECT_EQ(description.Styles[0].SelectedTechnique, 2) << "the last technique of the nearest lower detail";

    description.ResetValidation();
    description.Styles[0].SelectedTechnique = 0;
    description.Detail = 0;
    // The first validation tried fails, so technique 1 is selected after technique 0.
    device().Failures().FailValidate(gfx::Result::InvalidCall, 1);
    EXPECT_TRUE(shader.Validate(0, 0));
    EXPECT_EQ(description.Styles[0].SelectedTechnique, 1) << "the first failed, the second passed";

    description.ResetValidation();
    description.Styles[0].SelectedTechnique = 0;
    // With three failures every technique fails: Validate returns false, the style is marked -1
    // with one console line, and the style offers no fragments.
    device().Failures().FailValidate(gfx::Result::InvalidCall, 3);
    EXPECT_FALSE(shader.Validate(0, 0));
    EXPECT_EQ(description.Styles[0].SelectedTechnique, -1);
    EXPECT_EQ(console.Count(u"Shader 'Shaders\\Fallback.KRS', style 'Default' failed to validate"), 1);
    EXPECT_EQ(shader.FragmentCount(0, 0), 0);

    description.ResetValidation();
    description.Styles[0].SelectedTechnique = 0;
    // Without strict validation, Validate still succeeds when all three fail, and takes the last
    // technique, 2.
    shader.SetValidation(false);
    device().Failures().FailValidate(gfx::Result::InvalidCall, 3);
    EXPECT_TRUE(shader.Validate(0, 0)) << "without strict validation the last technique is taken";
    EXPECT_EQ(description.Styles[0].SelectedTechnique, 2);
}

TEST_F(ShaderDrawTest, FragmentsSetMirroredCullingStencilFromAParameterAndClipPlanes)
{
    ConsoleCapture console;
    krShaderInstance& shader = Load(
        u"States.KRS", "<Shader><Style Name='Default'/><Technique/><Pass/>"
                       "<Fragment VShader='Test.vsh' PShader='Test.psh' Culling='CW' AlphaTest='Always'/>"
                       "<Stencil Enable='1' Enable2='1' RefID='StencilValue'/></Shader>");
    krShaderFragment& fragment = shader.GetDescription()->Styles[0].Techniques[0].Passes[0].Fragments[0];
    // Four clip planes named by parameter. Plane0 and Plane2 are full 16-byte vectors, Missing has
    // no parameter, and Short holds only 8 bytes.
    fragment.ClipPlanes = {IdOf(u"Plane0"), IdOf(u"Missing"), IdOf(u"Plane2"), IdOf(u"Short")};
    // The stencil reference comes from this float: 3.9 reaches StencilRef as 3.
    shader.SetFloat(shader.AddParam(krString(u"StencilValue"), krShaderParamFloat, false, false), 3.9f);
    const float plane[4] = {0, 0, 1, -2};
    const float viewProj[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    for (const char16_t* name : {u"Plane0", u"Plane2"})
        shader.SetData(shader.AddParam(krString(name), krShaderParamVector, false, true), plane, 16);
    shader.SetData(shader.AddParam(krString(u"Short"), krShaderParamVector, false, true), plane, 8);
    shader.SetData(shader.AddParam(krString(u"ViewProj"), krShaderParamMatrix, false, true), viewProj, 48);
    // One mirror turns CW culling into CCW, which D3D9 numbers 3; a second mirror cancels it back
    // to CW, numbered 2.
    video.AddMirror(1);
    ASSERT_EQ(DrawWith(shader), 1u);
    EXPECT_EQ(device().GetRenderState(gfx::RenderState::CullMode), 3u) << "CW mirrored";
    EXPECT_EQ(device().GetRenderState(gfx::RenderState::AlphaTestEnable), 0u);
    EXPECT_EQ(device().GetRenderState(gfx::RenderState::StencilRef), 3u);
    EXPECT_EQ(device().GetRenderState(gfx::RenderState::TwoSidedStencilMode), 1u);
    // Each plane keeps its index in the list, so only bits 0 and 2 are set: 1 + 4 = 5.
    EXPECT_EQ(device().GetRenderState(gfx::RenderState::ClipPlaneEnable), 5u)
        << "the missing plane and the one shorter than a plane are left out";
    float set[4];
    // Slot 2 holds Plane2, with its z and w as given.
    device().GetClipPlane(2, set);
    EXPECT_EQ(set[2], 1.0f);
    EXPECT_EQ(set[3], -2.0f);
    video.AddMirror(1);
    EXPECT_EQ(DrawWith(shader), 1u);
    EXPECT_EQ(device().GetRenderState(gfx::RenderState::CullMode), 2u);
}

TEST_F(ShaderDrawTest, FragmentStatesStillSetAreSkippedUntilMirroringTheStencilValueOrAStateChanges)
{
    krShaderInstance& shader =
        Load(u"Held.KRS", "<Shader><Style Name='Default'/><Technique/><Pass/>"
                          "<Fragment VShader='Test.vsh' PShader='Test.psh' Culling='CW'"
                          " ZWrite='0'/><Stencil Enable='1' RefID='StencilValue'/></Shader>");
    const uint32_t stencil = shader.AddParam(krString(u"StencilValue"), krShaderParamFloat, false, false);
    shader.SetFloat(stencil, 3);
    const krMaterial material{0, 0, 0, 0};
    video.BeginScene();
    // Draws within one scene: the scene's start sets states of its own.
    const auto statesSent = [&]
    {
        device().GetRecorder().Clear();
        video.DrawIndexedTriangles(0, &shader, &material, {0, 3, 0, 3});
        EXPECT_EQ(device().GetRecorder().Draws().size(), 1u);
        return Count(Call::SetRenderState);
    };
    const auto state = [&](gfx::RenderState s) { return device().GetRenderState(s); };
    // The first draw sets the fragment states; the second, with nothing changed, sends none.
    EXPECT_GT(statesSent(), 0u);
    EXPECT_EQ(statesSent(), 0u);
    // Each mirror change resends one state, the cull mode; a new stencil value resends only
    // StencilRef.
    video.AddMirror(1);
    EXPECT_EQ(statesSent(), 1u);
    EXPECT_EQ(state(gfx::RenderState::CullMode), 3u) << "CW mirrored";
    video.AddMirror(-1);
    EXPECT_EQ(statesSent(), 1u);
    EXPECT_EQ(state(gfx::RenderState::CullMode), 2u);
    shader.SetFloat(stencil, 5);
    EXPECT_EQ(statesSent(), 1u);
    EXPECT_EQ(state(gfx::RenderState::StencilRef), 5u);
    // A ZWriteEnable change made outside the shader is reset to the fragment's 0 on the next draw,
    // and after that nothing is resent.
    video.SetRenderState(gfx::RenderState::ZWriteEnable, 1);
    EXPECT_EQ(statesSent(), 1u);
    EXPECT_EQ(state(gfx::RenderState::ZWriteEnable), 0u);
    EXPECT_EQ(statesSent(), 0u);
    video.EndScene();
}

TEST_F(ShaderDrawTest, LoadsShareADescriptionAndAReloadThatLostAPassStillDraws)
{
    // Two passes, the second with Index 1: pass key 0 draws both passes and pass key 1 draws one.
    const std::string twoPasses = "<Shader>" + TestStyleText(2) + "<Pass Index='1'/>" +
                                  "<Fragment VShader='Test.vsh' PShader='Test.psh'/></Shader>";
    krShaderInstance& a = Load(u"Shared.KRS", twoPasses);
    // Loading the same name again reuses the first description, and Clone takes a third reference.
    loaded.emplace_back(video.LoadShader(krString(u"Shared.KRS"), krPropertyTable()));
    auto& b = static_cast<krShaderInstance&>(*loaded.back());
    EXPECT_EQ(a.GetDescription(), b.GetDescription());
    EXPECT_EQ(a.GetDescription()->RefCount, 2);
    std::unique_ptr<krShader> clone(a.Clone());
    EXPECT_EQ(a.GetDescription()->RefCount, 3);
    EXPECT_EQ(DrawWith(a, 1), 1u);
    EXPECT_EQ(DrawWith(a, 0), 2u);

    // The reloaded file has only one pass, so a with pass key 1 now draws that single pass.
    files.Put(u"Shaders\\Shared.KRS", TestShaderText(1));
    video.ReloadShaders();
    EXPECT_EQ(DrawWith(a, 1), 1u) << "a pass key it lost draws the first pass";
    EXPECT_EQ(DrawWith(static_cast<krShaderInstance&>(*clone), 0), 1u) << "the clone kept its old caches";

    ConsoleCapture console;
    // The stats list the shared description once, with its count of three.
    video.PrintResourceStats(0);
    EXPECT_EQ(console.Count(u"Loaded shader Shaders\\Shared.KRS"), 1);
    EXPECT_EQ(console.Count(u"RefCount = 3"), 1);
    const krShaderDescription* shared = a.GetDescription();
    loaded.clear();
    clone.reset();
    // Once every load and the clone are gone, the registry no longer lists the shared description.
    for (const auto& [key, description] : ShaderDescriptionRegistry())
        EXPECT_NE(description, shared);
}

TEST_F(ShaderDrawTest, DefinitionsMakeTheirOwnDescriptionAndDetailChoosesAgain)
{
    files.Put(u"Shaders\\Defined.KRS", TestShaderText(1));
    krPropertyTable high;
    // HIGH=1 in the load table becomes a load definition, so this load gets its own description
    // rather than sharing the plain one.
    high.EnsureBlock();
    high.Set(krString(u"HIGH"), krString(u"1"));
    std::unique_ptr<krShader> plain(video.LoadShader(krString(u"Defined.KRS"), krPropertyTable()));
    std::unique_ptr<krShader> defined(video.LoadShader(krString(u"Defined.KRS"), high));
    auto& a = static_cast<krShaderInstance&>(*plain);
    auto& b = static_cast<krShaderInstance&>(*defined);
    ASSERT_NE(a.GetDescription(), b.GetDescription());
    EXPECT_EQ(b.GetDescription()->LoadDefines.size(), 1u);
    EXPECT_TRUE(a.SortsBefore(b)) << "in the order the descriptions were made";
    EXPECT_FALSE(b.SortsBefore(a));

    // Before Validate the style is not valid and StyleValidity is 0; after it, the style is valid
    // and StyleValidity is 1.
    EXPECT_FALSE(a.IsStyleValid(0)) << "not validated yet";
    EXPECT_EQ(a.StyleValidity(0, 0), 0);
    EXPECT_TRUE(a.Validate(0, 0));
    EXPECT_TRUE(a.IsStyleValid(0));
    EXPECT_EQ(a.StyleValidity(0, 0), 1);
    // Changing the device's shader detail drops a's validation and sets b's Detail to 1 too. The
    // detail is set back to 0 at the end.
    video.SetShaderDetail(1);
    EXPECT_FALSE(a.IsStyleValid(0)) << "chosen again at the next validation";
    EXPECT_EQ(b.GetDescription()->Detail, 1);
    video.SetShaderDetail(0);
}

} // namespace
