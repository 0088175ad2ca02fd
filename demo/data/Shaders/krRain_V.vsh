// A rain streak: the 1000-unit cloud is shrunk to a 300-unit cell, dense
// enough to be seen as rain, and each point is moved by whole cells to its
// copy nearest the camera ("CamPos"), so the cloud always surrounds the
// viewer and its streaks stay put in the world as the camera moves. u spreads
// the point sideways along the camera's right axis and v downwards into a
// streak a few centimetres wide and half a metre long (a metre is 20 units);
// seen through "ViewProj".
float4x4 ViewProj;
float4x3 View;
float4 CamPos;

struct RainVertexOut
{
    float4 position : POSITION;
    float2 uv : TEXCOORD0;
};

RainVertexOut main(float3 p : POSITION, float2 uv : TEXCOORD0)
{
    float3 right = normalize(float3(View[0].x, View[1].x, View[2].x));
    float3 offset = p * 0.3 - CamPos.xyz;
    float3 nearest = offset - 300.0 * floor(offset / 300.0 + 0.5);
    float3 world = CamPos.xyz + nearest + right * ((uv.x - 0.5) * 0.4) - float3(0.0, uv.y * 10.0, 0.0);
    RainVertexOut o;
    o.position = mul(float4(world, 1.0), ViewProj);
    o.uv = uv;
    return o;
}
