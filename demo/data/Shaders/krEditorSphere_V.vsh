// The editor's sphere: placed and sized by "World", seen through "ViewProj".
float4x3 World;
float4x4 ViewProj;

float4 main(float3 p : POSITION) : POSITION
{
    return mul(float4(mul(float4(p, 1.0), World), 1.0), ViewProj);
}
