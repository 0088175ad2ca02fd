// A ribbon vertex: its trail point where the spark's path is at the point's
// age, pushed sideways (across the path as the camera sees it) by the signed
// width. The colour goes from Color0 to Color1 from the fade start on (at
// the fade speed, or over the rest of the life when the speed is 0); points
// not yet born or past their life vanish.
float4x4 ViewProj;
float4x3 View;
float EffectTime;

struct SparkVertexOut
{
    float4 position : POSITION;
    float4 colour : COLOR0;
    float2 sideAlong : TEXCOORD0;
};

SparkVertexOut main(float3 start : POSITION, float4 colour0 : COLOR0, float4 colour1 : COLOR1,
                    float2 sideAlong : TEXCOORD0, float3 gravity : TEXCOORD1, float3 velocity : TEXCOORD2,
                    float4 times : TEXCOORD3, float3 width : TEXCOORD4)
{
    float age = EffectTime - times.x;
    float3 at = start + velocity * age + 0.5 * gravity * age * age;
    float3 heading = velocity + gravity * age;
    float3 forward = float3(View[0].z, View[1].z, View[2].z);
    float3 side = cross(heading, forward);
    side = dot(side, side) > 0.0 ? normalize(side) : float3(View[0].x, View[1].x, View[2].x);
    float life = max(times.w, 0.0001);
    float t = age / life;
    float fade = times.z > 0.0 ? saturate((t - times.y) * times.z) : saturate((t - times.y) / max(1.0 - times.y, 0.0001));
    SparkVertexOut o;
    o.position = mul(float4(at + side * width.x, 1.0), ViewProj);
    o.colour = lerp(colour0, colour1, fade);
    o.colour.a *= (age >= 0.0 && t <= 1.0) ? 1.0 : 0.0;
    o.sideAlong = sideAlong;
    return o;
}
