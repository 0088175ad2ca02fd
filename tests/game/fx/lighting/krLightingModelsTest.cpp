// The lighting models the lighting settings feed: their bloom and post-effect
// shaders, loaded on the recording device with the repository's shader set.
#include "engine/video/krTexture.h"
#include "engine/video/krTextureDesc.h"
#include "engine/video/shaders/krShader.h"
#include "engine/video/shaders/krShaderDescription.h"
#include "engine/video/shaders/krShaderInstance.h"
#include "game/base/krRunningGame.h"
#include "game/fx/krFastLighting.h"
#include "game/fx/lighting/krSimpleLighting.h"
#include "game/fx/lighting/krWiiLighting.h"
#include "tests/game/fx/lighting/krNewLightingRig.h"

#include <gtest/gtest.h>

namespace
{
// How many shaders hold the description of the file, over all definitions.
int32_t LightingModelShaderUses(const char16_t* file)
{
    // Sums RefCount over every registered description whose path ends with the file name, whatever
    // its definitions.
    int32_t uses = 0;
    const std::u16string_view wanted(file);
    for (const auto& [key, description] : ShaderDescriptionRegistry())
    {
        const std::u16string_view path = description->Path.View();
        if (path.size() >= wanted.size() && path.substr(path.size() - wanted.size()) == wanted)
            uses += description->RefCount;
    }
    return uses;
}

const krShaderParamEntry* LightingModelParam(krShader* shader, const char16_t* name)
{
    krShaderParamEntry* entry = nullptr;
    // A null shader or an unknown name leaves the result null.
    if (shader) shader->FindById(krShaderParams::IdOf(krString(name)), &entry);
    return entry;
}

const krString kLightingModelBlurX(u"krGaussianBlur_H.KRS");
const krString kLightingModelBlurY(u"krGaussianBlur_V.KRS");
const krString kLightingModelFinal(u"krSprite_Add.KRS");
} // namespace

TEST(krLightingModels, EachModelHasItsOwnRegisteredClass)
{
    const int32_t ids[] = {krFastLighting::ClassId, krSimpleLighting::ClassId, krWiiLighting::ClassId,
                           krFastWiiLighting::ClassId};
    EXPECT_TRUE(krFastLighting::ClassName().Equals(krString(u"krFastLighting")));
    EXPECT_TRUE(krFastWiiLighting::ClassName().Equals(krString(u"krFastWiiLighting")));
    // Compares each pair of the four class ids once.
    for (size_t i = 0; i < 4; ++i)
        for (size_t j = i + 1; j < 4; ++j)
            EXPECT_NE(ids[i], ids[j]);
}

TEST(krLightingModels, ASecondSetBloomShadersLeavesOneSetParentedToTheSprites)
{
    LightingRig rig;
    krSimpleLighting simple;
    krFastLighting fast;
    // Each model sets its bloom shaders twice.
    for (int32_t call = 0; call < 2; ++call)
    {
        simple.SetBloomShaders(NoRunningGame(), kLightingModelBlurX, kLightingModelBlurY,
                               kLightingModelFinal);
        fast.SetBloomShaders(NoRunningGame(), kLightingModelBlurX, kLightingModelBlurY, kLightingModelFinal);
    }
    // Two uses means one set per model, so the second call replaced the first set rather than
    // adding to it.
    EXPECT_EQ(LightingModelShaderUses(u"krGaussianBlur_H.KRS"), 2);
    EXPECT_EQ(LightingModelShaderUses(u"krGaussianBlur_V.KRS"), 2);
    EXPECT_EQ(LightingModelShaderUses(u"krSprite_Add.KRS"), 2 + 1); // and the sprite renderer's own
    // Only the fast model loads the post effects, once each despite the two calls.
    for (const char16_t* post : {u"krMotionBlur.KRS", u"krRadialBlur.KRS", u"krDOF.KRS"})
        EXPECT_EQ(LightingModelShaderUses(post), 1) << krString(post).ToUtf8();
    krShaderParams* sprites = krEngine::Global().GetSpriteRenderer();
    // Each loaded shader, including the fast model's post effects, takes the sprite renderer's
    // parameters as its parent.
    for (krShader* shader : {simple.bloom.blurX.get(), simple.bloom.blurY.get(), simple.bloom.finalPass.get(),
                             fast.bloom.blurX.get(), fast.motionBlurShader.get(), fast.radialBlurShader.get(),
                             fast.dofShader.get()})
    {
        ASSERT_NE(shader, nullptr);
        EXPECT_EQ(shader->GetParent(), sprites);
    }
}

TEST(krLightingModels, TheFastModelsBlurShadersReadItsMaskAndStartUnzoomed)
{
    LightingRig rig;
    krFastLighting fast;
    krTextureDesc desc;
    // A 4 by 4 texture with one level, used only as the mask value.
    desc.Width = desc.Height = desc.AllocWidth = desc.AllocHeight = 4;
    desc.Levels = 1;
    std::unique_ptr<krTexture> mask(rig.video->CreateTexture(&desc, 0));
    fast.blurMaskTexture = mask.get();
    fast.SetBloomShaders(NoRunningGame(), kLightingModelBlurX, kLightingModelBlurY, kLightingModelFinal);
    // Both blur shaders hold the model's mask as a shared, non-local parameter.
    for (krShader* blur : {fast.motionBlurShader.get(), fast.radialBlurShader.get()})
    {
        const krShaderParamEntry* entry = LightingModelParam(blur, u"BlurMask");
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->GetTexture(), mask.get());
        EXPECT_FALSE(entry->IsLocal());
    }
    ASSERT_NE(fast.zoomFactor, nullptr);
    ASSERT_NE(fast.blurAlpha, nullptr);
    // zoomFactor is the radial blur's own ZoomFactor entry, and both it and blurAlpha start at 0.
    EXPECT_EQ(fast.zoomFactor, LightingModelParam(fast.radialBlurShader.get(), u"ZoomFactor"));
    EXPECT_EQ(fast.zoomFactor->GetFloat(), 0.0f);
    EXPECT_TRUE(fast.blurAlpha->HasValue());
    EXPECT_EQ(fast.blurAlpha->GetFloat(), 0.0f);
    // The depth-of-field inputs are local to its shader and have no texture until one is bound.
    for (const char16_t* name : {u"PosTex", u"RenderTex"})
    {
        const krShaderParamEntry* entry = LightingModelParam(fast.dofShader.get(), name);
        ASSERT_NE(entry, nullptr);
        EXPECT_TRUE(entry->IsLocal());
        EXPECT_EQ(entry->GetTexture(), nullptr);
    }
}
