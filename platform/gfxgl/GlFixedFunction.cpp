/*
 * Turns a draw's fixed-function states into GLSL source, and into a key of words to cache the
 * linked programs by. FixedFunctionKeyOf packs in every state the written text depends on, and
 * WriteFixedFunction writes the vertex and pixel sources. Both first return false for draws that
 * NeedsTheCpu sends to the CPU: lighting on untransformed vertices, fog, vertex blending, clip
 * planes, sRGB writes and point features. The pixel source runs the enabled texture stages in
 * order, each combining its arguments into current or temp, then adds specular and the alpha test.
 * Attributes sit at the fixed locations FixedFunctionLocation gives.
 */
#include "platform/gfxgl/GlFixedFunction.h"

#include <iterator>
#include <string_view>

namespace gfxgl
{
namespace
{

using gfx::TextureOp;
using gfx::TextureStageState;

// Gives the D3D pixel centres and depth range in GL's clip space: x and y move
// by half a pixel, y turns over so that rows stay top first in memory, and
// depth goes from 0..1 to -1..1 when the context cannot take 0..1.
std::string ClipFixup(bool clipControl)
{
    std::string s = "vec4 toGl(vec4 c) {\n"
                    "  c = vec4(c.x + c.w * uHalfPixel.x, -c.y + c.w * uHalfPixel.y, c.z, c.w);\n";
    // This maps z from 0..w to -w..w: z equal to 0 gives -w, and z equal to w gives w.
    if (!clipControl) s += "  c.z = 2.0 * c.z - c.w;\n";
    return s + "  return c;\n}\n";
}

std::string VertexSource(bool pretransformed, bool clipControl)
{
    std::string s = "#version 330 core\n"
                    "layout(location = 0) in vec4 inPosition;\n"
                    "layout(location = 1) in vec4 inDiffuse;\n"
                    "layout(location = 2) in vec4 inSpecular;\n"
                    "layout(location = 3) in vec4 inTex[8];\n"
                    "uniform mat4 uTransform;\n"
                    "uniform vec4 uViewport;\n"
                    "uniform vec2 uHalfPixel;\n"
                    "out vec4 vDiffuse;\nout vec4 vSpecular;\nout vec4 vTex[8];\n";
    s += ClipFixup(clipControl);
    s += "void main() {\n";
    // Here y is not turned over: screen row 0 lands at -1, GL's first row, the same place toGl
    // sends the clip-space top.
    if (pretransformed)
        // Screen pixels of the target: w from 1/w keeps interpolation perspective-correct.
        s += "  float w = inPosition.w != 0.0 ? 1.0 / inPosition.w : 1.0;\n"
             "  vec2 ndc = (inPosition.xy + 0.5 - uViewport.xy) / uViewport.zw * 2.0 - 1.0;\n"
             "  vec4 c = vec4(ndc * w, inPosition.z * w, w);\n" +
             std::string(clipControl ? "" : "  c.z = 2.0 * c.z - c.w;\n") + "  gl_Position = c;\n";
    else
        s += "  gl_Position = toGl(uTransform * vec4(inPosition.xyz, 1.0));\n";
    s += "  vDiffuse = inDiffuse;\n  vSpecular = inSpecular;\n"
         "  for (int i = 0; i < 8; ++i) vTex[i] = inTex[i];\n}\n";
    return s;
}

std::string Argument(uint32_t arg)
{
    static const char* const kSources[] = {"diffuse", "current", "tex", "uFactor", "specular", "temp"};
    // The low four bits pick the source, and any index from 6 up other than Constant reads
    // current. The flag bits wrap that name.
    const uint32_t source = arg & 0xF;
    std::string v = source == gfx::TextureArg::Constant ? "constant"
                    : source < 6                        ? kSources[source]
                                                        : "current";
    // Replicate is applied before complement, so both together give (vec4(1.0) - vec4(x.a)).
    if (arg & gfx::TextureArg::AlphaReplicate) v = "vec4(" + v + ".a)";
    if (arg & gfx::TextureArg::Complement) v = "(vec4(1.0) - " + v + ")";
    return v;
}

bool Operation(uint32_t op, const std::string& a0, const std::string& a1, const std::string& a2,
               std::string& out)
{
    // An op with no case here returns false, and the caller then gives up the whole program.
    switch (TextureOp(op))
    {
    case TextureOp::SelectArg1:
        out = a1;
        return true;
    case TextureOp::SelectArg2:
        out = a2;
        return true;
    case TextureOp::Modulate:
        out = a1 + " * " + a2;
        return true;
    case TextureOp::Modulate2x:
        out = "2.0 * " + a1 + " * " + a2;
        return true;
    case TextureOp::Modulate4x:
        out = "4.0 * " + a1 + " * " + a2;
        return true;
    case TextureOp::Add:
        out = a1 + " + " + a2;
        return true;
    case TextureOp::AddSigned:
        // This adds a1 and a2 and takes off 0.5; for example, 0.75 and 0.25 give 0.5.
        out = a1 + " + " + a2 + " - 0.5";
        return true;
    case TextureOp::AddSigned2x:
        out = "2.0 * (" + a1 + " + " + a2 + " - 0.5)";
        return true;
    case TextureOp::Subtract:
        out = a1 + " - " + a2;
        return true;
    case TextureOp::AddSmooth:
        out = a1 + " + " + a2 + " - " + a1 + " * " + a2;
        return true;
    case TextureOp::DotProduct3:
        // This equals dot(2a - 1, 2b - 1), replicated into all four channels. Two mid-grey
        // arguments give 0.
        out = "vec4(4.0 * dot((" + a1 + ").rgb - 0.5, (" + a2 + ").rgb - 0.5))";
        return true;
    case TextureOp::MultiplyAdd:
        out = a0 + " + " + a1 + " * " + a2;
        return true;
    case TextureOp::Lerp:
        // mix(a2, a1, a0) is a0 * a1 + (1 - a0) * a2, so an a0 of 1 selects arg1.
        out = "mix(" + a2 + ", " + a1 + ", " + a0 + ")";
        return true;
    default:
        return false;
    }
}

const char* SamplerType(const gfx::BaseTexture& t)
{
    // Cube textures take 3D directions, as do volume textures; every other type samples in 2D.
    switch (t.GetType())
    {
    case gfx::ResourceType::CubeTexture:
        return "samplerCube";
    case gfx::ResourceType::VolumeTexture:
        return "sampler3D";
    default:
        return "sampler2D";
    }
}

// The alpha test as a condition that keeps the pixel.
bool AlphaCondition(uint32_t func, std::string& out)
{
    static const char* const kCompare[] = {"false", "<", "==", "<=", ">", "!=", ">=", "true"};
    // The function runs from 1 to 8, with 1 never keeping the pixel and 8 always keeping it. For
    // example, 5 picks kCompare[4] and writes "a > uAlphaRef".
    if (func < 1 || func > 8) return false;
    out = func == 1 ? "false" : func == 8 ? "true" : std::string("a ") + kCompare[func - 1] + " uAlphaRef";
    return true;
}

bool PixelSource(const gfx::raster::DrawCall& call, FixedFunctionProgram& out)
{
    const gfx::PipelineState& s = *call.state;
    std::string decl = "#version 330 core\n"
                       "in vec4 vDiffuse;\nin vec4 vSpecular;\nin vec4 vTex[8];\n"
                       "uniform vec4 uFactor;\nuniform vec4 uConstant[8];\nuniform float uAlphaRef;\n"
                       "out vec4 fragColor;\n";
    std::string body = "void main() {\n"
                       "  vec4 diffuse = vDiffuse, specular = vSpecular;\n"
                       "  vec4 current = diffuse, temp = vec4(0.0), tex = vec4(0.0), constant;\n";
    for (uint32_t i = 0; i < gfx::kTextureStages; ++i)
    {
        const uint32_t colorOp = s.Get(i, TextureStageState::ColorOp);
        // Stages stop at the first disabled colour op. FixedFunctionKeyOf counts stages the same
        // way, so the key and the text agree.
        if (colorOp == uint32_t(TextureOp::Disable)) break;
        uint32_t alphaOp = s.Get(i, TextureStageState::AlphaOp);
        const bool keepAlpha = alphaOp == uint32_t(TextureOp::Disable);
        std::string color, alpha;
        auto arg = [&](TextureStageState t) { return Argument(s.Get(i, t)); };
        if (!Operation(colorOp, arg(TextureStageState::ColorArg0), arg(TextureStageState::ColorArg1),
                       arg(TextureStageState::ColorArg2), color))
            return false;
        // DotProduct3 writes one value into all four channels, so the stage's alpha op is not
        // used.
        if (colorOp == uint32_t(TextureOp::DotProduct3))
            alpha = color; // the dot product fills alpha too
        else if (keepAlpha)
            alpha = "current";
        else if (!Operation(alphaOp, arg(TextureStageState::AlphaArg0), arg(TextureStageState::AlphaArg1),
                            arg(TextureStageState::AlphaArg2), alpha))
            return false;
        const auto reads = [&](TextureStageState a0, TextureStageState a1, TextureStageState a2)
        {
            for (TextureStageState t : {a0, a1, a2})
                if ((s.Get(i, t) & 0xF) == gfx::TextureArg::Texture) return true;
            return false;
        };
        // Texture-reading alpha arguments count only when the alpha op runs, since a disabled one
        // keeps current's alpha.
        const bool samples =
            reads(TextureStageState::ColorArg0, TextureStageState::ColorArg1, TextureStageState::ColorArg2) ||
            (!keepAlpha &&
             reads(TextureStageState::AlphaArg0, TextureStageState::AlphaArg1, TextureStageState::AlphaArg2));
        const std::string n = std::to_string(i);
        const gfx::BaseTexture* t = call.textures[i];
        if (samples && !t)
            body += "  tex = vec4(1.0);\n"; // a stage without a texture reads white
        else if (samples)
        {
            const uint32_t index = s.Get(i, TextureStageState::TexCoordIndex);
            // Any upper bits in the index, an index of 8 or more, or any texture transform sends
            // the draw back to the CPU.
            if ((index & 0xFFFF0000u) || (index & 0xFFFF) >= 8 ||
                s.Get(i, TextureStageState::TextureTransformFlags) != 0)
                return false;
            const bool flat = t->GetType() == gfx::ResourceType::Texture;
            decl += std::string("uniform ") + SamplerType(*t) + " uSampler" + n + ";\n";
            body += "  tex = texture(uSampler" + n + ", vTex[" + std::to_string(index & 0xFFFF) + "]" +
                    (flat ? ".xy" : ".xyz") + ");\n";
            out.sampledStages |= 1u << i;
        }
        const bool toTemp = (s.Get(i, TextureStageState::ResultArg) & 0xF) == gfx::TextureArg::Temp;
        body += "  constant = uConstant[" + n + "];\n";
        // The stage's colour supplies rgb and its alpha supplies a. The result is clamped to 0..1
        // before the next stage reads it.
        body += std::string("  ") + (toTemp ? "temp" : "current") + " = clamp(vec4((" + color + ").rgb, (" +
                alpha + ").a), 0.0, 1.0);\n";
    }
    if (s.Get(gfx::RenderState::SpecularEnable))
        body += "  current.rgb = min(current.rgb + specular.rgb, vec3(1.0));\n";
    if (s.Get(gfx::RenderState::AlphaTestEnable))
    {
        std::string keep;
        if (!AlphaCondition(s.Get(gfx::RenderState::AlphaFunc), keep)) return false;
        // Alpha is compared on a 0..255 scale: a current alpha of 0.5 becomes floor(128.0), which
        // is 128.
        body += "  float a = floor(current.a * 255.0 + 0.5);\n  if (!(" + keep + ")) discard;\n";
    }
    body += "  fragColor = current;\n}\n";
    out.pixel = decl + body;
    return true;
}

bool NeedsTheCpu(const gfx::raster::DrawCall& call, bool pretransformed)
{
    using gfx::RenderState;
    const gfx::PipelineState& s = *call.state;
    if (!pretransformed && s.Get(RenderState::Lighting)) return true;
    // These states have no GLSL here, so any of them sends the draw to the CPU.
    if (s.Get(RenderState::FogEnable) || s.Get(RenderState::VertexBlend) ||
        s.Get(RenderState::IndexedVertexBlendEnable) || s.Get(RenderState::ClipPlaneEnable) ||
        s.Get(RenderState::SrgbWriteEnable))
        return true;
    // Point states matter to points only.
    return call.type == gfx::PrimitiveType::PointList &&
           (s.Get(RenderState::PointSpriteEnable) || s.Get(RenderState::PointScaleEnable) ||
            gfx::BitsFloat(s.Get(RenderState::PointSize)) > 1.0f);
}

} // namespace

bool IsPretransformed(const std::vector<gfx::VertexElement>& elements)
{
    for (const gfx::VertexElement& e : elements)
        if (e.stream != 0xFF && e.usage == uint8_t(gfx::DeclUsage::PositionT)) return true;
    return false;
}

int32_t FixedFunctionLocation(const gfx::VertexElement& e)
{
    switch (gfx::DeclUsage(e.usage))
    {
    case gfx::DeclUsage::Position:
    case gfx::DeclUsage::PositionT:
        // Any usage or index without a location gets -1, and that element feeds no attribute.
        return e.usageIndex == 0 ? kPositionLocation : -1;
    case gfx::DeclUsage::Color:
        return e.usageIndex == 0 ? kDiffuseLocation : e.usageIndex == 1 ? kSpecularLocation : -1;
    case gfx::DeclUsage::TexCoord:
        return e.usageIndex < 8 ? kFirstTexCoordLocation + e.usageIndex : -1;
    default:
        return -1;
    }
}

size_t FixedFunctionKeyHash::operator()(const FixedFunctionKey& key) const
{
    // Each word is XORed into the running value, which is then multiplied by the fixed constant.
    // Word order changes the result.
    uint64_t hash = 1469598103934665603ull;
    for (const uint32_t word : key.words)
        hash = (hash ^ word) * 1099511628211ull;
    return size_t(hash);
}

bool FixedFunctionKeyOf(const gfx::raster::DrawCall& call, bool clipControl, FixedFunctionKey& key)
{
    const gfx::PipelineState& s = *call.state;
    const bool pretransformed = IsPretransformed(*call.elements);
    if (NeedsTheCpu(call, pretransformed)) return false;
    key.words.fill(0);
    const bool alphaTest = s.Get(gfx::RenderState::AlphaTestEnable) != 0;
    // Word 0 holds flags, word 1 the alpha function, and word 2 the stage count; stages start at
    // word 3. Alpha tests off write 0 to word 1, so differing unused functions share one program.
    key.words[0] = uint32_t(pretransformed) | uint32_t(clipControl) << 1 |
                   uint32_t(s.Get(gfx::RenderState::SpecularEnable) != 0) << 2 | uint32_t(alphaTest) << 3;
    key.words[1] = alphaTest ? s.Get(gfx::RenderState::AlphaFunc) : 0;
    static constexpr TextureStageState kStageStates[] = {TextureStageState::ColorOp,
                                                         TextureStageState::AlphaOp,
                                                         TextureStageState::ColorArg0,
                                                         TextureStageState::ColorArg1,
                                                         TextureStageState::ColorArg2,
                                                         TextureStageState::AlphaArg0,
                                                         TextureStageState::AlphaArg1,
                                                         TextureStageState::AlphaArg2,
                                                         TextureStageState::ResultArg,
                                                         TextureStageState::TexCoordIndex,
                                                         TextureStageState::TextureTransformFlags};
    static_assert(std::size(kStageStates) + 1 == FixedFunctionKey::kStageWords);
    uint32_t stages = 0;
    // Stages only counts a stage after its words are written, so it ends at the first disabled
    // stage. When none is disabled, it equals kTextureStages.
    for (uint32_t i = 0; i < gfx::kTextureStages; ++i, ++stages)
    {
        if (s.Get(i, TextureStageState::ColorOp) == uint32_t(TextureOp::Disable)) break;
        uint32_t* words = key.words.data() + 3 + i * FixedFunctionKey::kStageWords;
        for (size_t k = 0; k < std::size(kStageStates); ++k)
            words[k] = s.Get(i, kStageStates[k]);
        const gfx::BaseTexture* t = call.textures[i];
        words[std::size(kStageStates)] = t ? 1u + uint32_t(t->GetType()) : 0u;
    }
    key.words[2] = stages;
    return true;
}

bool WriteFixedFunction(const gfx::raster::DrawCall& call, bool clipControl, FixedFunctionProgram& out)
{
    // NeedsTheCpu is checked here too, so a program is never written for a draw that has no key.
    out.pretransformed = IsPretransformed(*call.elements);
    if (NeedsTheCpu(call, out.pretransformed)) return false;
    out.sampledStages = 0;
    if (!PixelSource(call, out)) return false;
    out.vertex = VertexSource(out.pretransformed, clipControl);
    return true;
}

gfx::Matrix4 Multiply(const gfx::Matrix4& a, const gfx::Matrix4& b)
{
    gfx::Matrix4 out;
    // Entry (r, c) sums a[r][k] times b[k][c], with each matrix stored row by row at index r * 4 +
    // c.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
        {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a.m[r * 4 + k] * b.m[k * 4 + c];
            out.m[r * 4 + c] = sum;
        }
    return out;
}

} // namespace gfxgl
