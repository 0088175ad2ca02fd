// The world material's vertex (krDeferredWorld_V.vsh) with the view-space
// position, from which the body works out the reflected view ray. The chassis
// is drawn by nodes: "World" is the sub-mesh's node and "Model" its own place
// on it, so a piece off its node's origin (the body above the mass centre, a
// turret) sits where the model put it.
float4x3 Model;
float4x3 World;
float4x3 PrevWorld;
float4x3 View;
float4x4 ViewProj;
float4x4 PrevViewProj;

struct CarBodyVertexOut
{
    float4 position : POSITION;
    float2 uv : TEXCOORD0;
    float3 normal : TEXCOORD1;
    float4 now : TEXCOORD2;
    float4 before : TEXCOORD3;
    float3 viewPosition : TEXCOORD4;
};

CarBodyVertexOut main(float3 p : POSITION, float3 n : NORMAL, float2 uv : TEXCOORD0)
{
    CarBodyVertexOut o;
    float4 local = float4(mul(float4(p, 1.0), Model), 1.0);
    float3 world = mul(local, World);
    o.position = mul(float4(world, 1.0), ViewProj);
    o.uv = uv;
    o.normal = mul(float4(mul(float4(mul(float4(n, 0.0), Model), 0.0), World), 0.0), View);
    o.viewPosition = mul(float4(world, 1.0), View);
    o.now = o.position;
    o.before = mul(float4(mul(local, PrevWorld), 1.0), PrevViewProj);
    return o;
}
