// A quad's corner: its path from birth to "EffectTime", in the plane across
// its roll axis, turned about that axis by the roll and grown after the grow
// start. The colour goes from Color0 to Color1 from the fade start (a
// fraction of the lifetime) over the fade's length; a fade of no length
// changes at once.
float4x4 ViewProj;
float EffectTime;

struct QuadVertexOut
{
    float4 position : POSITION;
    float4 colour : COLOR0;
    float2 uv : TEXCOORD0;
};

// Read as the quad vertex is written: position (4), colours, u v, gravity (4),
// roll, velocity, spare, roll speed, birth, fade start, fade speed, lifetime,
// corner x y, grow start and speed, roll axis (4).
QuadVertexOut main(float4 start : POSITION, float4 colour0 : COLOR0, float4 colour1 : COLOR1,
                   float2 uv : TEXCOORD0, float4 gravity : TEXCOORD1, float4 rollVelocity : TEXCOORD2,
                   float4 spinBirthFade : TEXCOORD3, float4 fadeLifeCorner : TEXCOORD4,
                   float4 growAxis : TEXCOORD5, float2 axisRest : TEXCOORD6)
{
    float age = EffectTime - spinBirthFade.z;
    float3 at = start.xyz + rollVelocity.yzw * age + 0.5 * gravity.xyz * age * age;
    float3 axis = float3(growAxis.z, growAxis.w, axisRest.x);
    axis = dot(axis, axis) > 0.0 ? normalize(axis) : float3(0.0, 0.0, -1.0);
    float3 helper = abs(axis.y) < 0.9 ? float3(0.0, 1.0, 0.0) : float3(1.0, 0.0, 0.0);
    float3 across = normalize(cross(helper, axis));
    float3 along = cross(axis, across);
    float roll = rollVelocity.x + spinBirthFade.y * age;
    float grow = 1.0 + max(age - growAxis.x, 0.0) * growAxis.y;
    float2 c = fadeLifeCorner.zw * grow;
    float s = sin(roll);
    float k = cos(roll);
    float2 turned = float2(c.x * k - c.y * s, c.x * s + c.y * k);
    float life = max(fadeLifeCorner.y, 0.0001);
    float into = age / life - spinBirthFade.w;
    float fade = fadeLifeCorner.x > 0.0 ? saturate(into / fadeLifeCorner.x) : step(0.0, into);
    QuadVertexOut o;
    o.position = mul(float4(at + across * turned.x + along * turned.y, 1.0), ViewProj);
    o.colour = lerp(colour0, colour1, fade);
    o.uv = uv;
    return o;
}
