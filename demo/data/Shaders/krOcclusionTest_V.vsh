// The sun's test disc: placed by "World", seen through "ViewProj", its depth
// moved just inside the far plane.
float4x3 World;
float4x4 ViewProj;

float4 main(float3 p : POSITION) : POSITION
{
    float4 h = mul(float4(mul(float4(p, 1.0), World), 1.0), ViewProj);
    h.z = h.w * 0.99999;
    return h;
}
