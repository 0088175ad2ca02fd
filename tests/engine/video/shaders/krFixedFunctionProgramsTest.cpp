/*
 * Tests the fixed-function vertex and pixel programs compiled from KRLS stage files. The fixture
 * writes a file into the test file set, compiles it for its device and releases every program it
 * made. Each test applies programs with a parameter block and a binding cache, then reads back
 * stage states, render states, transforms and the material, or counts recorded calls. They cover
 * defaults, limits on stages and coordinate sets, bad input, and which applies send state and
 * which are filtered out.
 */
#include "engine/video/shaders/krFixedPixelProgram.h"
#include "engine/video/shaders/krFixedVertexProgram.h"
#include "engine/video/shaders/krShaderCompiler.h"
#include "engine/video/shaders/krShaderDescription.h"
#include "engine/video/shaders/krShaderParams.h"
#include "tests/engine/video/d3d9/D3D9TestObjects.h"
#include "tests/engine/video/shaders/krShaderTestPrograms.h"
#include "tests/support/krConsoleTestSink.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{

using gfx::Call;
using gfx::TextureStageState;

class FixedFunctionTest : public ShaderTestMount, public DeviceTest
{
protected:
    // Every program compiled through Vertex and Pixel draws with this fixture's device.
    FixedFunctionTest() { description.Device = &video; }
    ~FixedFunctionTest() override
    {
        // Only non-null programs were stored, so each entry here is a program to release.
        for (krVertexProgram* program : vertexPrograms)
            ReleaseVertexProgram(program);
        for (krPixelProgram* program : pixelPrograms)
            ReleasePixelProgram(program);
    }

    // Writes the text as Shaders\name and compiles it; a failed compile gives null and is not
    // stored, and any other result is cast to the fixed-function kind.
    krFixedVertexProgram* Vertex(const std::u16string& name, const std::string& text)
    {
        files.Put(u"Shaders\\" + name, text);
        krVertexProgram* program =
            CompileVertexProgram(description, krString(std::u16string_view(u"Shaders\\" + name)), {});
        if (program) vertexPrograms.push_back(program);
        return static_cast<krFixedVertexProgram*>(program);
    }
    krFixedPixelProgram* Pixel(const std::u16string& name, const std::string& text)
    {
        files.Put(u"Shaders\\" + name, text);
        krPixelProgram* program =
            CompilePixelProgram(description, krString(std::u16string_view(u"Shaders\\" + name)), {});
        if (program) pixelPrograms.push_back(program);
        return static_cast<krFixedPixelProgram*>(program);
    }
    // Reads back what the device holds for one stage's state.
    uint32_t Stage(uint32_t stage, TextureStageState state)
    {
        return device().GetTextureStageState(stage, state);
    }

    krShaderDescription description;
    std::vector<krVertexProgram*> vertexPrograms;
    std::vector<krPixelProgram*> pixelPrograms;
};

// Builds a root of n identical Stage elements, e.g. Stages(2, "Texture=''") gives <Root><Stage
// Texture=''/><Stage Texture=''/></Root>.
std::string Stages(int n, const char* attributes = "")
{
    std::string text = "<Root>";
    for (int i = 0; i < n; ++i)
        text += std::string("<Stage ") + attributes + "/>";
    return text + "</Root>";
}

TEST_F(FixedFunctionTest, ABareStageModulatesTextureByDiffuseAndTheRestAreOffAndAreNotSentTwice)
{
    krFixedPixelProgram* program = Pixel(u"One.KRLS", Stages(1));
    ASSERT_NE(program, nullptr);
    krShaderParams block;
    krBindingCache cache;
    program->Apply(&block, cache);
    // By the render-state word table, ColorArg2's 0 is Diffuse and ResultArg's 1 is Current.
    EXPECT_EQ(Stage(0, TextureStageState::ColorOp), 4u);
    EXPECT_EQ(Stage(0, TextureStageState::ColorArg1), 2u);
    EXPECT_EQ(Stage(0, TextureStageState::ColorArg2), 0u);
    EXPECT_EQ(Stage(0, TextureStageState::AlphaOp), 4u);
    EXPECT_EQ(Stage(0, TextureStageState::ResultArg), 1u);
    // The remaining stages get ColorOp and AlphaOp 1, Disable in the word table.
    for (uint32_t stage = 1; stage < 8; ++stage)
    {
        EXPECT_EQ(Stage(stage, TextureStageState::ColorOp), 1u);
        EXPECT_EQ(Stage(stage, TextureStageState::AlphaOp), 1u);
    }
    EXPECT_EQ(device().GetRenderState(gfx::RenderState::TextureFactor), 0xFFFFFFFFu);
    // A second apply with the same cache finds every stage state already in place and sends none.
    device().GetRecorder().Clear();
    program->Apply(&block, cache);
    EXPECT_EQ(Count(Call::SetTextureStageState), 0u);
}

TEST_F(FixedFunctionTest, CanRunCountsBlendStagesAndTexturedStages)
{
    // Eight stages are one too many for the device, so compilation gives null and nothing is
    // stored; seven compile.
    EXPECT_EQ(Pixel(u"Eight.KRLS", Stages(8)), nullptr) << "a device of 8 blend stages runs 7";
    EXPECT_NE(Pixel(u"Seven.KRLS", Stages(7)), nullptr);
    krFixedPixelProgram* untextured = Pixel(u"Empty.KRLS", Stages(1, "Texture=''"));
    ASSERT_NE(untextured, nullptr);
    // An empty Texture attribute leaves the stage with no texture parameter.
    EXPECT_EQ(untextured->Stages[0].Texture, kNoShaderParam);
}

TEST_F(FixedFunctionTest, CoordinateSourcesAndHostileFilesGiveALineAndAUsableProgram)
{
    ConsoleCapture console(2);
    krFixedVertexProgram* bare = Vertex(u"Bare.KRLS", Stages(2));
    ASSERT_NE(bare, nullptr);
    // With no TexCoordSource a stage uses the coordinate set of its own index.
    EXPECT_EQ(bare->Stages[0].TexCoordIndex, 0u);
    EXPECT_EQ(bare->Stages[1].TexCoordIndex, 1u);
    krFixedVertexProgram* sources = Vertex(
        u"Sources.KRLS", "<Root><Stage TexCoordSource='1.CamSpaceReflection'/><Stage TexCoordSource='2'/>"
                         "<Stage TexCoordSource='99999999999.SphereMap'/></Root>");
    ASSERT_NE(sources, nullptr);
    // The number before the dot is the set, in the low word, and the named mode goes in the high
    // word: 1.CamSpaceReflection gives 0x30001.
    EXPECT_EQ(sources->Stages[0].TexCoordIndex, 0x30001u);
    EXPECT_EQ(sources->Stages[1].TexCoordIndex, 2u);
    // A set past 7 is refused with one console line, and the stage keeps its own set 2 with the
    // SphereMap mode, so 0x40002.
    EXPECT_EQ(sources->Stages[2].TexCoordIndex, 0x40002u) << "the stage's own set";
    EXPECT_EQ(console.Count(u"99999999999.SphereMap is not one of 0 to 7"), 1);

    krFixedVertexProgram* many = Vertex(u"Many.KRLS", Stages(20));
    ASSERT_NE(many, nullptr);
    // Twenty stages are cut to the first 8 with a single line, not one line per dropped stage.
    EXPECT_EQ(many->Stages.size(), 8u);
    EXPECT_EQ(console.Count(u"stages beyond the first 8 are ignored"), 1);

    krFixedPixelProgram* broken = Pixel(u"Broken.KRLS", "<Root><Stage ColorOp='Add'/><Stage><Oops></Root>");
    ASSERT_NE(broken, nullptr);
    // Despite the malformed Oops element, both Stage elements count and the program is still made,
    // with the error reported once.
    EXPECT_EQ(broken->Stages.size(), 2u);
    EXPECT_EQ(console.Count(u"Shaders\\Broken.KRLS contains errors"), 1);

    krFixedPixelProgram* unknown = Pixel(u"Unknown.KRLS", Stages(1, "ColorOp='Bogus' Texture=''"));
    ASSERT_NE(unknown, nullptr);
    // An unknown ColorOp is logged once at compile time and the program is still made.
    EXPECT_EQ(console.Count(u"BlendOp Bogus is invalid"), 1);
    krShaderParams block;
    krBindingCache cache;
    unknown->Apply(&block, cache);
    EXPECT_EQ(Stage(0, TextureStageState::ColorOp), 0x7FFFFFFFu) << "sent as it is";
}

TEST_F(FixedFunctionTest, TheIdentityIsSetOnceUntilTheStateIsResetAndTransformsAreFilteredByHash)
{
    // Forgets what was sent, so the identities below are sure to be sent.
    ResetFixedFunctionState();
    krFixedVertexProgram* program = Vertex(u"Plain.KRLS", "<Root/>");
    ASSERT_NE(program, nullptr);
    krShaderParams block;
    krBindingCache cache;
    program->Apply(&block, cache);
    // After one apply the cache holds 64 entries, though the program has no stages.
    EXPECT_EQ(cache.size(), 64u);
    EXPECT_EQ(Count(Call::SetTransform), 3u) << "World, View and Proj: the identity";
    EXPECT_EQ(device().GetRenderState(gfx::RenderState::Lighting), 0u);
    device().GetRecorder().Clear();
    krBindingCache other;
    // A fresh cache sends no transforms: the identities are remembered for the device, not per
    // cache.
    program->Apply(&block, other);
    EXPECT_EQ(Count(Call::SetTransform), 0u);

    const uint32_t view = block.AddParam(krString(u"View"), krShaderParamMatrix, false, true);
    const float translate[12] = {1, 0, 0, 5, 0, 1, 0, 6, 0, 0, 1, 7};
    // Each 3x4 row carries its translation in the last column; on the device they land in m[12] to
    // m[14], as 5, 6 and 7.
    block.SetMatrix34(view, translate);
    krBindingCache third;
    program->Apply(&block, third);
    program->Apply(&block, third);
    // The second apply with the same cache finds View unchanged and skips it.
    EXPECT_EQ(Count(Call::SetTransform), 1u) << "View once";
    gfx::Matrix4 m;
    device().GetTransform(gfx::TransformType::View, m);
    EXPECT_EQ(m.m[12], 5.0f);
    EXPECT_EQ(m.m[13], 6.0f);
    EXPECT_EQ(m.m[14], 7.0f);
    // A camera's projection of four rows keeps its w row; three rows get (0, 0, 0, 1).
    const uint32_t proj = block.AddParam(krString(u"Proj"), krShaderParamMatrix, false, true);
    const float perspective[16] = {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 1.5f, -1, 0, 0, 1, 0};
    // 64 bytes carry the w row (0, 0, 1, 0), giving m[11] 1 and m[15] 0; 48 bytes stop after three
    // rows, so m[11] and m[15] take 0 and 1; m[14], the third row's -1, is the same both ways.
    for (const int32_t bytes : {64, 48})
    {
        block.SetData(proj, perspective, bytes);
        krBindingCache fresh;
        program->Apply(&block, fresh);
        device().GetTransform(gfx::TransformType::Projection, m);
        EXPECT_EQ(m.m[11], bytes == 64 ? 1.0f : 0.0f) << bytes;
        EXPECT_EQ(m.m[15], bytes == 64 ? 0.0f : 1.0f) << bytes;
        EXPECT_EQ(m.m[14], -1.0f) << bytes;
    }

    // Forgetting the state makes even the cache that has already seen View and Proj send three
    // transforms again.
    ResetFixedFunctionState();
    device().GetRecorder().Clear();
    program->Apply(&block, third);
    EXPECT_EQ(Count(Call::SetTransform), 3u);
}

TEST_F(FixedFunctionTest, RepeatedAppliesSendNothingUntilAStateTransformOrEntryChangedElsewhere)
{
    // Starts from forgotten state so the first apply sends everything.
    ResetFixedFunctionState();
    krFixedVertexProgram* vertex = Vertex(u"Held.KRLS", Stages(1));
    krFixedPixelProgram* pixel = Pixel(u"HeldP.KRLS", Stages(1, "Texture=''"));
    ASSERT_TRUE(vertex && pixel);
    krShaderParams block, other;
    const uint32_t world = block.AddParam(krString(u"World"), krShaderParamMatrix, false, true);
    const uint32_t otherWorld = other.AddParam(krString(u"World"), krShaderParamMatrix, false, true);
    const float a[12] = {1, 0, 0, 1, 0, 1, 0, 2, 0, 0, 1, 3}, b[12] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0};
    block.SetMatrix34(world, a);
    other.SetMatrix34(otherWorld, b);
    krBindingCache vertexCache, pixelCache, otherCache;
    // Clears the recorder first, so each check counts only this pair of applies.
    const auto apply = [&]
    {
        device().GetRecorder().Clear();
        vertex->Apply(&block, vertexCache);
        pixel->Apply(&block, pixelCache);
    };
    const auto worldX = [&]
    {
        gfx::Matrix4 m;
        device().GetTransform(gfx::TransformType::World, m);
        return m.m[12];
    };
    apply();
    apply();
    // The second apply is silent: both programs and the world matrix are already in place.
    EXPECT_EQ(device().GetRecorder().Calls().size(), 0u) << "everything is still set";

    struct Case
    {
        const char* what;
        std::function<void()> change;
        Call call;
        float x;
    };
    // Each case changes the device or the block behind the programs; the next apply must put back
    // ColorOp 4, coordinate index 0 and lighting off, and set World x to 1 from a or 0 from b.
    const Case cases[] = {
        {"a stage state set elsewhere", [&] { video.SetTextureStageState(0, TextureStageState::ColorOp, 2); },
         Call::SetTextureStageState, 1},
        {"a coordinate index set elsewhere",
         [&] { video.SetTextureStageState(0, TextureStageState::TexCoordIndex, 3); },
         Call::SetTextureStageState, 1},
        {"lighting switched on elsewhere", [&] { video.SetRenderState(gfx::RenderState::Lighting, 1); },
         Call::SetRenderState, 1},
        {"the entry's value", [&] { block.SetMatrix34(world, b); }, Call::SetTransform, 0},
        {"the entry's value back", [&] { block.SetMatrix34(world, a); }, Call::SetTransform, 1},
        {"another block's World sent", [&] { vertex->Apply(&other, otherCache); }, Call::SetTransform, 1},
        {"the state forgotten", [] { ResetFixedFunctionState(); }, Call::SetTransform, 1},
    };
    for (const Case& c : cases)
    {
        c.change();
        apply();
        // At least one call, since a change may bring other calls with it.
        EXPECT_GE(Count(c.call), 1u) << c.what;
        EXPECT_EQ(Stage(0, TextureStageState::ColorOp), 4u) << c.what;
        EXPECT_EQ(Stage(0, TextureStageState::TexCoordIndex), 0u) << c.what;
        EXPECT_EQ(device().GetRenderState(gfx::RenderState::Lighting), 0u) << c.what;
        EXPECT_EQ(worldX(), c.x) << c.what;
        // Once restored, a further apply must again send nothing.
        apply();
        EXPECT_EQ(device().GetRecorder().Calls().size(), 0u) << c.what << ", then nothing";
    }
}

// What was sent is remembered by entry and value, and a new device starts
// with none of it: an entry at a freed one's address holding the same value
// (here the same entry) is sent to it again, as are the identities.
TEST_F(FixedFunctionTest, ANewDeviceIsSentTheTransformsAndMaterialTheOldOneWasSent)
{
    const std::string text = "<Root><Material Diffuse='D'/></Root>";
    krFixedVertexProgram* first = Vertex(u"Before.KRLS", text);
    ASSERT_NE(first, nullptr);
    krShaderParams block;
    const float translate[12] = {1, 0, 0, 5, 0, 1, 0, 6, 0, 0, 1, 7}, red[4] = {1, 0, 0, 1};
    block.SetMatrix34(block.AddParam(krString(u"View"), krShaderParamMatrix, false, true), translate);
    block.SetData(block.AddParam(krString(u"D"), krShaderParamVector, false, true), red, 16);
    krBindingCache firstCache;
    first->Apply(&block, firstCache);

    // A second device, made while the first still holds what the first program sent it.
    const std::unique_ptr<D3D9Video> second = MakeTestVideo();
    TestVideoWindow secondWindow;
    CreateTestRenderer(*second, secondWindow, 64, 64);
    // Something else in its World, which the draw must set to the identity.
    gfx::Matrix4 scaled;
    scaled.m[0] = scaled.m[5] = scaled.m[10] = 2.0f;
    // Set on the device itself, so only an apply that sends World again can replace it.
    second->GetDevice()->SetTransform(gfx::TransformType::World, scaled);
    krShaderDescription secondDescription;
    secondDescription.Device = second.get();
    // A file of its own: programs are shared by path, each drawing with the device it was made for.
    files.Put(u"Shaders\\After.KRLS", text);
    krVertexProgram* after =
        CompileVertexProgram(secondDescription, krString(std::u16string_view(u"Shaders\\After.KRLS")), {});
    ASSERT_NE(after, nullptr);
    krBindingCache secondCache;
    // The same block with a fresh cache: View, the identity World and the red diffuse all reach
    // the second device.
    after->Apply(&block, secondCache);
    gfx::Matrix4 m;
    second->GetDevice()->GetTransform(gfx::TransformType::View, m);
    EXPECT_EQ(m.m[12], 5.0f);
    EXPECT_EQ(m.m[0], 1.0f);
    second->GetDevice()->GetTransform(gfx::TransformType::World, m);
    EXPECT_EQ(m.m[0], 1.0f) << "the identity";
    EXPECT_EQ(second->GetDevice()->GetMaterial().diffuse, (gfx::ColorValue{1, 0, 0, 1}));
    // after was compiled outside the fixture's helpers, so it is not in vertexPrograms and is
    // released here while second still exists.
    ReleaseVertexProgram(after);
}

TEST_F(FixedFunctionTest, AMaterialNamingOnlyDiffuseChangesOnlyDiffuse)
{
    ResetFixedFunctionState();
    krFixedVertexProgram* both = Vertex(u"Both.KRLS", "<Root><Material Diffuse='D' Ambient='A'/></Root>");
    krFixedVertexProgram* diffuse = Vertex(u"Diffuse.KRLS", "<Root><Material Diffuse='D2'/></Root>");
    ASSERT_TRUE(both && diffuse);
    krShaderParams block;
    const float a[4] = {0.1f, 0.2f, 0.3f, 0.4f}, d[4] = {1, 0, 0, 1}, d2[4] = {0, 1, 0, 1};
    block.SetData(block.AddParam(krString(u"A"), krShaderParamVector, false, true), a, 16);
    block.SetData(block.AddParam(krString(u"D"), krShaderParamVector, false, true), d, 16);
    block.SetData(block.AddParam(krString(u"D2"), krShaderParamVector, false, true), d2, 16);
    krBindingCache first, second;
    // both sends D as diffuse and A as ambient; diffuse then sends only D2, so the material ends
    // with green diffuse and A's ambient still in place.
    both->Apply(&block, first);
    diffuse->Apply(&block, second);
    const gfx::Material material = device().GetMaterial();
    EXPECT_EQ(material.diffuse, (gfx::ColorValue{0, 1, 0, 1}));
    EXPECT_EQ(material.ambient, (gfx::ColorValue{0.1f, 0.2f, 0.3f, 0.4f}));
}

} // namespace
