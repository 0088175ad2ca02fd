#include "GlTestSupport.h"

#include <algorithm>
#include <cstring>

using namespace gltest;

namespace
{

// The demo's kind of programs: a transform by one matrix, a texture tinted by
// the vertex colour and a constant colour.
constexpr const char* kVertexProgram = R"(
float4x4 WorldViewProj;
struct VsIn { float3 pos : POSITION; float4 colour : COLOR0; float2 uv : TEXCOORD0; };
struct VsOut { float4 pos : POSITION; float4 colour : COLOR0; float2 uv : TEXCOORD0; };
VsOut main(VsIn i)
{
    VsOut o;
    o.pos = mul(float4(i.pos, 1), WorldViewProj);
    o.colour = i.colour;
    o.uv = i.uv;
    return o;
}
)";

constexpr const char* kPixelProgram = R"(
sampler2D Diffuse : register(s0);
float4 Tint;
float4 main(float4 colour : COLOR0, float2 uv : TEXCOORD0) : COLOR
{
    return tex2D(Diffuse, uv) * colour * Tint;
}
)";

// Turned a little about y and moved, then looked at through a perspective.
gfx::Matrix4 WorldViewProj()
{
    gfx::Matrix4 world;
    const float c = 0.9f, s = 0.43589f;
    world.m[0] = c, world.m[2] = -s, world.m[8] = s, world.m[10] = c;
    world.m[12] = 0.3f, world.m[13] = -0.2f, world.m[14] = 1.0f;
    return gfxgl::Multiply(world, Perspective());
}

// The programs on the device, with the matrix in its registers as the video code
// puts it (one column a register) and the tint.
void UsePrograms(Canvas& c, gfx::Ref<gfx::VertexShader>& vs, gfx::Ref<gfx::PixelShader>& ps, float tint)
{
    ASSERT_EQ(c->CreateVertexShader(Compile(kVertexProgram, "vs_2_0"), vs), gfx::Result::Ok);
    ASSERT_EQ(c->CreatePixelShader(Compile(kPixelProgram, "ps_2_0"), ps), gfx::Result::Ok);
    c->SetVertexShader(vs.Get());
    c->SetPixelShader(ps.Get());
    const gfx::Matrix4 m = WorldViewProj();
    float columns[16];
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 4; ++k)
            columns[r * 4 + k] = m.m[k * 4 + r];
    const gfx::ShaderConstant* matrix = nullptr;
    for (const gfx::ShaderConstant& k : vs->Code().constants)
        if (k.name == "WorldViewProj") matrix = &k;
    ASSERT_NE(matrix, nullptr);
    c->SetVertexShaderConstantF(matrix->registerIndex, columns, 4);
    const float colour[4] = {tint, tint, tint, 1.0f};
    c->SetPixelShaderConstantF(ps->Code().constants.back().registerIndex, colour, 1);
}

// A rectangle over the whole height of clip space, from `left` to `right`,
// of two-float positions.
} // namespace

// The programs draw what the fixed-function pipeline draws for the same
// transform and stages on the CPU; the picture is kept as a golden image.
TEST(GlShader, ShaderSceneMatchesTheFixedFunctionPictureAndItsGolden)
{
    Canvas cpu(Backend::Cpu), gl(Backend::Gl);
    {
        Mesh mesh = MakeMesh(cpu);
        cpu->SetTransform(gfx::TransformType::World, WorldViewProj());
        DrawMesh(cpu);
    }
    Mesh mesh = MakeMesh(gl);
    gfx::Ref<gfx::VertexShader> vs;
    gfx::Ref<gfx::PixelShader> ps;
    UsePrograms(gl, vs, ps, 1.0f);
    DrawMesh(gl);
    EXPECT_EQ(gl.gl->Drawn(), 1u);
    EXPECT_EQ(Differences(gl.Pixels(), cpu.Pixels(), 64, 3), "");
    EXPECT_EQ(CompareWithGolden(gl.BackBuffer(), "tests/platform/gfxgl/golden/shader_mesh.png", 2), "");
}

// Draws find their linked programs once: later draws of the same programs, or
// of the same fixed-function states, neither write nor look up their text.
TEST(GlShader, RepeatedDrawsLookTheirProgramsUpOnce)
{
    Canvas gl(Backend::Gl);
    ASSERT_NE(gl.gl, nullptr);
    std::string why;
    const gfxgl::GlPrograms& programs = gfxgl::GlContext::Shared(why)->Programs();
    const auto lookupsOf = [&](const std::function<void()>& draw)
    {
        draw();
        const uint64_t before = programs.Lookups();
        for (int i = 0; i < 4; ++i)
            draw();
        return programs.Lookups() - before;
    };
    EXPECT_EQ(lookupsOf([&] { gl.Rect(4, 4, 20, 20, 0xFF00FF00u); }), 0u) << "fixed-function draws";
    Mesh mesh = MakeMesh(gl);
    gfx::Ref<gfx::VertexShader> vs;
    gfx::Ref<gfx::PixelShader> ps;
    UsePrograms(gl, vs, ps, 1.0f);
    EXPECT_EQ(lookupsOf([&] { DrawMesh(gl); }), 0u) << "program draws";
    EXPECT_EQ(gl.gl->Drawn(), 10u);
}

// Programs that cannot run give one line each and draw nothing; nothing breaks.
TEST(GlShader, HostileProgramsAreReportedAndSkipped)
{
    struct Case
    {
        const char* name;
        std::function<void(gfx::ShaderCode&)> spoil;
        bool reported;
    };
    const Case cases[] = {
        {"a body that does not compile", [](gfx::ShaderCode& c) { c.source += "\nfloat4 broken( { return"; },
         true},
        {"an entry point it lacks", [](gfx::ShaderCode& c) { c.entryPoint = "nowhere"; }, true},
        {"registers past the device's",
         [](gfx::ShaderCode& c)
         {
             for (gfx::ShaderConstant& k : c.constants)
                 k.registerIndex = 0xFFFFFFF0u, k.registerCount = 64;
         },
         false},
    };
    for (const Case& k : cases)
    {
        Canvas gl(Backend::Gl);
        Mesh mesh = MakeMesh(gl);
        gfx::Ref<gfx::VertexShader> vs;
        gfx::Ref<gfx::PixelShader> ps;
        UsePrograms(gl, vs, ps, 1.0f);
        auto spoilt = std::make_shared<gfx::ShaderCode>(ps->Code());
        k.spoil(*spoilt);
        gfx::Ref<gfx::PixelShader> bad;
        ASSERT_EQ(gl->CreatePixelShader(spoilt, bad), gfx::Result::Ok);
        gl->SetPixelShader(bad.Get());
        DrawMesh(gl);
        DrawMesh(gl);
        EXPECT_EQ(gl.lines.size(), k.reported ? 1u : 0u) << k.name << ": once for both draws";
        if (k.reported && !gl.lines.empty())
        {
            EXPECT_NE(gl.lines[0].find("pixel program \""), std::string::npos) << gl.lines[0];
        }
        EXPECT_EQ(gl.gl->Drawn(), k.reported ? 0u : 2u) << k.name;
        const std::vector<uint32_t> pixels = gl.Pixels();
        if (k.reported)
        {
            EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0xFF000000u), ptrdiff_t(pixels.size()))
                << k.name;
        }
    }
}

// Geometry instancing: stream 0 names the instances of an indexed draw, stream 1
// holds an offset an instance that the vertex program adds. One instance is
// still instanced: every vertex reads the first offset, none reads the next.
TEST(GlShader, InstancesReadTheirOwnData)
{
    constexpr const char* kInstanced = R"(
float4 main(float2 pos : POSITION, float2 offset : TEXCOORD1, out float4 colour : COLOR0) : POSITION
{
    colour = float4(1, 1, 1, 1);
    return float4(pos + offset, 0.5, 1);
}
)";
    constexpr const char* kWhite = "float4 main(float4 c : COLOR0) : COLOR { return c; }";
    const gfx::VertexElement layout[] = {
        {0, 0, uint8_t(gfx::DeclType::Float2), 0, uint8_t(gfx::DeclUsage::Position), 0},
        {1, 0, uint8_t(gfx::DeclType::Float2), 0, uint8_t(gfx::DeclUsage::TexCoord), 1},
        gfx::kDeclEnd,
    };
    // A small square near the top left corner of clip space, and where its instances go.
    const float square[] = {-1.0f, 1.0f, -0.75f, 1.0f, -1.0f, 0.5f, -0.75f, 0.5f};
    const float offsets[] = {0.0f, 0.0f, 1.0f, 0.0f, 1.0f, -1.0f, 1.0f, -1.0f};
    const uint16_t indices[] = {0, 1, 2, 2, 1, 3};
    struct Case
    {
        uint32_t instances;
        // Top left, half the width to the right, below that.
        uint32_t topLeft, right, belowRight;
    };
    const uint32_t white = 0xFFFFFFFFu, black = 0xFF000000u;
    for (const Case& c : {Case{3, white, white, white}, Case{1, white, black, black}})
    {
        Canvas gl(Backend::Gl);
        gfx::Ref<gfx::VertexShader> vs;
        gfx::Ref<gfx::PixelShader> ps;
        ASSERT_EQ(gl->CreateVertexShader(Compile(kInstanced, "vs_3_0"), vs), gfx::Result::Ok);
        ASSERT_EQ(gl->CreatePixelShader(Compile(kWhite, "ps_3_0"), ps), gfx::Result::Ok);
        gfx::Ref<gfx::VertexDeclaration> declaration;
        ASSERT_EQ(gl->CreateVertexDeclaration(layout, declaration), gfx::Result::Ok);
        gfx::Ref<gfx::VertexBuffer> vb, instances;
        gfx::Ref<gfx::IndexBuffer> ib;
        gl->CreateVertexBuffer(sizeof square, 0, gfx::Pool::Managed, vb);
        gl->CreateVertexBuffer(sizeof offsets, 0, gfx::Pool::Managed, instances);
        gl->CreateIndexBuffer(sizeof indices, 0, gfx::Format::Index16, gfx::Pool::Managed, ib);
        std::memcpy(vb->Bytes(), square, sizeof square);
        std::memcpy(instances->Bytes(), offsets, sizeof offsets);
        std::memcpy(ib->Bytes(), indices, sizeof indices);
        gl->SetVertexShader(vs.Get());
        gl->SetPixelShader(ps.Get());
        gl->SetVertexDeclaration(declaration.Get());
        gl->SetStreamSource(0, vb.Get(), 0, 8);
        gl->SetStreamSource(1, instances.Get(), 0, 8);
        gl->SetStreamSourceFreq(0, gfx::StreamSource::IndexedData | c.instances);
        gl->SetStreamSourceFreq(1, gfx::StreamSource::InstanceData | 1);
        gl->SetIndices(ib.Get());
        ASSERT_EQ(gl->DrawIndexedPrimitive(gfx::PrimitiveType::TriangleList, 0, 0, 4, 0, 2), gfx::Result::Ok);
        EXPECT_EQ(gl.gl->Drawn(), 1u);
        EXPECT_EQ(gl.Pixel(2, 2), c.topLeft) << c.instances;
        EXPECT_EQ(gl.Pixel(6, 6), c.topLeft) << c.instances << ": the square is whole";
        EXPECT_EQ(gl.Pixel(34, 2), c.right) << c.instances;
        EXPECT_EQ(gl.Pixel(34, 18), c.belowRight) << c.instances;
        EXPECT_EQ(gl.Pixel(2, 18), black) << c.instances;
    }
}

// Integer and boolean registers reach the members of the same names: a loop
// count in the vertex program, switches and a level in the pixel program.
TEST(GlShader, IntegerAndBooleanRegistersReachThePrograms)
{
    constexpr const char* kShifted = R"(
int Shift : register(i2);
float4 main(float2 pos : POSITION) : POSITION
{
    float x = pos.x;
    for (int k = 0; k < Shift; ++k) x += 0.25;
    return float4(x, pos.y, 0.5, 1);
}
)";
    constexpr const char* kSwitched = R"(
bool UseRed : register(b3);
bool UseBlue : register(b5);
int4 Levels : register(i1);
float4 main() : COLOR
{
    float4 c = float4(0, float(Levels.y) / 255.0, 0, 1);
    if (UseRed) c.r = 1;
    if (UseBlue) c.b = 1;
    return c;
}
)";
    struct Case
    {
        int32_t shift;
        int32_t red, blue;
        int32_t level;
        uint32_t x;      // a column the quad covers
        uint32_t colour; // drawn there
    };
    const Case cases[] = {
        {0, 0, 0, 0, 8, 0xFF000000u},    // registers never set read 0
        {2, 1, 0, 128, 24, 0xFFFF8000u}, // shifted by two steps of 8 columns
        {1, 7, 1, 255, 20, 0xFFFFFFFFu}, // any non-zero boolean is true
    };
    for (const Case& k : cases)
    {
        Canvas gl(Backend::Gl);
        gfx::Ref<gfx::VertexShader> vs;
        gfx::Ref<gfx::PixelShader> ps;
        ASSERT_EQ(gl->CreateVertexShader(Compile(kShifted, "vs_3_0"), vs), gfx::Result::Ok);
        ASSERT_EQ(gl->CreatePixelShader(Compile(kSwitched, "ps_3_0"), ps), gfx::Result::Ok);
        gl->Clear(0, nullptr, gfx::ClearFlags::Target, 0xFF808080u, 1.0f, 0);
        gl->SetVertexShader(vs.Get());
        gl->SetPixelShader(ps.Get());
        const int32_t shift[4] = {k.shift, 0, 0, 0}, levels[4] = {0, k.level, 0, 0};
        if (k.shift) gl->SetVertexShaderConstantI(2, shift, 1);
        if (k.level) gl->SetPixelShaderConstantI(1, levels, 1);
        const int32_t switches[3] = {k.red, 0, k.blue};
        if (k.red || k.blue) gl->SetPixelShaderConstantB(3, switches, 3);
        DrawClipQuad(gl, -1.0f, -0.5f);
        EXPECT_EQ(gl.gl->Drawn(), 1u);
        EXPECT_TRUE(gl.lines.empty()) << gl.lines.front();
        EXPECT_EQ(gl.Pixel(k.x, 16), k.colour) << "shift " << k.shift;
        EXPECT_EQ(gl.Pixel(k.x + 16, 16), 0xFF808080u) << "shift " << k.shift;
    }
}

// A constant bound to a register beside ones placed by the compiler: each
// keeps its own rows in the uniform block (glslang alone lays them over each
// other) and the program still compiles with the extension that places them.
TEST(GlShader, ConstantsWithExplicitRegistersKeepTheirOwnRows)
{
    constexpr const char* kPlaced = R"(
float4 Offsets[2];
float4 Fog : register(c0);
float Strength;
float4 main() : COLOR
{
    return Offsets[1] * Strength + Fog;
}
)";
    constexpr const char* kScreen =
        "float4 main(float2 pos : POSITION) : POSITION { return float4(pos, 0.5, 1); }";
    Canvas gl(Backend::Gl);
    gfx::Ref<gfx::VertexShader> vs;
    gfx::Ref<gfx::PixelShader> ps;
    ASSERT_EQ(gl->CreateVertexShader(Compile(kScreen, "vs_3_0"), vs), gfx::Result::Ok);
    ASSERT_EQ(gl->CreatePixelShader(Compile(kPlaced, "ps_3_0"), ps), gfx::Result::Ok);
    gl->SetVertexShader(vs.Get());
    gl->SetPixelShader(ps.Get());
    for (const gfx::ShaderConstant& k : ps->Code().constants)
    {
        const float fog[4] = {0.25f, 0, 0, 0}, offsets[8] = {9, 9, 9, 9, 0, 0.5f, 0, 1},
                    strength[4] = {1, 0, 0, 0};
        const float* value = k.name == "Fog" ? fog : k.name == "Offsets" ? offsets : strength;
        gl->SetPixelShaderConstantF(k.registerIndex, value, k.registerCount);
    }
    DrawClipQuad(gl);
    EXPECT_TRUE(gl.lines.empty()) << gl.lines.front();
    EXPECT_EQ(gl.gl->Drawn(), 1u);
    EXPECT_EQ(Differences({gl.Pixel(32, 16)}, {0xFF408000u}, 1, 1), "");
}

// A program with the fixed-function pipeline on its other side is skipped,
// with one line for each side however often it comes.
TEST(GlShader, HalfProgrammedDrawsAreSkippedWithOneLineEach)
{
    Canvas gl(Backend::Gl);
    Mesh mesh = MakeMesh(gl);
    gfx::Ref<gfx::VertexShader> vs;
    gfx::Ref<gfx::PixelShader> ps;
    UsePrograms(gl, vs, ps, 1.0f);
    gl->SetPixelShader(nullptr);
    DrawMesh(gl);
    DrawMesh(gl);
    ASSERT_EQ(gl.lines.size(), 1u);
    EXPECT_NE(gl.lines[0].find("vertex program and the fixed-function pixel stages"), std::string::npos);
    gl->SetVertexShader(nullptr);
    gl->SetPixelShader(ps.Get());
    DrawMesh(gl);
    DrawMesh(gl);
    ASSERT_EQ(gl.lines.size(), 2u);
    EXPECT_NE(gl.lines[1].find("pixel program and fixed-function vertices"), std::string::npos);
    EXPECT_EQ(gl.gl->Drawn(), 0u);
    const std::vector<uint32_t> pixels = gl.Pixels();
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0xFF000000u), ptrdiff_t(pixels.size()));
}

// Values between the programs link whatever width each side declares: a
// narrower output reads on with 0 and a w of 1, a narrower input takes its share.
TEST(GlShader, ValuesOfDifferentWidthsPassBetweenThePrograms)
{
    constexpr const char* kNarrow = R"(
void main(float2 pos : POSITION, out float4 position : POSITION, out float2 uv : TEXCOORD0,
          out float3 extra : TEXCOORD1)
{
    position = float4(pos, 0.5, 1);
    uv = float2(0.25, 0.5);
    extra = float3(0.75, 9, 9);
}
)";
    constexpr const char* kWide = R"(
float4 main(float4 uv : TEXCOORD0, float extra : TEXCOORD1) : COLOR
{
    return float4(uv.x, uv.y, extra * uv.w, 1 - uv.z);
}
)";
    Canvas gl(Backend::Gl);
    gfx::Ref<gfx::VertexShader> vs;
    gfx::Ref<gfx::PixelShader> ps;
    ASSERT_EQ(gl->CreateVertexShader(Compile(kNarrow, "vs_3_0"), vs), gfx::Result::Ok);
    ASSERT_EQ(gl->CreatePixelShader(Compile(kWide, "ps_3_0"), ps), gfx::Result::Ok);
    gl->SetVertexShader(vs.Get());
    gl->SetPixelShader(ps.Get());
    DrawClipQuad(gl);
    EXPECT_TRUE(gl.lines.empty()) << gl.lines.front();
    EXPECT_EQ(gl.gl->Drawn(), 1u);
    EXPECT_EQ(Differences({gl.Pixel(32, 16)}, {0xFF4080BFu}, 1, 1), "");
}

// The alpha test rejects what it would reject on the device, whichever way
// the draws before it tested; a draw without it runs a program that cannot
// discard, so the rasteriser may test depth before it shades.
TEST(GlShader, TheAlphaTestHoldsForEachDrawAndProgramsWithoutItNeverDiscard)
{
    constexpr const char* kHalfAlpha = "float4 main() : COLOR { return float4(1, 1, 1, 0.5); }";
    constexpr const char* kScreen =
        "float4 main(float2 pos : POSITION) : POSITION { return float4(pos, 0.5, 1); }";
    const gfxgl::TranslatedProgram translated =
        gfxgl::TranslateProgram(*Compile(kHalfAlpha, "ps_3_0"), false);
    ASSERT_TRUE(translated.ok) << translated.error;
    EXPECT_EQ(translated.glsl.find("discard"), std::string::npos);
    EXPECT_NE(translated.alphaTestedGlsl.find("discard"), std::string::npos);

    Canvas gl(Backend::Gl);
    gfx::Ref<gfx::VertexShader> vs;
    gfx::Ref<gfx::PixelShader> ps;
    ASSERT_EQ(gl->CreateVertexShader(Compile(kScreen, "vs_3_0"), vs), gfx::Result::Ok);
    ASSERT_EQ(gl->CreatePixelShader(Compile(kHalfAlpha, "ps_3_0"), ps), gfx::Result::Ok);
    gl->SetVertexShader(vs.Get());
    gl->SetPixelShader(ps.Get());
    using gfx::CompareFunc;
    struct Case
    {
        bool enabled;
        CompareFunc function;
        uint32_t ref; // alpha 0.5 is 128
        bool drawn;
    };
    const Case cases[] = {
        {false, CompareFunc::Never, 0, true},           {true, CompareFunc::Never, 0, false},
        {true, CompareFunc::GreaterEqual, 0x90, false}, {false, CompareFunc::GreaterEqual, 0x90, true},
        {true, CompareFunc::GreaterEqual, 0x80, true},  {true, CompareFunc::Less, 0x80, false},
        {true, CompareFunc::Always, 0xFF, true},        {true, CompareFunc::Equal, 0x80, true},
    };
    for (const Case& k : cases)
    {
        gl->Clear(0, nullptr, gfx::ClearFlags::Target, 0xFF000000u, 1.0f, 0);
        gl->SetRenderState(gfx::RenderState::AlphaTestEnable, k.enabled);
        gl->SetRenderState(gfx::RenderState::AlphaFunc, uint32_t(k.function));
        gl->SetRenderState(gfx::RenderState::AlphaRef, k.ref);
        DrawClipQuad(gl);
        EXPECT_EQ(gl.Pixel(32, 16) == 0xFFFFFFFFu, k.drawn)
            << "enabled " << k.enabled << " function " << uint32_t(k.function) << " ref " << k.ref;
    }
    EXPECT_TRUE(gl.lines.empty()) << gl.lines.front();
}
