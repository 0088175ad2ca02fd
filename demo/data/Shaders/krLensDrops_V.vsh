// A drop's corner placed by "World" on the screen; its phase and the global
// timer give how far it has faded.
float4x3 World;
float GlobalTimer;

struct DropVertexOut
{
    float4 position : POSITION;
    float2 uv : TEXCOORD0;
    float2 screen : TEXCOORD1;
    float fade : TEXCOORD2;
};

DropVertexOut main(float3 p : POSITION, float2 uv : TEXCOORD0, float2 phase : TEXCOORD1)
{
    DropVertexOut o;
    float2 q = mul(float4(p.xy, 0.0, 1.0), World).xy * 0.5;
    o.position = float4(q, 0.0, 1.0);
    o.uv = uv;
    o.screen = q * float2(0.5, -0.5) + 0.5;
    o.fade = frac(phase.x + GlobalTimer);
    return o;
}
