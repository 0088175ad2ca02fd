// The alpha-lighting matrices: the screen scale-bias of the device size, kept
// through resizes, and its product with the viewing camera's projection at
// every pass 0 of any style.
#include "game/fx/environment/krAlphaBlend.h"

#include "engine/runtime/krEngine.h"
#include "engine/video/shaders/krShaderParamEntry.h"
#include "game/camera/krCamera.h"
#include "tests/support/krShaderParamValue.h"
#include "tests/support/krVideoTestRig.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// An ASSERT failure returns only from this helper, so a size mismatch skips the element loop
// instead of reading past the shorter vector; each differing index is printed with its failure.
void ExpectAlphaFloats(const std::vector<float>& actual, const std::vector<float>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-6f) << i;
}

TEST(krAlphaBlend, FollowsTheDeviceSizeAndTheViewingProjection)
{
    auto owned = MakeTestVideo();
    D3D9Video& video = *owned;
    TestVideoWindow window;
    // The device starts at 1280 x 720; the reference into it is taken before ownership moves into
    // the engine.
    CreateTestRenderer(video, window, 1280, 720);
    krEngine::Global().Init(std::move(owned), nullptr, nullptr);
    {
        krShaderParams params;
        krAlphaBlend blend(&video, &params);
        krShaderParamEntry* lighting = nullptr;
        ASSERT_TRUE(params.FindById(krShaderParams::IdOf(krString(u"AlphaLighting")), &lighting));
        EXPECT_EQ(lighting->GetType(), krShaderParamTexture);
        // The lighting texture parameter exists but holds no value yet.
        EXPECT_FALSE(lighting->HasValue());
        // The offsets are 0.5 plus 0.5 over the device size: 0.5 + 0.5/1280 = 0.500390625 and 0.5
        // + 0.5/720 = 0.50069444, with -0.5 on the second axis.
        ExpectAlphaFloats(ShaderParamValue(params, u"AlphaLightMatrix"),
                          {0.5f, 0, 0, 0.500390625f, 0, -0.5f, 0, 0.50069444f, 0, 0, 1, 0, 0, 0, 0, 1});

        const int32_t resized[2] = {1024, 768};
        // A resize to 1024 x 768 through the video's listeners recomputes them: 0.5 + 0.5/1024 =
        // 0.50048828125 and 0.5 + 0.5/768 = 0.50065104.
        video.NotifyListeners(resized);
        ExpectAlphaFloats(ShaderParamValue(params, u"AlphaLightMatrix"),
                          {0.5f, 0, 0, 0.50048828125f, 0, -0.5f, 0, 0.50065104f, 0, 0, 1, 0, 0, 0, 0, 1});

        krCamera camera;
        const float a = 2.0f, b = 3.0f, c = 4.0f, d = 5.0f;
        // Distinct entries let each term of the product be traced to one of them.
        camera.projection = {{{a, 0, 0, 0}, {0, b, 0, 0}, {0, 0, c, d}, {0, 0, 1, 0}}};
        krRenderContext payload{};
        payload.camera = &camera;
        payload.pass = 3;
        krSendMessage<krRender>(blend, payload);
        // A render at pass 3 leaves the projection parameter unset, so it reads back empty.
        EXPECT_TRUE(ShaderParamValue(params, u"AlphaLightProjMatrix").empty()) << "pass 3 is not drawn";
        payload.pass = 0;
        payload.style = 7;
        krSendMessage<krRender>(blend, payload);
        const float cx = 0.50048828125f, cy = 0.50065104f;
        // Read row by row, the expected matrix is the light matrix transposed times the
        // projection: its last row (cx, cy, 0, 1) times the projection gives cx·a, cy·b, 1, 0.
        // Style 7 does not stop it.
        ExpectAlphaFloats(ShaderParamValue(params, u"AlphaLightProjMatrix"),
                          {0.5f * a, 0, 0, 0, 0, -0.5f * b, 0, 0, 0, 0, c, d, cx * a, cy * b, 1, 0});
    }
    // The blend was destroyed at the closing brace, and the video must keep no listener from it.
    EXPECT_TRUE(video.Listeners.empty()) << "the pass leaves the device";
    krEngine::Global().ReleaseDevices();
}
} // namespace
