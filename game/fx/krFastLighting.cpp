/*
 * Loads and releases the fixed lighting's post-effect shaders: the bloom's three, a motion blur
 * and a radial blur that both sample the blur mask, and a depth-of-field shader with two texture
 * inputs. SetBloomShaders clears the previous set before loading, and the destructor runs the same
 * release. Because of that order, the radial blur's two cached parameter entries are cleared
 * together with the shader they were looked up in.
 */
#include "game/fx/krFastLighting.h"

#include "engine/video/shaders/krShader.h"
#include "engine/video/shaders/krShaderParams.h"

namespace
{
// A blur shader with the lighting's mask bound to its "BlurMask".
std::unique_ptr<krShader> LoadMaskedBlur(const krGameServices& services, const char16_t* name,
                                         krTexture* mask)
{
    std::unique_ptr<krShader> shader = LoadSpriteChildShader(services, krString(name));
    // A shader that did not load comes back null and is returned unchanged, with no mask bound.
    if (shader)
        shader->SetTexture(shader->AddParam(krString(u"BlurMask"), krShaderParamTexture, false, false), mask);
    return shader;
}

krShaderParamEntry* ZeroedFloatParam(krShader& shader, const char16_t* name)
{
    // Registers the float, sets it to 0 and hands back its entry, so it can be written later
    // without a name lookup; if FindById finds nothing, the entry stays null.
    const uint32_t id = shader.AddParam(krString(name), krShaderParamFloat, false, false);
    shader.SetFloat(id, 0.0f);
    krShaderParamEntry* entry = nullptr;
    shader.FindById(id, &entry);
    return entry;
}
} // namespace

krFastLighting::krFastLighting() = default;

krFastLighting::~krFastLighting()
{
    DeletePostShaders();
}

void krFastLighting::DeletePostShaders()
{
    bloom.Delete();
    motionBlurShader.reset();
    // Both entries were looked up in the radial blur shader, so they are cleared along with it.
    zoomFactor = blurAlpha = nullptr;
    radialBlurShader.reset();
    dofShader.reset();
}

void krFastLighting::SetBloomShaders(const krGameServices& services, const krString& blurX,
                                     const krString& blurY, const krString& finalName)
{
    DeletePostShaders();
    bloom.Load(services, blurX, blurY, finalName);
    motionBlurShader = LoadMaskedBlur(services, u"krMotionBlur.KRS", blurMaskTexture);
    radialBlurShader = LoadMaskedBlur(services, u"krRadialBlur.KRS", blurMaskTexture);
    // Without a radial blur shader, both entries stay null, as DeletePostShaders left them.
    if (radialBlurShader)
    {
        zoomFactor = ZeroedFloatParam(*radialBlurShader, u"ZoomFactor");
        blurAlpha = ZeroedFloatParam(*radialBlurShader, u"BlurAlpha");
    }
    dofShader = LoadSpriteChildShader(services, krString(u"krDOF.KRS"));
    if (dofShader)
        for (const char16_t* name : {u"PosTex", u"RenderTex"})
            dofShader->AddParam(krString(name), krShaderParamTexture, true, false);
}
