// The sprite renderer's vertex (screen units, colour, texture coordinates)
// placed by its "World", for the post shaders drawn as sprites.
float4x3 World;

struct SpriteVertexOut
{
    float4 position : POSITION;
    float4 colour : COLOR0;
    float2 uv : TEXCOORD0;
};

SpriteVertexOut main(float2 p : POSITION, float4 colour : COLOR0, float2 uv : TEXCOORD0)
{
    SpriteVertexOut o;
    o.position = float4(mul(float4(p, 0.0, 1.0), World), 1.0);
    o.colour = colour;
    o.uv = uv;
    return o;
}
