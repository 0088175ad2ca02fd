// Seeds of ShaderTranslationFuzz: the compiler's seed programs, with their
// includes written into the text, and programs of the demo's kind that the GL
// tests draw (a transform and a tinted texture, instance data, integer and
// boolean registers, cube and volume samplers).
#include "fuzz/platform/gfxshader/ShaderSeedPrograms.h"

namespace
{

const char* kTransform = R"(float4x4 WorldViewProj;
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

const char* kTinted = R"(sampler2D Diffuse : register(s0);
float4 Tint;
float4 main(float4 colour : COLOR0, float2 uv : TEXCOORD0) : COLOR
{
    return tex2D(Diffuse, uv) * colour * Tint;
}
)";

const char* kInstanced =
    R"(float4 main(float2 pos : POSITION, float2 offset : TEXCOORD1, out float4 colour : COLOR0) : POSITION
{
    colour = float4(1, 1, 1, 1);
    return float4(pos + offset, 0.5, 1);
}
)";

const char* kRegisters = R"(bool UseRed : register(b3);
bool Flags[2] : register(b5);
int4 Levels : register(i1);
int Shift : register(i2);
float4 main() : COLOR
{
    float4 c = float4(0, float(Levels.y) / 255.0, 0, 1);
    for (int k = 0; k < Shift; ++k) c.b += 0.25;
    if (UseRed) c.r = 1;
    if (Flags[1]) c.a = 0.5;
    return c;
}
)";

const char* kVolumes = R"(samplerCUBE Sky : register(s1);
sampler3D Noise : register(s2);
float4 main(float3 dir : TEXCOORD0, float3 at : TEXCOORD1) : COLOR
{
    return texCUBE(Sky, dir) * tex3D(Noise, at);
}
)";

} // namespace

FUZZ_SEEDS_MAIN(argc, argv)
{
    using namespace fuzz::shaderseeds;
    const fuzz::SeedFolder seeds(argc, argv);
    // Without an include handler the common header goes into the text itself.
    const std::string vertex = std::string(kCommon) + kVertexProgram;
    seeds.Add("compiler-vertex", fuzz::MakeShaderFuzzInput("vs_2_0 main MAX_BONES=24", vertex));
    seeds.Add("compiler-pixel", fuzz::MakeShaderFuzzInput("ps_3_0 main USE_DETAIL=2", kPixelProgram));
    seeds.Add("compiler-structures", fuzz::MakeShaderFuzzInput("vs_3_0 main", kStructProgram));
    seeds.Add("compiler-effect", fuzz::MakeShaderFuzzInput("ps_2_b main", kEffectProgram));
    seeds.Add("transform", fuzz::MakeShaderFuzzInput("vs_2_0 main", kTransform));
    seeds.Add("tinted", fuzz::MakeShaderFuzzInput("ps_2_0 main", kTinted));
    seeds.Add("instanced", fuzz::MakeShaderFuzzInput("vs_3_0 main", kInstanced));
    seeds.Add("registers", fuzz::MakeShaderFuzzInput("ps_3_0 main", kRegisters));
    seeds.Add("volumes", fuzz::MakeShaderFuzzInput("ps_3_0 main", kVolumes));
    return 0;
}
