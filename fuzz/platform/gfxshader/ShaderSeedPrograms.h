/*
 * Holds the seed programs as raw string constants and one function that turns each into a
 * ShaderFuzz input. MakeShaderFuzzInput joins a header line, the program text and any named
 * include files into that input layout. The header names the target, the entry point and the
 * caller's macros. An include file is supplied only by the seeds whose program opens it, so
 * "vertex" and "refused" carry one file each and the rest carry none. AddShaderCompilerSeeds
 * writes seven named seeds into the folder it is given.
 */
#pragma once
// The shader compiler's seed programs: both stages with the constructs the
// compiler reads (includes, caller macros, conditionals, structures, arrays,
// explicit registers, effect-file blocks) and a few it refuses. The harnesses
// of the compiler and of the GL translation both start from them.
#include "fuzz/platform/gfxshader/ShaderFuzzInput.h"
#include "fuzz/support/SeedFolder.h"

namespace fuzz::shaderseeds
{

// The COMMON_H guard keeps the double #include in kVertexProgram from redefining VertexOut and
// WorldViewProjection. SATURATE is a macro with an argument, so expanding it also exercises
// argument substitution.
inline const char* const kCommon = R"(#ifndef COMMON_H
#define COMMON_H
struct VertexOut
{
    float4 Position : POSITION;
    float2 Uv : TEXCOORD0;
    float4 Colour : COLOR0;
};
float4x4 WorldViewProjection;
#define SATURATE(x) clamp((x), 0, 1)
#endif
)";

// MAX_BONES is defined nowhere in the program or in common.h, so the Bones array gets its size
// only from the header macros (24 or 8 in the seeds below). The "c10" register fixes where that
// array starts.
inline const char* const kVertexProgram = R"(#include "common.h"
#include "common.h"
float4x3 Bones[MAX_BONES] : register(c10);
float4 LightDirection;
float4 Ambient = { 0.2, 0.2, 0.2, 1 };
bool Skinned;
int BoneCount;

VertexOut main(float4 position : POSITION, float3 normal : NORMAL, float4 weights : BLENDWEIGHT,
               float4 bones : BLENDINDICES, float2 uv : TEXCOORD0)
{
    VertexOut output;
    float3 p = position.xyz;
    if (Skinned)
        for (int i = 0; i < BoneCount; ++i)
            p += mul(position, Bones[(int)bones[i]]) * weights[i];
    output.Position = mul(float4(p, 1), WorldViewProjection);
    output.Colour = Ambient + SATURATE(dot(normal, -LightDirection.xyz));
    output.Uv = uv;
    return output;
}
)";

// The branch taken depends on USE_DETAIL from the header. With USE_DETAIL=2, Detail is placed at
// s3. When it is defined but not above 1, Detail gets no explicit register. When it is undefined,
// NO_DETAIL removes the detail lookup from main. NAME(Fog, Colour) pastes to FogColour, which main
// reads. With TAPS 3, WEIGHT(0) expands to (1.0 / (3 + 0)).
inline const char* const kPixelProgram = R"(#define TAPS 3
#define WEIGHT(i) (1.0 / (TAPS + i))
#define NAME(a, b) a##b
#if defined(USE_DETAIL) && USE_DETAIL > 1
sampler2D Detail : register(s3);
#elif defined USE_DETAIL
sampler2D Detail;
#else
#define NO_DETAIL
#endif
sampler2D Diffuse;
samplerCUBE Environment;
float4 Offsets[TAPS];
float4 NAME(Fog, Colour) : register(c0);
float Strength;

float4 Blur(sampler2D s, float2 uv)
{
    float4 sum = 0;
    for (int i = 0; i < TAPS; ++i)
        sum += tex2D(s, uv + Offsets[i].xy) * WEIGHT(i);
    return sum;
}

float4 main(float2 uv : TEXCOORD0, float3 reflection : TEXCOORD1) : COLOR
{
    float4 colour = Blur(Diffuse, uv) + texCUBE(Environment, reflection) * Strength;
#ifndef NO_DETAIL
    colour *= tex2D(Detail, uv * 4);
#endif
    return lerp(colour, FogColour, colour.a);
}
)";

// Nests a Material array inside Light, declares Light both as an array and at the explicit
// register c100, and mixes row_major with a column_major member. Wide has 2 * 4 = 8 elements from
// the static const Count, and main reads Wide[7], its last one. Unread is declared but never used
// by main.
inline const char* const kStructProgram = R"(#pragma pack_matrix(row_major)
struct Material
{
    float4 Diffuse;
    float3 Specular;
    float Power;
};
struct Light
{
    float3 Position;
    float4 Colour;
    column_major float4x4 Shadow;
    Material Surface[2];
};
Light Lights[3];
Light Sun : register(c100);
float2x3 Thin;
static const int Count = 2;
float4 Wide[Count * 4];
float4 Unread;

float4 Shade(Light light, float3 p) { return light.Colour * light.Surface[1].Power + float4(p, 0); }

float4 main(float4 position : POSITION) : POSITION
{
    return Shade(Lights[2], position.xyz) + Shade(Sun, position.xyz) + Thin[0].xyxy + Wide[7];
}
)";

// Adds the effect-file syntax: annotations in angle brackets, a sampler_state initializer, a
// cbuffer bound to b0 and a technique block that compiles main again.
inline const char* const kEffectProgram = R"(texture DiffuseTexture < string UIName = "Diffuse"; >;
sampler2D DiffuseSampler = sampler_state { Texture = <DiffuseTexture>; MinFilter = Linear; };
float4 Tint : COLOR0 < string UIWidget = "Color"; > = { 1, 1, 1, 1 };
cbuffer PerFrame : register(b0) { float Time; bool Pulse; }
float4 main(float2 uv : TEXCOORD0) : COLOR
{
    return tex2D(DiffuseSampler, uv) * Tint * (Pulse ? sin(Time) : 1);
}
technique Basic { pass P0 { PixelShader = compile ps_2_0 main(); } }
)";

// The angle-bracket include is satisfied by the seed's own system.h. The #if is false, since 1 <<
// 4 is 16 and NO_SUCH_MACRO is never defined, so #error is skipped. Big[40] at c0 spans c0 through
// c39, which covers c3, where Other is placed.
inline const char* const kRefused = R"(#include <system.h>
#if (1 << 4) != 16 || defined(NO_SUCH_MACRO)
#error arithmetic
#endif
float4 Big[40] : register(c0);
float4 Other : register(c3);
float4 main() : COLOR { return Big[0] + Other; }
)";

} // namespace fuzz::shaderseeds

namespace fuzz
{

// Each header is "target entry" followed by the macros, matching the first line that
// ParseShaderFuzzInput splits on spaces.
inline void AddShaderCompilerSeeds(const SeedFolder& seeds)
{
    using namespace shaderseeds;
    seeds.Add("vertex",
              fuzz::MakeShaderFuzzInput("vs_2_0 main MAX_BONES=24", kVertexProgram, {{"common.h", kCommon}}));
    // Writes the target in upper case and adds a macro, UNUSED, that has no "=" and that neither
    // program text refers to.
    seeds.Add("vertex-3-0", fuzz::MakeShaderFuzzInput("VS_3_0 main MAX_BONES=8 UNUSED", kVertexProgram,
                                                      {{"common.h", kCommon}}));
    seeds.Add("pixel", fuzz::MakeShaderFuzzInput("ps_2_0 main", kPixelProgram));
    seeds.Add("pixel-detail", fuzz::MakeShaderFuzzInput("ps_3_0 main USE_DETAIL=2", kPixelProgram));
    seeds.Add("structures", fuzz::MakeShaderFuzzInput("vs_3_0 main", kStructProgram));
    seeds.Add("effect", fuzz::MakeShaderFuzzInput("ps_2_b main", kEffectProgram));
    seeds.Add("refused",
              fuzz::MakeShaderFuzzInput("ps_1_4 main", kRefused, {{"system.h", "#pragma once\n"}}));
}

} // namespace fuzz
