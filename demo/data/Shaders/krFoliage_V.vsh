// A foliage billboard's corner: the instance's place comes as fractions of
// the box "TerrainOffset" + "TerrainSize" (TEXCOORD1), its object as an index
// (TEXCOORD2) into "Objects", two rows an object: the scale, then the texture
// offset and scale. The quad faces the camera about the up axis.
float4x3 View;
float4x4 ViewProj;
float4 TerrainOffset;
float4 TerrainSize;
float4 Objects[16];

struct FoliageVertexOut
{
    float4 position : POSITION;
    float2 uv : TEXCOORD0;
};

FoliageVertexOut main(float3 p : POSITION, float2 uv : TEXCOORD0, float4 place : TEXCOORD1,
                      float4 index : TEXCOORD2)
{
    FoliageVertexOut o;
    int row = int(index.w) * 2;
    float4 scale = Objects[row];
    float4 patch = Objects[row + 1];
    float3 right = normalize(float3(View[0].x, View[1].x, View[2].x));
    float3 world = TerrainOffset.xyz + place.xyz * TerrainSize.xyz;
    world = world + right * (p.x * scale.x) + float3(0.0, p.y * scale.y, 0.0);
    o.position = mul(float4(world, 1.0), ViewProj);
    o.uv = patch.xy + uv * patch.zw;
    return o;
}
