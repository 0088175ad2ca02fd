// A particle's corner: its path from birth (start, velocity, acceleration)
// to "EffectTime", spread along the camera's right and up axes by the
// corner's half size, turned by the roll and grown after the grow start.
// The colour goes from Color0 to Color1 over the lifetime.
float4x4 ViewProj;
float4x3 View;
float EffectTime;

struct ParticleVertexOut
{
    float4 position : POSITION;
    float4 colour : COLOR0;
    float2 uv : TEXCOORD0;
    float2 local : TEXCOORD1;
};

ParticleVertexOut main(float3 start : POSITION, float4 colour0 : COLOR0, float4 colour1 : COLOR1,
                       float2 uv : TEXCOORD0, float4 gravityRoll : TEXCOORD1, float4 velocityRoll : TEXCOORD2,
                       float4 times : TEXCOORD3, float4 corner : TEXCOORD4)
{
    float age = EffectTime - times.x;
    float3 at = start + velocityRoll.xyz * age + 0.5 * gravityRoll.xyz * age * age;
    float roll = gravityRoll.w + velocityRoll.w * age;
    float grow = 1.0 + max(age - corner.z, 0.0) * corner.w;
    float2 c = corner.xy * grow;
    float s = sin(roll);
    float k = cos(roll);
    float2 turned = float2(c.x * k - c.y * s, c.x * s + c.y * k);
    float3 right = float3(View[0].x, View[1].x, View[2].x);
    float3 up = float3(View[0].y, View[1].y, View[2].y);
    ParticleVertexOut o;
    o.position = mul(float4(at + right * turned.x + up * turned.y, 1.0), ViewProj);
    o.colour = lerp(colour0, colour1, saturate(age * times.z));
    o.uv = uv;
    o.local = sign(corner.xy);
    return o;
}
