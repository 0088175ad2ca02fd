// The deferred renderer on the recording device: its shader set's contract,
// what it creates, its light list, a camera's frame script and the light pass.
#include "engine/core/config/krPropertyTable.h"
#include "engine/mesh/krMesh.h"
#include "engine/video/krTexture.h"
#include "engine/video/shaders/krHLSLPrograms.h"
#include "engine/video/shaders/krShaderInstance.h"
#include "engine/video/shaders/krShaderStyleIds.h"
#include "game/fx/lighting/krFastLight.h"
#include "game/fx/lighting/krLightGeometry.h"
#include "game/fx/lighting/krPostRenderer.h"
#include "tests/game/fx/lighting/krNewLightingRig.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <set>

namespace
{
// Turns a style name into the id that render messages and pass masks use. The tests compare these
// ids with what the recorder saw, so the same name always has to give the same id.
int32_t LightingStyle(const char16_t* name)
{
    return GetShaderStyleId(krString(name));
}

// Every parameter id the programs of a loaded shader read.
std::set<uint32_t> LightingShaderConstants(krShader* shader, bool& complete)
{
    // Collects the ids of every constant that any vertex or pixel program of the shader reads. The
    // `complete` flag reports whether that set can be trusted as the shader's whole input list.
    std::set<uint32_t> ids;
    complete = false;
    // A shader that is not a `krShaderInstance`, or that has no description, gives an empty set
    // with `complete` left false. The caller's `EXPECT_TRUE(complete)` then fails for that file.
    auto* instance = dynamic_cast<krShaderInstance*>(shader);
    if (!instance || !instance->GetDescription()) return ids;
    // A description with no styles counts as incomplete even though the loops below would find
    // nothing wrong.
    complete = !instance->GetDescription()->Styles.empty();
    for (const krShaderStyle& style : instance->GetDescription()->Styles)
        for (const krShaderTechnique& technique : style.Techniques)
            for (const krShaderPass& pass : technique.Passes)
                for (const krShaderFragment& fragment : pass.Fragments)
                {
                    auto* vertex = dynamic_cast<krHLSLVertexProgram*>(fragment.VertexProgram);
                    auto* pixel = dynamic_cast<krHLSLPixelProgram*>(fragment.PixelProgram);
                    // A fragment missing either an HLSL vertex or an HLSL pixel program clears
                    // `complete`. Its other half is skipped, so constants read only there are not
                    // gathered.
                    if (!vertex || !pixel)
                    {
                        complete = false;
                        continue;
                    }
                    // Vertex and pixel constants go into one set, so an input counts as read
                    // whichever stage reads it.
                    for (const krShaderConstant& c : vertex->Constants)
                        ids.insert(c.Id);
                    for (const krShaderConstant& c : pixel->Constants)
                        ids.insert(c.Id);
                }
    return ids;
}

// A post-renderer that draws nothing and only notes each call. The tests count its calls and check
// the inverse size each one was given.
class LightingPostRenderer : public krPostRenderer
{
public:
    void Render(const krRenderContext&, krTexture* picture, const float* invSize) override
    {
        // One entry per call. `pictures.size()` is therefore how many frames, or single sends,
        // reached the post-renderers.
        pictures.push_back(picture);
        // Only the two floats behind `invSize` are copied, so a width of 64 shows up as 1/64 in
        // `sizes[i][0]`.
        sizes.push_back({invSize[0], invSize[1]});
    }
    std::vector<krTexture*> pictures;
    std::vector<std::array<float, 2>> sizes;
};

krFastLight* AddLightingLight(krNetScene& scene, int32_t kind, const krVertex& at)
{
    // The scene takes ownership of the light. The returned pointer stays usable until the test
    // deletes the entity from the scene.
    auto lightOwned = std::make_unique<krFastLight>();
    auto* light = lightOwned.get();
    light->SetType(kind);
    light->position = at;
    light->Enable();
    // The light is added after `SetType` and `Enable`, so whatever watches the scene sees it
    // already typed and enabled.
    scene.AddEntity(std::move(lightOwned));
    return light;
}
} // namespace

// For each file of the set: load it with its defines, require a complete constant list, require
// bit 0 of the pass mask for each listed style, and require each listed input among the constants
// read.
TEST(krNewLighting, EveryShaderLoadsCompilesReadsItsInputsAndCoversItsStyles)
{
    LightingRig rig;
    const struct
    {
        const char16_t* file;
        std::vector<std::pair<const char16_t*, const char16_t*>> defines;
        std::vector<const char16_t*> styles;
        std::vector<const char16_t*> inputs;
    } cases[] = {
        {u"krDirectionalLight.KRS",
         {{u"NORMAL", u"1"}, {u"NORMALRT", u"1"}},
         {u"RenderLightFullscreen"},
         {u"Lights", u"InvProj", u"RT1", u"RT2", u"RT3", u"StencilMask"}},
        {u"krDirectionalLight_Shadow.KRS",
         {},
         {u"RenderLightFullscreen"},
         {u"Lights", u"Shadows", u"ShadowTex0", u"AlphaRT", u"AlphaDS"}},
        {u"krDirectionalLight_DynamicShadow.KRS",
         {{u"NORMALRT", u"1"}},
         {u"RenderLightFullscreen"},
         {u"Lights", u"Shadows", u"ShadowTex0", u"RT2"}},
        {u"krOmniLight.KRS",
         {{u"NORMAL", u"1"}, {u"NORMALRT", u"1"}},
         {u"RenderLight", u"RenderLightFullscreen"},
         {u"World", u"ViewProj", u"Lights", u"RT1", u"RT3"}},
        {u"krSpotLight.KRS",
         {},
         {u"RenderLight", u"RenderLightFullscreen"},
         {u"World", u"Lights", u"AlphaDS"}},
        {u"krDef2MotionBlur.KRS", {}, {u"Default"}, {u"RenderTex", u"MotionTex0", u"MotionTex1"}},
        {u"krDownScale4x.KRS",
         {},
         {u"Default"},
         {u"World", u"Tex0", u"InvTexSize", u"BloomStart", u"InvBloomRange"}},
        {u"Sprite\\krSprite_PSOverlay.KRS", {}, {u"Default"}, {u"World", u"Tex0", u"OverlayTex"}},
        {u"krGaussianBlur_H.KRS", {}, {u"Default"}, {u"World", u"Tex0", u"InvTexSize"}},
        {u"krGaussianBlur_V.KRS", {}, {u"Default"}, {u"World", u"Tex0", u"InvTexSize"}},
        {u"krMotionBlur.KRS", {}, {u"Default"}, {u"Tex0", u"BlurMask"}},
        {u"krRadialBlur.KRS", {}, {u"Default"}, {u"Tex0", u"BlurMask", u"ZoomFactor", u"BlurAlpha"}},
        {u"krDOF.KRS", {}, {u"Default"}, {u"PosTex", u"RenderTex"}},
        {u"krDeferredWorld.KRS",
         {},
         {u"RenderWorld", u"RenderWorldNoMotion", u"GenShadow", u"Occlusion_Test"},
         {u"World", u"PrevWorld", u"ViewProj", u"PrevViewProj", u"Ambient", u"FogNear", u"InvFogRange",
          u"LerpFogColor", u"Tex0"}},
    };
    // The defines are rebuilt for each case, so one file's defines never reach the next file's
    // load.
    for (const auto& c : cases)
    {
        krPropertyTable defines;
        for (const auto& [name, value] : c.defines)
            defines.Set(krString(name), krString(value));
        // `LoadShader` returns an owning pointer that is freed at the end of each iteration.
        std::unique_ptr<krShader> shader(rig.video->LoadShader(krString(c.file), defines));
        bool complete = false;
        const std::set<uint32_t> constants = LightingShaderConstants(shader.get(), complete);
        EXPECT_TRUE(complete) << krString(c.file).ToUtf8();
        for (const char16_t* style : c.styles)
            EXPECT_NE(krBlockPassMask(shader.get(), LightingStyle(style)) & 1u, 0u)
                << krString(c.file).ToUtf8() << " " << krString(style).ToUtf8();
        for (const char16_t* input : c.inputs)
            EXPECT_TRUE(constants.count(krShaderParams::IdOf(krString(input))))
                << krString(c.file).ToUtf8() << " reads " << krString(input).ToUtf8();
    }
}

// A mesh draws in a render message when its material's mask for the style
// shares a bit with the group: the world material fills the G-buffer in group
// 0 and is absent from every other style the renderer sends.
TEST(krNewLighting, TheWorldMaterialDrawsOnlyIntoTheGeometryTargets)
{
    // Loaded without defines, so the masks below belong to the default build of the world
    // material.
    LightingRig rig;
    std::unique_ptr<krShader> world(
        rig.video->LoadShader(krString(u"krDeferredWorld.KRS"), krPropertyTable()));
    const struct
    {
        const char16_t* style;
        uint32_t mask;
    } cases[] = {{u"RenderWorld", 1u},
                 {u"RenderWorldNoMotion", 1u},
                 {u"RenderWorldPostLight", 0u},
                 {u"RenderWorldPreAlpha", 0u},
                 {u"RenderWorldPostAlpha", 0u},
                 {u"RenderWorldAlpha", 0u},
                 {u"RenderWorldAlphaNoLight", 0u},
                 {u"RenderLight", 0u},
                 {u"RenderLightFullscreen", 0u},
                 {u"GenShadow", 1u},
                 {u"Occlusion_Test", 1u}};
    // Every renderer style outside the geometry and shadow/occlusion ones must give mask 0. A mesh
    // with this material then draws nothing in those messages.
    for (const auto& c : cases)
        EXPECT_EQ(krBlockPassMask(world.get(), LightingStyle(c.style)), c.mask) << krString(c.style).ToUtf8();
    // Style 0 is the material's default, its first.
    EXPECT_EQ(krBlockPassMask(world.get(), 0), 1u);
}

// `BuildLightGeometry` puts the quad first (vertices 0..3, indices 0..5) and the sphere after it.
// The sphere has 42 vertices (4..45) and 240 indices, which is 80 triangles starting at index 6.
TEST(krNewLighting, TheLightShapesAreTheQuadThenTheSplitIcosahedron)
{
    const krLightGeometry g = BuildLightGeometry();
    // Four floats per vertex: 46 = 4 quad vertices + 42 sphere vertices. 246 = 6 quad indices +
    // 240 sphere indices.
    ASSERT_EQ(g.vertices.size(), 46u * 4u);
    ASSERT_EQ(g.indices.size(), 246u);
    // The quad's corners in clip space at z = 0, wound 0-2-1 and 0-3-2.
    const float quad[16] = {-1, -1, 0, 0, 1, -1, 0, 0, 1, 1, 0, 0, -1, 1, 0, 0};
    EXPECT_EQ(std::memcmp(g.vertices.data(), quad, sizeof(quad)), 0);
    EXPECT_EQ(std::vector<uint16_t>(g.indices.begin(), g.indices.begin() + 6),
              (std::vector<uint16_t>{0, 2, 1, 0, 3, 2}));
    EXPECT_EQ(g.quad.vertices.first, 0);
    EXPECT_EQ(g.quad.indices.count, 6);
    EXPECT_EQ(g.sphere.vertices.first, 4);
    EXPECT_EQ(g.sphere.vertices.count, 42);
    EXPECT_EQ(g.sphere.indices.first, 6);
    EXPECT_EQ(g.sphere.indices.count, 240);
    // Sphere indices must stay inside the sphere's vertex range, so they never reach into the
    // quad's vertices.
    for (size_t i = 6; i < g.indices.size(); ++i)
    {
        EXPECT_GE(g.indices[i], 4);
        EXPECT_LT(g.indices[i], 46);
    }
    // Each sphere vertex lies on the unit sphere and has w = 0.
    for (size_t v = 4; v < 46; ++v)
    {
        const float* p = &g.vertices[v * 4];
        EXPECT_NEAR(std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]), 1.0f, 1e-5f);
        EXPECT_EQ(p[3], 0.0f);
    }
}

TEST(krNewLighting, ConstructionLoadsTheShaderTableAndListsTheLightsAlreadyThere)
{
    LightingRig rig;
    // Added before the lighting exists, so the constructor itself must find it in the scene.
    krFastLight* before = AddLightingLight(rig.owner.scene, krFastLight::Omni, {});
    rig.MakeLighting();
    krNewLighting& l = *rig.lighting;
    for (int32_t variant = 0; variant < krNewLighting::kVariants; ++variant)
        for (int32_t which = 0; which < krNewLighting::kLightShaders; ++which)
        {
            krShader* shader = l.GetLightShader(variant, which);
            // Every variant has every light shader except `DirectionalPlain`, which exists only in
            // variant 0.
            const bool expected = variant == 0 || which != krNewLighting::DirectionalPlain;
            ASSERT_EQ(shader != nullptr, expected) << variant << " " << which;
            if (!shader) continue;
            // Each light shader's parameters fall back to the world's `params` for anything they
            // do not hold.
            EXPECT_EQ(shader->GetParent(), &rig.owner.world->params);
            krShaderParamEntry* mask = nullptr;
            // Each shader holds its own `StencilMask`, starting at 0, instead of inheriting one
            // from the world.
            ASSERT_TRUE(shader->FindById(krShaderParams::IdOf(krString(u"StencilMask")), &mask));
            EXPECT_EQ(mask->GetOwner(), shader);
            EXPECT_EQ(mask->GetFloat(), 0.0f);
        }
    for (const char16_t* name :
         {u"Lights", u"Shadows", u"ShadowTex0", u"Ambient", u"GrassAmbient", u"PrevViewProj", u"RT0", u"RT3",
          u"DS", u"AlphaDS", u"InvProj", u"InvViewProj", u"InvRes", u"FogNear", u"CarReflectionPower"})
        EXPECT_NE(rig.WorldParam(name), nullptr) << krString(name).ToUtf8();
    EXPECT_NE(l.GetMotionBlurShader(), nullptr);
    // Construction leaves exactly one view-settings entry, the bottom one, with deferred lighting
    // on.
    EXPECT_EQ(l.GetViewSettingsDepth(), 1u);
    EXPECT_TRUE(l.GetViewSettings().deferredLighting);
    // Bloom shaders loaded again replace (and free) the ones before.
    for (int i = 0; i < 2; ++i)
        l.SetBloomShaders(krString(u"krDownScale4x.KRS"), krString(u"krDownScale4x.KRS"),
                          krString(u"krDef2MotionBlur.KRS"));
    // The lighting is a `krNewLighting` but not a `krFastLight`.
    EXPECT_FALSE(l.IsKindOf(krFastLight::ClassId));
    EXPECT_TRUE(l.IsKindOf(krNewLighting::ClassId));

    // Replayed, prepared for the world; later lights join, removals take one entry.
    EXPECT_EQ(l.GetLights(), std::vector<krFastLight*>{before});
    // Listing the light also sets its `world` to the rig's world.
    EXPECT_EQ(before->world, rig.owner.world.get());
    krFastLight* after = AddLightingLight(rig.owner.scene, krFastLight::Spot, {});
    EXPECT_EQ(l.GetLights(), (std::vector<krFastLight*>{before, after}));
    // Deleting an entity from the scene removes only that light's entry from the list.
    rig.owner.scene.DeleteEntityById(before->GetEntityId(), true);
    EXPECT_EQ(l.GetLights(), std::vector<krFastLight*>{after});
}

TEST(krNewLighting, AFramesGroupsStylesAndInvResFollowTheViewSettings)
{
    LightingRig rig;
    rig.MakeLighting();
    LightingPostRenderer post;
    rig.lighting->AddPostRenderer(&post);
    const int32_t noMotion = LightingStyle(u"RenderWorldNoMotion"), world = LightingStyle(u"RenderWorld");
    const int32_t preAlpha = LightingStyle(u"RenderWorldPreAlpha"),
                  postLight = LightingStyle(u"RenderWorldPostLight");
    const int32_t alphaNoLight = LightingStyle(u"RenderWorldAlphaNoLight"),
                  alpha = LightingStyle(u"RenderWorldAlpha");
    const int32_t postAlpha = LightingStyle(u"RenderWorldPostAlpha");
    // Checks the messages recorded since the last check against runs of (style, count), in order.
    // `alphaWidth` is the width that InvRes should reflect during the alpha styles.
    const auto expectScript = [&](const std::vector<std::pair<int32_t, int32_t>>& runs, float alphaWidth)
    {
        std::vector<LightingMessage> sent;
        for (const LightingMessage& m : rig.recorder->messages)
            if (m.style != 0) sent.push_back(m);
        size_t k = 0;
        for (const auto& [style, count] : runs)
            for (int32_t i = 0; i < count; ++i, ++k)
            {
                ASSERT_LT(k, sent.size());
                // A run of one message goes to group 4; a longer run goes to groups 0, 1, 2 and so
                // on. For example {world, 4} then {noMotion, 1} gives `world` in groups 0..3 and
                // `noMotion` in group 4.
                const int32_t group = count == 1 ? 4 : i;
                EXPECT_EQ(sent[k].style, style) << k;
                EXPECT_EQ(sent[k].pass, group) << k;
                EXPECT_EQ(sent[k].passBit, 1u << uint32_t(group)) << k;
                const bool inAlpha = style == alpha || style == alphaNoLight;
                // Outside the alpha styles, InvRes holds 1/64, the rig's back-buffer width. During
                // the alpha styles it holds 1/`alphaWidth`.
                EXPECT_FLOAT_EQ(sent[k].invRes[0], 1.0f / (inAlpha ? alphaWidth : 64.0f)) << k;
            }
        // The script must also account for every message: nothing may be sent beyond the listed
        // runs.
        EXPECT_EQ(k, sent.size());
        // Cleared so that the next frame's script starts from an empty record.
        rig.recorder->messages.clear();
    };

    // The bottom record: the back buffer's size, lights and the alpha layer.
    rig.Frame();
    // The bottom settings give `noMotion` in groups 0..4, then five runs over groups 0..7. With
    // `alphaWidth` 64 every InvRes is 1/64.
    expectScript(
        {{noMotion, 5}, {preAlpha, 8}, {postLight, 8}, {alphaNoLight, 8}, {alpha, 8}, {postAlpha, 8}}, 64.0f);
    // The post-renderers run once per frame, given the back buffer's inverse width.
    ASSERT_EQ(post.pictures.size(), 1u);
    EXPECT_FLOAT_EQ(post.sizes[0][0], 1.0f / 64.0f);

    // Motion blur: four groups with velocity, the last without.
    krViewSettings& blur =
        rig.lighting->PushViewSettings({0, 0, 16, 12, false, true, true, nullptr, nullptr});
    (void)blur;
    rig.Frame();
    expectScript({{world, 4},
                  {noMotion, 1},
                  {preAlpha, 8},
                  {postLight, 8},
                  {alphaNoLight, 8},
                  {alpha, 8},
                  {postAlpha, 8}},
                 16.0f);
    rig.lighting->PopViewSettings();

    // A reflection face: no lights, no alpha layer, still the copy and the post-renderers.
    rig.lighting->PushViewSettings({32, 32, 0, 0, false, false, false, nullptr, nullptr});
    rig.ClearCalls();
    rig.Send(1);
    std::vector<LightingMessage> sent = rig.recorder->messages;
    // Five geometry messages, then the `preAlpha`, `postLight` and `postAlpha` runs of eight each:
    // 5 + 24 = 29. The runs start at indices 5, 13 and 21.
    ASSERT_EQ(sent.size(), 5u + 3u * 8u);
    EXPECT_EQ(sent[5].style, preAlpha);
    EXPECT_EQ(sent[13].style, postLight);
    EXPECT_EQ(sent[21].style, postAlpha);
    // No `DrawPrimitiveUP` calls at all in this send.
    EXPECT_TRUE(rig.Calls({gfx::Call::DrawPrimitiveUP}).empty()) << "no light lines";
    // Only the lights read the second and third geometry targets.
    for (const char16_t* unread : {u"RT1", u"RT2"})
        EXPECT_EQ(rig.WorldParam(unread)->GetTexture(), nullptr);
    // RT0 stays bound as the world's target texture, unlike RT1 and RT2.
    EXPECT_NE(rig.WorldParam(u"RT0")->GetTexture(), nullptr);
    // Two earlier frames plus this single send make three post-renderer calls. The third gets
    // 1/32, matching the 32 in these settings.
    EXPECT_EQ(post.pictures.size(), 3u);
    EXPECT_FLOAT_EQ(post.sizes[2][0], 1.0f / 32.0f);
    rig.lighting->PopViewSettings();
    // The first pop drops the reflection settings. The second meets only the bottom entry and
    // leaves it, so the depth stays 1.
    rig.lighting->PopViewSettings();
    EXPECT_EQ(rig.lighting->GetViewSettingsDepth(), 1u);
    // Removed so the lighting holds no pointer to `post`, which is destroyed before `rig`.
    rig.lighting->RemovePostRenderer(&post);
}

TEST(krNewLighting, MessagesOutsideItsGroupsOrWithoutACameraDrawNothing)
{
    LightingRig rig;
    rig.MakeLighting();
    rig.ClearCalls();
    // Group 1 with a non-zero style, group 1 without a camera, and group 2 must each be ignored
    // entirely. None of them sends messages, clears, creates textures or sets targets.
    rig.Send(1, LightingStyle(u"RenderWorld"));
    rig.Send(1, 0, false);
    rig.Send(2);
    EXPECT_TRUE(rig.recorder->messages.empty());
    EXPECT_TRUE(rig.Calls({gfx::Call::Clear, gfx::Call::CreateTexture, gfx::Call::SetRenderTarget}).empty());
}

TEST(krNewLighting, EveryTargetTakenIsGivenBackWithinTheFrame)
{
    LightingRig rig;
    rig.MakeLighting();
    // Every flag in these settings is on, so the frames below take every target that a frame can
    // use.
    rig.lighting->PushViewSettings({0, 0, 0, 0, true, true, true, nullptr, nullptr});
    // Two warm-up frames let the pools fill before the recorder is cleared.
    rig.Frame();
    rig.Frame();
    rig.ClearCalls();
    // The pools hold everything a frame takes: the next frames make nothing.
    rig.Frame();
    rig.Frame();
    // Two further frames creating no textures means each target taken came back to a pool in time
    // for reuse.
    EXPECT_TRUE(rig.Calls({gfx::Call::CreateTexture}).empty());
}

TEST(krNewLighting, TheVelocityHistoryKeepsTheFrameBeforeAndStartsAgainAfterADeviceChange)
{
    LightingRig rig;
    rig.MakeLighting();
    rig.lighting->PushViewSettings({0, 0, 0, 0, false, true, false, nullptr, nullptr});
    krShader* blur = rig.lighting->GetMotionBlurShader();
    const auto motion = [&](const char16_t* name)
    {
        krShaderParamEntry* entry = nullptr;
        blur->FindById(krShaderParams::IdOf(krString(name)), &entry);
        // A missing entry reads as no texture, so an absent parameter and an unbound one look the
        // same.
        return entry ? entry->GetTexture() : nullptr;
    };
    std::vector<krTexture*> written;
    for (int32_t n = 0; n < 4; ++n)
    {
        rig.Frame();
        written.push_back(motion(u"MotionTex0"));
        // Every frame writes a velocity target and binds it as `MotionTex0`.
        ASSERT_NE(written.back(), nullptr);
        krTexture* before = motion(u"MotionTex1");
        if (n == 0)
            EXPECT_EQ(before, nullptr);
        else
            EXPECT_EQ(before, written[size_t(n % 2 == 0 ? n - 2 : n - 1)]) << n;
        // Each frame advances the counter by one, so after frame n it reads n + 1.
        EXPECT_EQ(rig.lighting->GetFrameCounter(), n + 1);
    }
    const int32_t size[2] = {64, 48};
    // A device-size notification resets the counter to 0 and clears both history slots.
    rig.video->NotifyListeners(size);
    EXPECT_EQ(rig.lighting->GetFrameCounter(), 0);
    EXPECT_EQ(rig.lighting->GetVelocityHistory(0), nullptr);
    EXPECT_EQ(rig.lighting->GetVelocityHistory(1), nullptr);
    rig.Frame();
    // After the reset, the next frame again has no previous velocity to bind, just like the first
    // frame.
    EXPECT_EQ(motion(u"MotionTex1"), nullptr);
}

// The blur reads the lit frame and draws into a target of its own, which then
// is the frame: nothing copies the frame (a software rasteriser finishes every
// drawing queued before a copy, its threads idle meanwhile).
TEST(krNewLighting, TheMotionBlurDrawsIntoATargetThatBecomesTheFrameWithoutCopyingIt)
{
    LightingRig rig;
    rig.MakeLighting();
    rig.lighting->PushViewSettings({0, 0, 0, 0, false, true, false, nullptr, nullptr});
    rig.Frame();
    rig.ClearCalls();
    rig.Frame();
    // The second frame must make no `StretchRect` call.
    EXPECT_TRUE(rig.Calls({gfx::Call::StretchRect}).empty());
    EXPECT_EQ(rig.lighting->GetFrameCounter(), 2);
}

TEST(krNewLighting, LightsDrawTheirShapesWithTheirRowsAndShadowModesFallBackToThePlainShader)
{
    LightingRig rig;
    // Placed 500 units down -z, which keeps the camera outside the light's sphere.
    krFastLight* omni = AddLightingLight(rig.owner.scene, krFastLight::Omni, {0.0f, 0.0f, -500.0f, 0.0f});
    omni->diffuse = {1.0f, 0.5f, 0.25f, 2.0f};
    omni->zNear = 1.0f;
    omni->zFar = 100.0f;
    rig.MakeLighting();
    rig.lighting->PushViewSettings({0, 0, 0, 0, false, false, true, nullptr, nullptr});
    // An alpha layer nothing was drawn into is not lit nor laid over the
    // frame; one whose draws are all unlit is laid over it unlit (its draws
    // leave no surface for the lights).
    const auto otherDraws = [&rig]
    { return rig.Calls({gfx::Call::DrawIndexedPrimitive}).size() - rig.LightDraws().size(); };
    rig.ClearCalls();
    rig.Send(1);
    // With `drawnStyle` still 0 the recorder counts no draws, so the alpha layer is empty. The
    // light then draws only once, in the opaque pass.
    EXPECT_EQ(rig.LightDraws().size(), 1u) << "the opaque pass only";
    const size_t withoutLayer = otherDraws();
    // The recorder now counts one draw for each unlit alpha message. That makes the layer
    // non-empty, but it has no lit surface.
    rig.recorder->drawnStyle = LightingStyle(u"RenderWorldAlphaNoLight");
    rig.ClearCalls();
    rig.Send(1);
    EXPECT_EQ(rig.LightDraws().size(), 1u) << "unlit draws only";
    // The only extra indexed draw is the layer laid over RT0; the light itself still draws once.
    EXPECT_EQ(otherDraws(), withoutLayer + 1) << "the layer laid over rt0";
    rig.recorder->drawnStyle = LightingStyle(u"RenderWorldAlpha");
    rig.ClearCalls();
    rig.Send(1);
    // Outside its sphere: the sphere, in the opaque pass and the alpha layer.
    std::vector<gfx::CallRecord> draws = rig.LightDraws();
    ASSERT_EQ(draws.size(), 2u);
    for (const gfx::CallRecord& d : draws)
    {
        // Both draws use the sphere's range from `BuildLightGeometry`: start index 6 and 80
        // triangles.
        EXPECT_EQ(d.args[4], 6u) << "start index";
        EXPECT_EQ(d.args[5], 80u) << "triangles";
    }
    EXPECT_EQ(omni->drawMode, 2);
    const krShaderParamEntry* rows = rig.WorldParam(u"Lights");
    // The light rows are 128 bytes, which is 32 floats.
    ASSERT_TRUE(rows && rows->GetSize() == 128);
    const float* r = static_cast<const float*>(rows->GetData());
    EXPECT_FLOAT_EQ(r[2], 500.0f) << "in front of the camera";
    EXPECT_FLOAT_EQ(r[4], 1.0f);
    // 1 / (`zFar` - `zNear`) = 1 / (100 - 1) = 1/99.
    EXPECT_FLOAT_EQ(r[8], 1.0f / 99.0f);
    // The light's diffuse colour scaled by its alpha of 2: 1, 0.5 and 0.25 become 2, 1 and 0.5.
    EXPECT_FLOAT_EQ(r[24], 2.0f);
    EXPECT_FLOAT_EQ(r[25], 1.0f);
    EXPECT_FLOAT_EQ(r[26], 0.5f);
    EXPECT_FLOAT_EQ(r[27], 4.0f);

    // Directional lights: the quad with the plain shader for a mode outside
    // 0..3 and for cascades that could not be drawn, only in the opaque pass.
    rig.owner.scene.DeleteEntityById(omni->GetEntityId(), true);
    // Two modes outside 0..3, cascades, and shadows off. Each is expected to give one quad draw,
    // at start index 0 with 2 triangles, in the opaque pass only.
    for (const int32_t mode : {-1, 7, krFastLight::ShadowCascades, krFastLight::ShadowOff})
    {
        krFastLight* sun = AddLightingLight(rig.owner.scene, krFastLight::Directional, {});
        sun->shadowMode = mode;
        rig.game.players = false;
        rig.ClearCalls();
        rig.Frame();
        draws = rig.LightDraws();
        ASSERT_EQ(draws.size(), 1u) << mode;
        EXPECT_EQ(draws[0].args[4], 0u) << mode;
        EXPECT_EQ(draws[0].args[5], 2u) << mode;
        // Each sun is deleted before the next is added, so only one directional light is listed at
        // a time.
        rig.owner.scene.DeleteEntityById(sun->GetEntityId(), true);
    }
}

TEST(krNewLighting, GatheringTakesTheLastShadowedLightsAmbientAndOnlyADirectionalLightsCascades)
{
    LightingRig rig;
    krFastLight* sun = AddLightingLight(rig.owner.scene, krFastLight::Directional, {});
    sun->rotation = {-0.70710677f, 0.0f, 0.0f, 0.70710677f};
    krFastLight* lamp = AddLightingLight(rig.owner.scene, krFastLight::Omni, {0.0f, 0.0f, -300.0f, 0.0f});
    rig.MakeLighting();
    // Both lights ask for cascades. Only the sun, the directional light, may have them written
    // into `Shadows`.
    sun->shadowMode = krFastLight::ShadowCascades;
    lamp->shadowMode = krFastLight::ShadowCascades;
    lamp->diffuse = {0.2f, 0.4f, 0.6f, 3.0f};
    rig.lighting->ambientColor = {0.1f, 0.1f, 0.1f, 1.0f};
    rig.ClearCalls();
    rig.Frame();
    const krColor& grass = rig.lighting->GetGrassAmbient();
    // The expected grass ambient equals the ambient plus half the lamp's colour: 0.1 + 0.2/2 =
    // 0.2, 0.1 + 0.4/2 = 0.3, 0.1 + 0.6/2 = 0.4, with alpha 1.
    EXPECT_FLOAT_EQ(grass.r, 0.2f);
    EXPECT_FLOAT_EQ(grass.g, 0.3f);
    EXPECT_FLOAT_EQ(grass.b, 0.4f);
    EXPECT_FLOAT_EQ(grass.a, 1.0f);

    // The omni light listed later leaves the sun its cascades.
    const krShaderParamEntry* shadows = rig.WorldParam(u"Shadows");
    // The `Shadows` block is 208 bytes, which is 52 floats.
    ASSERT_TRUE(shadows && shadows->GetSize() == 208);
    const float* rows = static_cast<const float*>(shadows->GetData());
    // These entries hold the sun's cascade values, not the lamp's, even though the lamp is listed
    // later.
    EXPECT_NEAR(rows[36], -0.5f / 3072.0f, 1e-9f);
    EXPECT_NEAR(rows[37], -0.5f / 1024.0f, 1e-9f);
    EXPECT_NEAR(rows[49], 0.5f / 1024.0f, 1e-9f);
    // Drawn, then given back before the frame ends.
    EXPECT_EQ(sun->GetHeldShadowTexture(), nullptr);
}
