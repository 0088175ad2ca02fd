// A screen particle's corner, already turned and grown: "World" takes screen
// units into the viewport's -1 to 1.
float4x3 World;

struct ScreenParticleVertexOut
{
    float4 position : POSITION;
    float4 colour : COLOR0;
    float2 uv : TEXCOORD0;
};

ScreenParticleVertexOut main(float3 p : POSITION, float4 colour : COLOR0, float2 uv : TEXCOORD0)
{
    ScreenParticleVertexOut o;
    o.position = float4(mul(float4(p.xy, 0.0, 1.0), World).xy, 0.5, 1.0);
    o.colour = colour;
    o.uv = uv;
    return o;
}
