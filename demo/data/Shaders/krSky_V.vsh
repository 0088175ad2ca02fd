// The sky's vertex: placed round the camera by "World", seen through
// "ViewProj", its depth pushed to just before the far plane so the world
// always stands in front of it.
float4x3 World;
float4x4 ViewProj;

struct SkyVertexOut
{
    float4 position : POSITION;
    float2 uv : TEXCOORD0;
};

SkyVertexOut main(float3 p : POSITION, float3 n : NORMAL, float2 uv : TEXCOORD0)
{
    SkyVertexOut o;
    o.position = mul(float4(mul(float4(p, 1.0), World), 1.0), ViewProj);
    o.position.z = 0.99999 * o.position.w;
    o.uv = uv + 0.0 * n.xy;
    return o;
}
