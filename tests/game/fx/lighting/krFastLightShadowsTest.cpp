// The cascades of a directional light on the recording device: the boxes'
// worked numbers, the pooled textures, targets, viewports, queries and draws.
#include "engine/core/config/krVariables.h"
#include "engine/runtime/krEngine.h"
#include "engine/video/krTexture.h"
#include "engine/video/shaders/krShaderStyleIds.h"
#include "game/base/krRunningGame.h"
#include "game/base/messages/krVisibilityMessages.h"
#include "game/fx/lighting/krFastLight.h"
#include "game/fx/lighting/krShadowCascades.h"
#include "tests/game/fx/lighting/krShadowTestGame.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krVideoTestRig.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
// Turns about y (radians) then tips about x, for the table of views.
krQuaternion CascadeTurn(float yaw, float pitch)
{
    // Each axis turn uses half its angle, with sine on the axis and cosine in w. Yaw 0 makes
    // aboutY the identity, and the product applies the y turn last.
    const krQuaternion aboutY{0.0f, std::sin(yaw * 0.5f), 0.0f, std::cos(yaw * 0.5f)};
    const krQuaternion aboutX{std::sin(pitch * 0.5f), 0.0f, 0.0f, std::cos(pitch * 0.5f)};
    return aboutY * aboutX;
}

// Straight down.
constexpr krQuaternion kCascadeSunDown{-0.70710677f, 0.0f, 0.0f, 0.70710677f};

// An entity the racing scene's passes see: it answers every visibility test
// with "visible, draw it" and keeps what each test and draw carried.
class CascadeCaster : public krMessageReceiver
{
    KR_CLASS(CascadeCaster, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<CascadeCaster>& messages)
    {
        messages.Handle<krVisTest, &CascadeCaster::OnVisTest>();
        messages.Handle<krRender, &CascadeCaster::OnRender>();
    }
    void OnVisTest(krVisTest& test)
    {
        // Records the pass key and the racing scene's visibility switch as it stood during this
        // query. The value 2 marks a caster with no racing scene.
        keys.push_back(test.passKey);
        visEnabled.push_back(racing ? racing->visibilityEnabled : 2);
        // Answering visible and render for every query makes each cascade pass draw this caster.
        test.visible = 1;
        test.render = 1;
    }
    // Each render context is copied so tests can check pass, style, tag and camera afterwards.
    void OnRender(const krRenderContext& render) { draws.push_back(render); }

    krRacingScene* racing = nullptr;
    std::vector<int32_t> keys;
    std::vector<int32_t> visEnabled;
    std::vector<krRenderContext> draws;
};

// The engine's recording device, a world over its own scene with one caster,
// and a directional light with cascades prepared for that world.
class CascadeRig
{
public:
    // The engine must own the recording device before the caster and light are set up, since
    // PrepareShadowMap uses the engine's video.
    CascadeRig()
    {
        auto device = MakeTestVideo();
        video = device.get();
        CreateTestRenderer(*device, window, 64, 48);
        krEngine::Global().Init(std::move(device), nullptr, nullptr);
        krEngine::Global().Start();

        auto casterOwned = std::make_unique<CascadeCaster>();
        caster = casterOwned.get();
        // The racing scene pointer is kept so OnVisTest can read the switch while a cascade is
        // being drawn.
        caster->racing = world->racingScene;
        scene.AddEntity(std::move(casterOwned));

        light.SetType(krFastLight::Directional);
        light.position = {0.0f, 1000.0f, 0.0f, 0.0f};
        light.rotation = kCascadeSunDown;
        light.shadowMode = krFastLight::ShadowCascades;
        light.Enable();
        light.PrepareShadowMap(NoRunningGame(), world.get(), nullptr);
        // Setup calls are cleared from the recorder so each test sees only the calls made by its
        // own GetShadowTexture.
        video->GetDevice()->GetRecorder().Clear();
    }
    // krVariables is global, so ShadowSize and ShadowFOV are set back to 1024 and 90 for later
    // tests. The held texture is released and the world dropped before the devices go.
    ~CascadeRig()
    {
        light.ReleaseShadowTexture();
        krVariables.Set(krString(u"ShadowSize"), krString(u"1024"));
        krVariables.Set(krString(u"ShadowFOV"), krString(u"90"));
        owner.world.reset();
        krEngine::Global().ReleaseDevices();
    }
    // Returns the recorded calls of the given kinds from this rig's video.
    std::vector<gfx::CallRecord> Calls(std::initializer_list<gfx::Call> kinds) const
    {
        return RecordedCalls(*video, kinds);
    }

    TestVideoWindow window;
    D3D9Video* video = nullptr;
    ShadowTestGame game{{0.0f, 10.0f, 0.0f, 0.0f}};
    ShadowTestWorld owner;
    krNetScene& scene = owner.scene;
    std::unique_ptr<krWorldScene>& world = owner.world;
    CascadeCaster* caster = nullptr;
    krFastLight light;
};

bool CascadeWholeTexels(float bound, float texel)
{
    const float steps = bound / texel;
    return std::fabs(steps - std::round(steps)) < 1e-3f;
}
} // namespace

TEST(krShadowCascades, TheSlicesDiagonalsAndTexelsHaveTheirWorkedValues)
{
    // Only the aspect changes between cases; near clip 1 stays fixed.
    krCamera view;
    view.SetNearClip(1.0f);
    view.SetAspect(1.0f);
    view.Update();
    const krCamera light;
    // The light's field of view, 90 degrees in radians.
    const float quarter = 1.5707964f;
    const struct
    {
        float aspect, nearEnd, farEnd, diagonal;
    } cases[] = {{1.0f, 1.0f, 500.0f, 747.4363f},
                 {1.0f, 500.0f, 2000.0f, 3156.0463f},
                 {1.0f, 2000.0f, 4000.0f, 6957.9609f},
                 {1.0f, 2000.0f, 12500.0f, 19225.9081f},
                 {16.0f / 9.0f, 1.0f, 500.0f, 945.0769f}};
    for (const auto& c : cases)
    {
        view.SetAspect(c.aspect);
        // The texture size is 1024, so each texel is the diagonal divided by 1024.
        const krShadowCascade cascade = FitShadowCascade(view, light, quarter, c.nearEnd, c.farEnd, 1024);
        EXPECT_NEAR(cascade.diagonal, c.diagonal, c.diagonal * 2e-6f) << c.farEnd;
        EXPECT_NEAR(cascade.texel, c.diagonal / 1024.0f, 1e-4f) << c.farEnd;
    }
    view.SetAspect(1.0f);
    // 747.4363 / 1024 = 0.729918, the texel of the first slice.
    EXPECT_NEAR(FitShadowCascade(view, light, quarter, 1.0f, 500.0f, 1024).texel, 0.729918f, 2e-6f);
}

TEST(krShadowCascades, EveryBoxIsTheDiagonalWideAndSnappedToWholeTexelsForEveryTurn)
{
    krFastLight sun;
    sun.SetType(krFastLight::Directional);
    // An arbitrary sun turn; ApplySettings derives sun.shadowCamera from it before it is used
    // below.
    sun.rotation = CascadeTurn(0.3f, -1.1f);
    sun.ApplySettings();
    // Five yaws, three pitches and two slices give 30 fitted boxes.
    for (const float yaw : {0.0f, 0.4f, 1.3f, 2.9f, -2.2f})
        for (const float pitch : {0.0f, -0.35f, 0.8f})
        {
            krCamera view;
            view.position = {123.4f, 20.0f, -77.7f, 0.0f};
            view.orientation = CascadeTurn(yaw, pitch);
            view.SetNearClip(1.0f);
            view.SetAspect(16.0f / 9.0f);
            view.Update();
            for (const auto& [nearEnd, farEnd] : {std::pair{1.0f, 500.0f}, std::pair{2000.0f, 4000.0f}})
            {
                const krShadowCascade c =
                    FitShadowCascade(view, sun.shadowCamera, 1.5707964f, nearEnd, farEnd, 512);
                // Width and height both equal the diagonal, so the box keeps one size however the
                // view turns.
                EXPECT_NEAR(c.box[1] - c.box[0], c.diagonal, c.diagonal * 1e-5f);
                EXPECT_NEAR(c.box[3] - c.box[2], c.diagonal, c.diagonal * 1e-5f);
                // Snapping each bound to whole texels keeps the shadow texels fixed in the world
                // as the view moves.
                for (const float bound : {c.left, c.right, c.bottom, c.top})
                    EXPECT_TRUE(CascadeWholeTexels(bound, c.texel)) << yaw << " " << pitch << " " << bound;
                // Snapping moves a bound down by less than a texel.
                EXPECT_LE(c.left, c.box[0]);
                // The snapped left bound sits at or below the raw bound by less than one texel,
                // with 0.1% slack.
                EXPECT_GT(c.left, c.box[0] - c.texel * 1.001f);

                // The depth range is the diagonal, pulled 10000 towards the light.
                EXPECT_NEAR(c.farZ - c.nearZ, c.diagonal + 10000.0f, 0.01f);
            }
        }
}

TEST(krShadowCascades, ThreeCascadesSideBySideInAHeldDepthTexture)
{
    CascadeRig rig;
    // Set after the rig's preparation, so the size is read when GetShadowTexture is called.
    krVariables.Set(krString(u"ShadowSize"), krString(u"512"));
    const size_t targets = rig.video->RenderTargetStack.size();
    const size_t depths = rig.video->DepthStencilStack.size();
    krTexture* before = rig.video->GetRenderTarget();

    krTexture* texture = rig.light.GetShadowTexture(rig.game);
    ASSERT_NE(texture, nullptr);
    // Three 512-wide cascades side by side: 3 * 512 = 1536 wide and 512 high.
    EXPECT_EQ(texture->GetWidth(), 1536.0f);
    EXPECT_EQ(texture->GetHeight(), 512.0f);
    EXPECT_EQ(texture->GetFormat(), 13);
    // The light holds the texture until ReleaseShadowTexture is called.
    EXPECT_EQ(rig.light.GetHeldShadowTexture(), texture);

    // Pushed and popped: the targets are those of before.
    EXPECT_EQ(rig.video->RenderTargetStack.size(), targets);
    EXPECT_EQ(rig.video->DepthStencilStack.size(), depths);
    EXPECT_EQ(rig.video->GetRenderTarget(), before);

    // Binding the targets sets viewports of their own; the cascades' are a
    // third of the texture wide.
    std::vector<gfx::CallRecord> viewports;
    // Only 512-wide viewports belong to cascades. The expected x offsets are 0, 512 and 1024.
    for (const gfx::CallRecord& call : rig.Calls({gfx::Call::SetViewport}))
        if (call.args[2] == 512u) viewports.push_back(call);
    ASSERT_EQ(viewports.size(), 3u);
    for (uint32_t i = 0; i < 3; ++i)
    {
        const gfx::CallRecord& v = viewports[i];
        EXPECT_EQ(v.args[0], 512u * i);
        EXPECT_EQ(v.args[1], 0u);
        EXPECT_EQ(v.args[2], 512u);
        EXPECT_EQ(v.args[3], 512u);
    }
    // One clear per cascade.
    EXPECT_EQ(rig.Calls({gfx::Call::Clear}).size(), 3u);

    // Each cascade asks with its tag while the precomputed visibility is off,
    // and the switch is back on after.
    EXPECT_EQ(rig.caster->keys, (std::vector<int32_t>{0xABCD, 0xABCE, 0xABCF}));
    // Each cascade's query ran with the switch at 0, and afterwards it reads 1 again.
    EXPECT_EQ(rig.caster->visEnabled, (std::vector<int32_t>{0, 0, 0}));
    EXPECT_EQ(rig.world->racingScene->visibilityEnabled, 1);
    const int32_t genShadow = GetShaderStyleId(krString(u"GenShadow"));
    // Two passes per cascade give six draws. The pass alternates 0, 1 with passBit 1, 2. Index k /
    // 2 is the cascade, giving tags 0x333, 0x334 and 0x335.
    ASSERT_EQ(rig.caster->draws.size(), 6u);
    for (size_t k = 0; k < 6; ++k)
    {
        const krRenderContext& draw = rig.caster->draws[k];
        EXPECT_EQ(draw.pass, int32_t(k % 2));
        EXPECT_EQ(draw.passBit, 1u << (k % 2));
        EXPECT_EQ(draw.style, genShadow);
        EXPECT_EQ(draw.shadowTag, 0x333 + int32_t(k / 2));
        EXPECT_NE(draw.camera, nullptr);
    }

    // Held until given back: the pool hands the next taker another texture.
    krTextureDesc desc;
    desc.Format = 13;
    desc.Width = desc.AllocWidth = 1536;
    desc.Height = desc.AllocHeight = 512;
    desc.Levels = 1;
    desc.RenderTarget = 1;
    // While the light holds its texture, a request with the same description gets a different one.
    krTexture* other = rig.video->AcquireTexBuffer(desc);
    EXPECT_NE(other, texture);
    rig.video->ReleaseBuffer(other);
    rig.light.ReleaseShadowTexture();
    EXPECT_EQ(rig.light.GetHeldShadowTexture(), nullptr);
    krTexture* again = rig.video->AcquireTexBuffer(desc);
    // Once both are returned, either texture may come back.
    EXPECT_TRUE(again == texture || again == other);
    rig.video->ReleaseBuffer(again);
}

TEST(krShadowCascades, OtherModesAndLightsWithoutAViewDrawNothing)
{
    CascadeRig rig;
    const size_t targets = rig.video->RenderTargetStack.size();
    // No mode listed here is the cascade mode, and each yields no texture.
    for (const int32_t mode : {0, 1, 3, 7, -1})
    {
        rig.light.shadowMode = mode;
        EXPECT_EQ(rig.light.GetShadowTexture(rig.game), nullptr) << mode;
    }
    // An omni light's cascades would never be sampled.
    rig.light.shadowMode = krFastLight::ShadowCascades;
    rig.light.SetType(krFastLight::Omni);
    EXPECT_EQ(rig.light.GetShadowTexture(rig.game), nullptr);
    rig.light.SetType(krFastLight::Directional);
    // No player camera, or no game layer at all.
    rig.game.players = false;
    EXPECT_EQ(rig.light.GetShadowTexture(rig.game), nullptr);
    rig.game.players = true;
    rig.game.layer = false;
    EXPECT_EQ(rig.light.GetShadowTexture(rig.game), nullptr);

    // No target, viewport, depth surface or clear was recorded, the stack is unchanged, no
    // visibility query ran and nothing is held.
    EXPECT_TRUE(rig.Calls({gfx::Call::SetViewport, gfx::Call::SetRenderTarget,
                           gfx::Call::SetDepthStencilSurface, gfx::Call::Clear})
                    .empty());
    EXPECT_EQ(rig.video->RenderTargetStack.size(), targets);
    EXPECT_TRUE(rig.caster->keys.empty());
    EXPECT_EQ(rig.light.GetHeldShadowTexture(), nullptr);
}

TEST(krShadowCascades, GameTypeTwoMovesOnlyTheLastSlice)
{
    CascadeRig rig;
    rig.game.options.gameType = 1;
    ASSERT_NE(rig.light.GetShadowTexture(rig.game), nullptr);
    krMatrix44 race[3];
    // The three matrices are copied byte for byte so the next fit can be compared with memcmp.
    std::memcpy(race, rig.light.shadowMatrices, sizeof(race));
    rig.game.options.gameType = 2;
    ASSERT_NE(rig.light.GetShadowTexture(rig.game), nullptr);
    // Under game type 2, the first two matrices are byte-identical to game type 1 and only the
    // third differs.
    EXPECT_EQ(std::memcmp(&race[0], &rig.light.shadowMatrices[0], sizeof(krMatrix44)), 0);
    EXPECT_EQ(std::memcmp(&race[1], &rig.light.shadowMatrices[1], sizeof(krMatrix44)), 0);
    EXPECT_NE(std::memcmp(&race[2], &rig.light.shadowMatrices[2], sizeof(krMatrix44)), 0);
}

TEST(krShadowCascades, HostileSizesAndAnglesFallBackToTheDefaultsWithOneLine)
{
    CascadeRig rig;
    ConsoleCapture console;
    // The texture is three cascades wide, so a size above MaxTextureSize / 3 cannot fit; limit + 1
    // is refused.
    const int32_t limit = rig.video->MaxTextureSize / 3;
    const std::u16string tooLarge = krString::Format(u"%d", limit + 1).View().data();
    for (const std::u16string& size : {std::u16string(u"0"), std::u16string(u"-4"), tooLarge,
                                       std::u16string(u"1e30"), std::u16string(u"nan")})
    {
        krVariables.Set(krString(u"ShadowSize"), krString(size.c_str()));
        for (int call = 0; call < 2; ++call)
        {
            krTexture* texture = rig.light.GetShadowTexture(rig.game);
            ASSERT_NE(texture, nullptr);
            // Every refused size falls back to 1024, giving 3 * 1024 = 3072, on both calls.
            EXPECT_EQ(texture->GetWidth(), 3072.0f);
        }
        // What a save writes is the size in force.
        EXPECT_EQ(krVariables.Get(u"ShadowSize").GetValue().ToUtf8(), "1024");
    }
    // Ten calls with five refused values are expected to leave five lines, one per value.
    EXPECT_EQ(console.Count(u"ShadowSize"), 5);

    krVariables.Set(krString(u"ShadowSize"), krString(u"1024"));
    ASSERT_NE(rig.light.GetShadowTexture(rig.game), nullptr);
    krMatrix44 fitted[3];
    std::memcpy(fitted, rig.light.shadowMatrices, sizeof(fitted));
    // Fields of view 0, 180 and -30 are refused, so the matrices must equal those fitted at the
    // default 90.
    for (const char16_t* fov : {u"0", u"180", u"-30"})
    {
        krVariables.Set(krString(u"ShadowFOV"), krString(fov));
        ASSERT_NE(rig.light.GetShadowTexture(rig.game), nullptr);
        // The failure is labelled with the first character code of the field of view.
        EXPECT_EQ(std::memcmp(fitted, rig.light.shadowMatrices, sizeof(fitted)), 0) << int(fov[0]);
    }
    // One line per refused field of view, and the variable reads back as 90.
    EXPECT_EQ(console.Count(u"ShadowFOV"), 3);
    EXPECT_EQ(krVariables.Get(u"ShadowFOV").GetValue().ToUtf8(), "90");
}
