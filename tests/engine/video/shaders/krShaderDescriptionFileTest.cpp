/*
 * Tests that read KRS shader description files from the test file set into a krShaderDescription.
 * They cover the style, technique, pass and fragment records a file lists, and the value rules for
 * fragment attributes and the Stencil element. Further tests cover which definitions each compiled
 * program sees, Load of other files, and the colour write rule. Damaged or oversized files must
 * print a line and still leave a usable description. The fixture mounts the Shaders folder,
 * captures console lines and clears the global definitions at both ends.
 */
#include "engine/video/shaders/krShaderDescriptionFile.h"
#include "engine/core/io/krResourceFactory.h"
#include "engine/video/shaders/krShaderCompiler.h"
#include "engine/video/shaders/krShaderDefines.h"
#include "engine/video/shaders/krShaderDescription.h"
#include "engine/video/shaders/krShaderFragmentStates.h"
#include "engine/video/shaders/krShaderParams.h"
#include "engine/video/shaders/krShaderPrograms.h"
#include "engine/video/shaders/krShaderStyleIds.h"
#include "tests/engine/video/shaders/krShaderTestFiles.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krVideoTestRig.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{

using Defines = std::vector<std::pair<std::u16string, std::u16string>>;

// Turns definitions into name and value pairs, so whole lists compare with one EXPECT_EQ.
Defines Pairs(const std::vector<krShaderDefine>& defines)
{
    Defines pairs;
    for (const krShaderDefine& define : defines)
        pairs.emplace_back(define.Name.View(), define.Value.View());
    return pairs;
}

// The parameter id a name maps to, as stored for stencil refs and clip planes.
uint32_t Id(const char16_t* name)
{
    return krShaderParams::IdOf(krString(name));
}

class ShaderDescriptionFileTest : public ::testing::Test
{
protected:
    ShaderDescriptionFileTest()
    {
        ShaderFactory.AddFolder(krString(u"Shaders"));
        krConsoleHub::Global()->AddSink(&console);
        GlobalShaderDefines().clear();
    }
    ~ShaderDescriptionFileTest() override
    {
        krConsoleHub::Global()->RemoveSink(&console);
        ShaderFactory.RemoveFolder(krString(u"Shaders"));
        GlobalShaderDefines().clear();
    }

    // Reads the file as the description's own, in the shader folder.
    krShaderDescription& Read(const char16_t* name)
    {
        // The path is stored on the description before reading; the console lines checked below
        // name the file by it.
        description.Path = krString(std::u16string_view(u"Shaders\\" + std::u16string(name)));
        ReadShaderDescriptionFile(description, description.Path);
        return description;
    }

    krShaderDescription& ReadText(std::string text)
    {
        files.Put(u"Shaders\\Test.KRS", std::move(text));
        return Read(u"Test.KRS");
    }

    // Counts lines containing the text anywhere, so a test can check part of a longer message.
    int32_t LinesWith(std::u16string_view text) const
    {
        int32_t count = 0;
        for (const std::u16string& line : console.lines)
            count += line.find(text) != line.npos;
        return count;
    }

    // Uses at() so a file that yields no fragment fails by exception instead of reading past the
    // end.
    const krShaderFragment& OnlyFragment() const
    {
        return description.Styles.at(0).Techniques.at(0).Passes.at(0).Fragments.at(0);
    }

    ShaderTestFiles files;
    RecordingSink console;
    krShaderDescription description;
};

TEST_F(ShaderDescriptionFileTest, AStyleNamedDefaultHasStyleIdZero)
{
    ReadText("<Shader><Style Name='Default'/></Shader>");
    ASSERT_EQ(description.Styles.size(), 1u);
    EXPECT_TRUE(description.Styles[0].Name.EqualsW(u"Default"));
    EXPECT_EQ(description.Styles[0].StyleId, 0);
    EXPECT_TRUE(description.Styles[0].Techniques.empty());
    // Default's id 0 gives a one-entry style table.
    EXPECT_EQ(description.StyleTable, std::vector<uint32_t>{0});
    EXPECT_TRUE(console.lines.empty());
}

// Stored files rely on what an element leaves unsaid.
TEST_F(ShaderDescriptionFileTest, RecordsStartWithTheFormatsDefaults)
{
    ReadText("<Shader><Style Name='Plain'/><Technique/><Pass/><Fragment/></Shader>");
    const krShaderStyle& style = description.Styles.at(0);
    EXPECT_EQ(style.SelectedTechnique, 0);
    EXPECT_EQ(style.Techniques.at(0).DetailID, -1);
    EXPECT_EQ(style.Techniques[0].Passes.at(0).Index, 0);
    // The style table reaches far enough to hold this style's id.
    EXPECT_GE(description.StyleTable.size(), size_t(style.StyleId) + 1);

    // By the word table, ZTest 4 is LessEqual, AlphaTest and StencilTest 8 are Always, StencilFail
    // 1 is Keep, SrcBlend 5 is SrcAlpha and BlendOp 1 is Add.
    const krShaderFragment& f = OnlyFragment();
    EXPECT_EQ(f.VertexProgram, nullptr);
    EXPECT_EQ(f.PixelProgram, nullptr);
    EXPECT_EQ(f.Culling, 3);
    EXPECT_EQ(f.ColorWriteMask, 0xF);
    EXPECT_EQ(f.ZWrite, 1);
    EXPECT_EQ(f.ZTest, 4);
    EXPECT_EQ(f.AlphaTest, 8);
    EXPECT_EQ(f.RefAlpha, 255);
    EXPECT_EQ(f.StencilEnable, 0);
    EXPECT_EQ(f.StencilFail, 1);
    EXPECT_EQ(f.StencilTest, 8);
    EXPECT_EQ(f.StencilPass2, 1);
    EXPECT_EQ(f.StencilTest2, 8);
    EXPECT_EQ(f.RefStencil, 255);
    EXPECT_EQ(f.StencilMask, 255);
    EXPECT_EQ(f.RefStencilID, 0xFFFFFFFFu);
    EXPECT_EQ(f.AlphaBlend, 0);
    EXPECT_EQ(f.SrcBlend, 5);
    EXPECT_EQ(f.DestBlend, 6);
    EXPECT_EQ(f.SrcBlendAlpha, 2);
    EXPECT_EQ(f.DestBlendAlpha, 1);
    EXPECT_EQ(f.BlendOpAlpha, 1);
    EXPECT_EQ(f.BlendOp, 1);
    EXPECT_EQ(f.TextureTransformFlags, (std::array<int32_t, 4>{}));
    EXPECT_TRUE(f.Defines.empty());
    EXPECT_TRUE(f.ClipPlanes.empty());
}

TEST_F(ShaderDescriptionFileTest, FragmentAttributesFollowTheirValueRules)
{
    // DetailID ' 2x' reads the number past the space and drops the x, and AlphaBlend 7 becomes 1.
    // RefAlpha 300 keeps its low byte, 44, and RefStencil -1 keeps 255. AlphaTest 'LE' and
    // SrcBlendAlpha 'Src Alpha' are not words, so they store 0x7FFFFFFF.
    ReadText("<Shader><Style Name='S'/><Technique DetailID=' 2x'/><Pass Index='-7'/>"
             "<Fragment ZWrite='0' AlphaBlend='7' SrcBlend='srcalpha' DestBlend='BothInvSrcAlpha'"
             " BlendOp='RevSub' BlendOpAlpha='Max' SrcBlendAlpha='Src Alpha' ZTest='lessequal' AlphaTest='LE'"
             " RefAlpha='300' StencilEnable='1' StencilFail='IncrSat' StencilTest='NotEqual' RefStencil='-1'"
             " RefStencilID='Glow' StencilMask='15' Culling='cw' ZBias=' -1.5e1x' ZSlopeBias='.25'"
             " TSSProject1='whatever' TSSTransform1='3' TSSTransform2='99999999999'"
             " ClipPlane='Water' ClipPlane2=''/>"
             "<Fragment Culling='None' Culling2='Sideways' ZBias='nan' RefAlpha='-99999999999'"
             " StencilMask='4294967297' ZSlopeBias='1e999'/></Shader>");
    const krShaderTechnique& technique = description.Styles.at(0).Techniques.at(0);
    EXPECT_EQ(technique.DetailID, 2);
    EXPECT_EQ(technique.Passes.at(0).Index, -7);

    const krShaderFragment& f = OnlyFragment();
    EXPECT_EQ(f.ZWrite, 0);
    EXPECT_EQ(f.AlphaBlend, 1);
    EXPECT_EQ(f.SrcBlend, 5);
    EXPECT_EQ(f.DestBlend, 13);
    EXPECT_EQ(f.BlendOp, 3);
    EXPECT_EQ(f.BlendOpAlpha, 5);
    EXPECT_EQ(f.SrcBlendAlpha, 0x7FFFFFFF);
    EXPECT_EQ(f.ZTest, 4);
    EXPECT_EQ(f.AlphaTest, 0x7FFFFFFF);
    EXPECT_EQ(f.RefAlpha, 44);
    EXPECT_EQ(f.StencilEnable, 1);
    EXPECT_EQ(f.StencilFail, 4);
    EXPECT_EQ(f.StencilTest, 6);
    EXPECT_EQ(f.RefStencil, 255);
    EXPECT_EQ(f.RefStencilID, Id(u"Glow"));
    EXPECT_EQ(f.StencilMask, 15);
    // Culling 'cw' is 2, 'None' below is 1, and the default is 3.
    EXPECT_EQ(f.Culling, 2);
    // ' -1.5e1x' reads as -1.5e1, that is -15, ignoring the trailing x; '.25' is 0.25.
    EXPECT_EQ(f.ZBias, -15.0f);
    EXPECT_EQ(f.ZSlopeBias, 0.25f);
    // TSSTransform1 3 with TSSProject1 present gives 0x103 for stage 1, and TSSTransform2's
    // oversized number clamps to 0x7FFFFFFF.
    EXPECT_EQ(f.TextureTransformFlags, (std::array<int32_t, 4>{0, 0x103, 0x7FFFFFFF, 0}));
    EXPECT_EQ(f.ClipPlanes, std::vector<uint32_t>{Id(u"Water")});
    // Attributes without a rule of their own are definitions.
    EXPECT_EQ(Pairs(f.Defines), (Defines{{u"ClipPlane2", u""}}));

    // Numbers past 32 bits and words that are no number still give defined values.
    const krShaderFragment& g = description.Styles[0].Techniques[0].Passes[0].Fragments.at(1);
    EXPECT_EQ(g.Culling, 1);
    EXPECT_EQ(g.ZBias, 0.0f);
    // 'nan' for ZBias gives 0 and '1e999' for ZSlopeBias stops at FLT_MAX.
    EXPECT_EQ(g.ZSlopeBias, FLT_MAX);
    EXPECT_EQ(g.RefAlpha, 0) << "the lowest 32-bit value's low byte";
    // 4294967297 clamps to 0x7FFFFFFF, whose low byte is 255, as -99999999999 clamps to the lowest
    // value, whose low byte is 0.
    EXPECT_EQ(g.StencilMask, 255);
    // Culling2 has no rule, so it is kept as a definition with its text.
    EXPECT_EQ(Pairs(g.Defines), (Defines{{u"Culling2", u"Sideways"}}));
}

TEST_F(ShaderDescriptionFileTest, TheStencilElementSetsTheLastFragment)
{
    // The Stencil element updates the second fragment, the last one read, and leaves the first at
    // its default.
    ReadText(
        "<Shader><Style/><Technique/><Pass/><Fragment/><Fragment/>"
        "<Stencil Enable='1' Fail='Zero' ZFail='Incr' Pass='Set' Test='Equal' Enable2='1' Fail2='Decr'"
        " ZFail2='DecrSat' Pass2='Invert' Test2='Greater' RefID='Mirror' Ref='3' Mask='15' WriteMask='240'"
        " Other='1'/></Shader>");
    const std::vector<krShaderFragment>& fragments =
        description.Styles.at(0).Techniques.at(0).Passes.at(0).Fragments;
    EXPECT_EQ(fragments.at(0).StencilEnable, 0);
    const krShaderFragment& f = fragments.at(1);
    EXPECT_EQ(f.StencilEnable, 1);
    EXPECT_EQ(f.StencilFail, 2);
    EXPECT_EQ(f.StencilZFail, 7);
    EXPECT_EQ(f.StencilPass, 3);
    EXPECT_EQ(f.StencilTest, 3);
    EXPECT_EQ(f.StencilEnable2, 1);
    EXPECT_EQ(f.StencilFail2, 8);
    EXPECT_EQ(f.StencilZFail2, 5);
    EXPECT_EQ(f.StencilPass2, 6);
    EXPECT_EQ(f.StencilTest2, 5);
    EXPECT_EQ(f.RefStencilID, Id(u"Mirror"));
    EXPECT_EQ(f.RefStencil, 3);
    EXPECT_EQ(f.StencilMask, 15);
    EXPECT_EQ(f.StencilWriteMask, 240);
    EXPECT_TRUE(f.Defines.empty()) << "the Stencil element makes no definitions";
    // A style without a name has the empty name's id.
    EXPECT_EQ(description.Styles[0].StyleId, GetShaderStyleId(krString()));
}

// A program is compiled with the load's, the technique's and the fragment's
// definitions as they stand when its attribute is read.
TEST_F(ShaderDescriptionFileTest, ProgramsSeeOnlyTheDefinitionsBeforeThem)
{
    // Definitions come in this order: load defines, the global ones, the technique's Define
    // element, then the fragment's own attributes up to the program attribute.
    TestVideoWindow window;
    std::unique_ptr<D3D9Video> video = MakeTestVideo();
    CreateTestRenderer(*video, window, 640, 480);
    GlobalShaderDefines().clear();
    AddShaderDefine(krString(u"WIN32"), krString(u"1"));
    description.Device = video.get();
    description.LoadDefines = {{krString(u"SKINNED"), krString()}};
    files.Put(u"Shaders\\Mesh.vsh", "float4 main(float4 p : POSITION) : POSITION { return p; }");
    files.Put(u"Shaders\\Mesh.psh", "float4 main() : COLOR { return 1; }");
    // VShader follows only A, so the vertex program sees A; PShader follows A, B and
    // Define='SKIN', which adds SKIN with an empty value.
    ReadText("<Shader><Style Name='S'/><Technique/><Define HIGH='1' Fog='0'/><Pass/>"
             "<Fragment A='1' VShader='Mesh.vsh' B='2' Define='SKIN' PShader='Mesh.psh'/>"
             "<Fragment VShader='Missing.vsh'/></Shader>");
    // Added after the read, so neither program lists LATE.
    AddShaderDefine(krString(u"LATE"), krString(u"1"));

    const Defines head{{u"SKINNED", u""}, {u"WIN32", u"1"}, {u"HIGH", u"1"}, {u"Fog", u"0"}};
    Defines vertex = head, pixel = head;
    vertex.insert(vertex.end(), {{u"A", u"1"}});
    pixel.insert(pixel.end(), {{u"A", u"1"}, {u"B", u"2"}, {u"SKIN", u""}});
    const krVertexProgram* vertexProgram = OnlyFragment().VertexProgram;
    const krPixelProgram* pixelProgram = OnlyFragment().PixelProgram;
    ASSERT_NE(vertexProgram, nullptr);
    ASSERT_NE(pixelProgram, nullptr);
    EXPECT_TRUE(vertexProgram->Name.EqualsW(u"Shaders\\Mesh.vsh"));
    EXPECT_EQ(Pairs(vertexProgram->Defines), vertex);
    EXPECT_TRUE(pixelProgram->Name.EqualsW(u"Shaders\\Mesh.psh"));
    EXPECT_EQ(Pairs(pixelProgram->Defines), pixel);

    EXPECT_EQ(Pairs(OnlyFragment().Defines), (Defines{{u"A", u"1"}, {u"B", u"2"}, {u"SKIN", u""}}));
    // The missing vertex program is reported once, and its fragment is still kept, as the count
    // below checks.
    EXPECT_EQ(
        LinesWith(u"ShaderFactory: Shader ^1Missing.vsh^7 not found while compiling Shaders\\Test.KRS!"), 1);
    EXPECT_EQ(description.Styles[0].Techniques[0].Passes[0].Fragments.size(), 2u);
    // The technique keeps the program-wide definitions of the moment it was read.
    EXPECT_EQ(Pairs(description.Styles[0].Techniques[0].Defines),
              (Defines{{u"WIN32", u"1"}, {u"HIGH", u"1"}, {u"Fog", u"0"}}));
    description = krShaderDescription(); // its programs go before the device
}

// Elements join the last record of the level above, wherever they stand.
TEST_F(ShaderDescriptionFileTest, NestingIsNotEnforcedAndLoadAppendsInPlace)
{
    // Common.KRS holds one style and one technique for the Load below to pull in.
    files.Put(u"Shaders\\Common.KRS", "<Shader><Style Name='Shared'/><Technique DetailID='1'/></Shader>");
    // The Pass inside Group joins the first Twin's technique. The second Twin shares that id but
    // gets no technique, because Load inserts Shared after it. The DetailID 5 technique then joins
    // Shared, the last style, and Nowhere.KRS adds a Default style.
    ReadText("<Shader><Style Name='Twin'/><Technique/><Group><Pass Index='4'/></Group>"
             "<Style Name='Twin'><Load Name='Common.KRS'/></Style><Technique DetailID='5'/>"
             "<Load Name='Nowhere.KRS'/></Shader>");
    const std::vector<krShaderStyle>& styles = description.Styles;
    ASSERT_EQ(styles.size(), 4u);
    EXPECT_EQ(styles[0].Techniques.at(0).Passes.at(0).Index, 4);
    EXPECT_EQ(styles[0].StyleId, styles[1].StyleId);
    EXPECT_TRUE(styles[1].Techniques.empty());
    EXPECT_TRUE(styles[2].Name.EqualsW(u"Shared"));
    ASSERT_EQ(styles[2].Techniques.size(), 2u);
    EXPECT_EQ(styles[2].Techniques[1].DetailID, 5);
    // A file that is not there leaves a style for the default id in its place.
    EXPECT_TRUE(styles[3].Name.EqualsW(u"Default"));
    EXPECT_EQ(styles[3].StyleId, 0);
    EXPECT_EQ(console.lines,
              (std::vector<std::u16string>{u"ShaderFactory: Shader ^1Nowhere.KRS^7 not found!"}));
}

TEST_F(ShaderDescriptionFileTest, LoadingIsTracedAtTheHighestLevel)
{
    // Restored before the count is checked, so later tests run at the earlier level.
    const int32_t level = krConsoleHub::Global()->GetLevel();
    krConsoleHub::Global()->SetLevel(3);
    ReadText("<Shader/>");
    krConsoleHub::Global()->SetLevel(level);
    EXPECT_EQ(LinesWith(u"D3D9Video: Loading Shaders\\Test.KRS"), 6);
}

// A pass whose blending keeps the target's colour writes no colour instead,
// where the device can mask colour writes.
TEST_F(ShaderDescriptionFileTest, TheColourWriteRule)
{
    for (const bool masks : {false, true})
    {
        // keeps has source factor Zero and destination One, which leave the target's colour as it
        // was; adds differs only in its One source factor.
        krShaderFragment keeps;
        SetFragmentState(keeps, krString(u"AlphaBlend"), krString(u"1"));
        SetFragmentState(keeps, krString(u"SrcBlend"), krString(u"Zero"));
        SetFragmentState(keeps, krString(u"DestBlend"), krString(u"One"));
        krShaderFragment adds = keeps;
        SetFragmentState(adds, krString(u"SrcBlend"), krString(u"One"));
        // With masking, keeps turns blending off and writes no colour; without it, both fragments
        // stay as set.
        ApplyColorWriteRule(keeps, masks);
        ApplyColorWriteRule(adds, masks);
        EXPECT_EQ(keeps.AlphaBlend, masks ? 0 : 1);
        EXPECT_EQ(keeps.ColorWriteMask, masks ? 0 : 0xF);
        EXPECT_EQ(adds.AlphaBlend, 1);
        EXPECT_EQ(adds.ColorWriteMask, 0xF);
    }
}

// The device's own capabilities decide: masking where the caps report it, none
// on hardware without it nor without a device.
TEST_F(ShaderDescriptionFileTest, TheColourWriteRuleAsksTheDevice)
{
    // Each case makes a device with the profile, or none, and reads the two fragments of
    // TheColourWriteRule with varied letter case.
    const struct
    {
        const char* name;
        std::optional<gfx::CapsProfile> profile;
        bool masks;
    } cases[] = {
        {"shader model 3", gfx::CapsProfile::ShaderModel3, true},
        {"shader model 1.4", gfx::CapsProfile::ShaderModel14, true},
        {"fixed function", gfx::CapsProfile::FixedFunction, false},
        {"no device", std::nullopt, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestVideoWindow window;
        std::unique_ptr<D3D9Video> video;
        if (c.profile)
        {
            video = MakeTestVideo(*c.profile);
            CreateTestRenderer(*video, window, 640, 480);
        }
        // Reset so each case starts from an empty description and its own device.
        description = krShaderDescription();
        description.Device = video.get();
        // The root element here is s, not Shader, and it is still read.
        ReadText("<s><Style/><Technique/><Pass/>"
                 "<Fragment AlphaBlend='1' SrcBlend='zero' DestBlend='ONE'/>"
                 "<Fragment AlphaBlend='1' SrcBlend='One' DestBlend='One'/></s>");
        const std::vector<krShaderFragment>& fragments =
            description.Styles.at(0).Techniques.at(0).Passes.at(0).Fragments;
        ASSERT_EQ(fragments.size(), 2u);
        EXPECT_EQ(fragments[0].AlphaBlend, c.masks ? 0 : 1);
        EXPECT_EQ(fragments[0].ColorWriteMask, c.masks ? 0 : 0xF);
        EXPECT_EQ(fragments[1].AlphaBlend, 1);
        EXPECT_EQ(fragments[1].ColorWriteMask, 0xF);
    }
}

// One damaged file; reportsSize tells whether the file reports its size.
struct HostileCase
{
    const char* name;
    const char* text; // the file Test.KRS
    int64_t length;   // 0: the text once; else the text repeated to this length
    bool reportsSize;
    const char16_t* line; // a console line that must appear
    size_t styles;        // styles read
};

std::string Repeat(const char* text, int count)
{
    std::string out;
    for (int i = 0; i < count; ++i)
        out += text;
    return out;
}

// 100000 unclosed <a> elements, 300000 bytes of nesting.
const std::string kDeep = Repeat("<a>", 100000);
// Four levels of entities, each holding ten references to the level below.
const std::string kLaughs =
    "<!DOCTYPE s [<!ENTITY a 'aaaaaaaaaa'><!ENTITY b '&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;'>"
    "<!ENTITY c '&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;'><!ENTITY d '&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;'>]>"
    "<s><Style Name='&d;'/></s>";
// Seven ClipPlane attributes that differ only in letter case, one more than a fragment takes.
const std::string kSeven =
    "<s><Style/><Technique/><Pass/><Fragment ClipPlane='P0' clipplane='P1' CLIPPLANE='P2'"
    " Clipplane='P3' cLipplane='P4' clIpplane='P5' cliPplane='P6'/></s>";

// Each read of Test.KRS adds its Style before the nesting limit stops the chain: 9 styles when it
// loads itself, 5 when every other read is Other.KRS. 64 << 20 is 67108864 bytes, refused against
// the 4194304 limit whether or not the size is reported.
const HostileCase kHostile[] = {
    {"empty", "", 0, true, u"D3D9Video: Shaders\\Test.KRS contains errors", 0},
    {"truncated", "<s><Style Name='A'/><Style Name='B'", 0, true, u"contains errors", 1},
    {"loads itself", "<s><Style/><Load Name='Test.KRS'/></s>", 0, true, u"not loaded, files may nest 8 deep",
     9},
    {"loads a file that loads it", "<s><Style/><Load Name='Other.KRS'/></s>", 0, true, u"files may nest", 5},
    {"pass before technique", "<s><Style/><Pass/></s>", 0, true,
     u"D3D9Video: Shaders\\Test.KRS: Pass ignored, no Technique before it", 1},
    {"stencil before fragment", "<s><Style/><Technique/><Pass/><Stencil Ref='1'/></s>", 0, true,
     u"Stencil ignored, no Fragment before it", 1},
    {"fragment before style", "<s><Fragment/><Define A='1'/><Technique/></s>", 0, true,
     u"Technique ignored, no Style before it", 0},
    {"entity expansion", kLaughs.c_str(), 0, true, u"contains errors", 0},
    {"deep nesting", kDeep.c_str(), 0, true, u"contains errors", 0},
    {"64 MB", "<s><Style/>", 64 << 20, true, u"D3D9Video: Shaders\\Test.KRS is larger than 4194304 bytes", 0},
    {"64 MB of unknown size", "<s><Style/>", 64 << 20, false, u"is larger than", 0},
    {"unknown size", "<s><Style/></s>", 0, false, nullptr, 1},
    {"program outside the mounts", "<s><Style/><Technique/><Pass/><Fragment VShader='..\\..\\x'/></s>", 0,
     true, u"ShaderFactory: Shader ^1..\\..\\x^7 not found while compiling Shaders\\Test.KRS!", 1},
    {"load outside the mounts", "<s><Load Name='/etc/passwd'/></s>", 0, true,
     u"ShaderFactory: Shader ^1/etc/passwd^7 not found!", 1},
    {"seven clip planes", kSeven.c_str(), 0, true, u"a fragment takes 6 clip planes, P6 left out", 1},
};

TEST_F(ShaderDescriptionFileTest, HostileFilesGiveALineAndAUsableDescription)
{
    // Other.KRS loads Test.KRS back, for the case whose file loads Other.
    files.Put(u"Shaders\\Other.KRS", "<s><Load Name='Test.KRS'/></s>");
    for (const HostileCase& hostile : kHostile)
    {
        SCOPED_TRACE(hostile.name);
        console.lines.clear();
        // Each case starts from an empty description and an empty console capture.
        description = krShaderDescription();
        files.Put(u"Shaders\\Test.KRS", hostile.text, hostile.length, hostile.reportsSize);
        Read(u"Test.KRS");
        if (hostile.line)
        {
            EXPECT_EQ(LinesWith(hostile.line), 1);
        }
        EXPECT_EQ(description.Styles.size(), hostile.styles);
    }
    // After the loop the description is the seven-clip-plane case; the first six, P0 to P5, are
    // kept, matched whatever the attribute's letter case.
    ASSERT_EQ(OnlyFragment().ClipPlanes.size(), kMaxShaderClipPlanes);
    EXPECT_EQ(OnlyFragment().ClipPlanes[5], Id(u"P5"));
    // No program was compiled; the one outside the mounts was never found.
    EXPECT_TRUE(VertexProgramCache().empty());
}

TEST(krShaderStyleIds, DenseIdsInRequestOrderWithDefaultFirst)
{
    // Default is 0 before any other name is asked for; new names then take the next ids in the
    // order asked, e.g. Second one past First.
    EXPECT_EQ(GetShaderStyleId(krString(u"Default")), 0);
    const int32_t first = GetShaderStyleId(krString(u"StyleIdTest.First"));
    EXPECT_GT(first, 0);
    EXPECT_EQ(GetShaderStyleId(krString(u"StyleIdTest.Second")), first + 1);
    EXPECT_EQ(GetShaderStyleId(krString(u"StyleIdTest.First")), first);
    EXPECT_EQ(GetShaderStyleId(krString(u"Default")), 0);
    // Letter case matters: these two names get different ids.
    EXPECT_NE(GetShaderStyleId(krString(u"RenderWorld")), GetShaderStyleId(krString(u"renderworld")));
    EXPECT_EQ(GetShaderStyleId(krString()), GetShaderStyleId(krString()));
    // Names with one hash are one style.
    const krString a(u"abc"), b(u"\u0161\uC166\uB77E");
    ASSERT_EQ(a.HashBytes(), b.HashBytes());
    EXPECT_EQ(GetShaderStyleId(a), GetShaderStyleId(b));
}

} // namespace
