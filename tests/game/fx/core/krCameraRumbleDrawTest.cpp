// "ShowRumble": the rumble's range drawn as a green sphere in the debug pass
// only, recorded by the device and, on the OpenGL backend (llvmpipe without a
// GPU), matching its golden image.
#include "engine/core/config/krVariables.h"
#include "game/base/krRunningGame.h"
#include "game/fx/core/krCameraRumble.h"
#include "tests/game/fx/core/krDebugPassCanvas.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace
{
TEST(krCameraRumbleDrawTest, TheRangeIsAGreenSphereInTheDebugPassOnly)
{
    DebugPassCanvas canvas(u"ShowRumble");
    krCameraRumble rumble(NoRunningGame());
    rumble.posRange = 0.5f;
    rumble.rotRange = 0.75f;
    krUpdateOrientationData placement{};
    placement.transform = krMatrix34::FromRotation(krMatrix33::Identity, {0.1f, -0.1f, 0.0f, 0.0f});
    krSendMessage<krUpdateOrientation>(rumble, placement);
    DebugPassCanvas::Render(rumble, krCameraRumble::kDebugPass, 0);
    krVariables.Set(krString(u"ShowRumble"), krString(u"1"));
    DebugPassCanvas::Render(rumble, krCameraRumble::kDebugPass - 1, 0);
    DebugPassCanvas::Render(rumble, krCameraRumble::kDebugPass, 1);
    const auto& draws = canvas.video->GetDevice()->GetRecorder().Draws();
    EXPECT_TRUE(draws.empty());
    DebugPassCanvas::Render(rumble, krCameraRumble::kDebugPass, 0);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].type, gfx::PrimitiveType::TriangleList);
    EXPECT_EQ(draws[0].numVertices, 42u);
    EXPECT_EQ(draws[0].primitiveCount, 80u);
    EXPECT_EQ(draws[0].userIndices.size(), 240u * 4u);
    // The larger range is the radius: the sphere's first vertex lies on it.
    float first[3];
    uint32_t colour = 0;
    std::memcpy(first, draws[0].userVertices.data(), 12);
    std::memcpy(&colour, draws[0].userVertices.data() + 12, 4);
    const float dx = first[0] - 0.1f, dy = first[1] + 0.1f, dz = first[2];
    EXPECT_NEAR(dx * dx + dy * dy + dz * dz, 0.75f * 0.75f, 1e-5f);
    EXPECT_EQ(colour, 0xFF00FF00u);
    EXPECT_EQ(CompareWithGolden(canvas.Finish(), "tests/game/fx/core/golden/RumbleSphere.png", 3), "");
}
} // namespace
