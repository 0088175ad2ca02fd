// The world material's vertex: placed by "World" ("PrevWorld" the frame
// before), seen through "ViewProj" ("PrevViewProj" the frame before); the
// normal turned into view space by "View". NODES: a mesh drawn by nodes (the
// demo car's shadow) places each vertex by "Model" before "World".
float4x3 World;
float4x3 PrevWorld;
float4x3 View;
float4x4 ViewProj;
float4x4 PrevViewProj;

struct WorldVertexOut
{
    float4 position : POSITION;
    float2 uv : TEXCOORD0;
    float3 normal : TEXCOORD1;
    float4 now : TEXCOORD2;
    float4 before : TEXCOORD3;
};

#ifdef INSTANCED
// The level's objects, drawn instanced: each instance's placement comes as the
// three rows of its transform (x' = row0 . (p, 1) and so on), and a level
// object does not move between frames.
WorldVertexOut main(float3 p : POSITION, float3 n : NORMAL, float2 uv : TEXCOORD0, float4 row0 : TEXCOORD1,
                    float4 row1 : TEXCOORD2, float4 row2 : TEXCOORD3)
{
    WorldVertexOut o;
    float4 local = float4(p, 1.0);
    float3 world = float3(dot(row0, local), dot(row1, local), dot(row2, local));
    o.position = mul(float4(world, 1.0), ViewProj);
    o.uv = uv;
    o.normal = mul(float4(dot(row0.xyz, n), dot(row1.xyz, n), dot(row2.xyz, n), 0.0), View);
    o.now = o.position;
    o.before = mul(float4(world, 1.0), PrevViewProj);
    return o;
}
#else
#ifdef NODES
float4x3 Model;
#endif
WorldVertexOut main(float3 p : POSITION, float3 n : NORMAL, float2 uv : TEXCOORD0)
{
    WorldVertexOut o;
#ifdef NODES
    p = mul(float4(p, 1.0), Model);
    n = mul(float4(n, 0.0), Model);
#endif
    float3 world = mul(float4(p, 1.0), World);
    o.position = mul(float4(world, 1.0), ViewProj);
    o.uv = uv;
    o.normal = mul(float4(mul(float4(n, 0.0), World), 0.0), View);
    o.now = o.position;
    o.before = mul(float4(mul(float4(p, 1.0), PrevWorld), 1.0), PrevViewProj);
    return o;
}
#endif
