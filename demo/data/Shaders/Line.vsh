// The device's debug lines, points and triangles: positions in world space,
// one colour a vertex.
float4x4 ViewProj;

struct LineOut
{
    float4 position : POSITION;
    float4 colour : COLOR0;
};

LineOut main(float4 position : POSITION, float4 colour : COLOR0)
{
    LineOut result;
    result.position = mul(position, ViewProj);
    result.colour = colour;
    return result;
}
