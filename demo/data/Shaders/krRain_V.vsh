// A rain streak: the cloud centred on the origin, each point spread sideways
// along the camera's right axis by u and downwards by v, seen through
// "ViewProj".
float4x4 ViewProj;
float4x3 View;

struct RainVertexOut
{
    float4 position : POSITION;
    float2 uv : TEXCOORD0;
};

RainVertexOut main(float3 p : POSITION, float2 uv : TEXCOORD0)
{
    float3 right = normalize(float3(View[0].x, View[1].x, View[2].x));
    float3 world = p - float3(500.0, 0.0, 500.0) + right * ((uv.x - 0.5) * 0.08) - float3(0.0, uv.y * 0.8, 0.0);
    RainVertexOut o;
    o.position = mul(float4(world, 1.0), ViewProj);
    o.uv = uv;
    return o;
}
