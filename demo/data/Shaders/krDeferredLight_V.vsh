// The light pass's vertex program. The G-buffer contract of the deferred
// renderer, which every world material and light shader keeps:
//   rt0 (target 0) the lit accumulation: materials write ambient, emission and
//       fog; lights add to it with One/One blending;
//   rt1 (target 1) albedo in rgb, specular intensity in a;
//   rt2 (target 2) the view-space normal as 0.5 + 0.5 n in rgb, gloss in a;
//   target 3 (with motion blur) the screen velocity as 0.5 + 0.5 (now - before)
//       in rg, from "ViewProj" and "PrevViewProj";
//   "RT3" (also "DS") the depth target, from which a pixel's view-space
//       position comes back through "InvProj" and "InvRes".
// Light shaders never sample "RT0": it is the target they add to.
// QUAD: the full-screen quad on the far plane, so that a light drawn with the
// depth test "Greater" skips the pixels nothing was drawn into (the sky's);
// otherwise the unit sphere placed by
// "World" (the light's volume) and seen through "ViewProj". FULLSCREEN (the
// camera inside the sphere): the sphere's depth is kept between the clip
// planes, since a light may reach past the camera's far clip. Without it, and
// with the test GreaterEqual, the sphere's far side shades only the surfaces
// in front of it.
float4x3 World;
float4x4 ViewProj;

struct LightVertexOut
{
    float4 position : POSITION;
    float4 screen : TEXCOORD0;
};

LightVertexOut main(float3 p : POSITION)
{
    LightVertexOut o;
#ifdef QUAD
    o.position = float4(p.xy, 1.0, 1.0);
#else
    o.position = mul(float4(mul(float4(p, 1.0), World), 1.0), ViewProj);
#ifdef FULLSCREEN
    o.position.z = 0.5 * o.position.w;
#endif
#endif
    o.screen = o.position;
    return o;
}
