// "ShowForceField": the sphere field drawn as a red icosphere of its radius
// and the box field as its twelve red edges, in the debug pass only, recorded
// by the device and, on the OpenGL backend (llvmpipe without a GPU), matching
// their golden images.
#include "engine/core/config/krVariables.h"
#include "game/forcefields/krForceField.h"
#include "game/forcefields/krForceField_Box.h"
#include "tests/game/fx/core/krDebugPassCanvas.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
uint32_t FirstColour(const gfx::DrawRecord& draw)
{
    uint32_t colour = 0;
    // Takes the colour as the four bytes at byte 12 of the first user vertex.
    std::memcpy(&colour, draw.userVertices.data() + 12, 4);
    return colour;
}

TEST(ForceFieldDraw, TheSphereIsARedIcosphereInTheDebugPassOnly)
{
    DebugPassCanvas canvas(u"ShowForceField");
    krForceField field;
    field.GetSphere().SetRadius(0.6f);
    krUpdateOrientationData placement{};
    placement.transform = krMatrix34::FromRotation(krMatrix33::Identity, {0.1f, -0.1f, 0.0f, 0.0f});
    krSendMessage<krUpdateOrientation>(field, placement);
    // Nothing is drawn before ShowForceField is set, nor after it in the wrong pass or with a last
    // argument of 1.
    DebugPassCanvas::Render(field, krForceField::kDebugPass, 0);
    krVariables.Set(krString(u"ShowForceField"), krString(u"1"));
    DebugPassCanvas::Render(field, krForceField::kDebugPass - 1, 0);
    DebugPassCanvas::Render(field, krForceField::kDebugPass, 1);
    const auto& draws = canvas.video->GetDevice()->GetRecorder().Draws();
    EXPECT_TRUE(draws.empty());
    // Only the debug pass with 0 draws: a single triangle list of 42 vertices and 80 triangles,
    // which is an icosahedron split once, in colour 0xFFFF0000.
    DebugPassCanvas::Render(field, krForceField::kDebugPass, 0);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].type, gfx::PrimitiveType::TriangleList);
    EXPECT_EQ(draws[0].numVertices, 42u);
    EXPECT_EQ(draws[0].primitiveCount, 80u);
    EXPECT_EQ(FirstColour(draws[0]), 0xFFFF0000u);
    // CompareWithGolden returns an empty string when the finished image matches the golden file.
    EXPECT_EQ(CompareWithGolden(canvas.Finish(), "tests/game/forcefields/golden/ForceFieldSphere.png", 3), "");
}

TEST(ForceFieldDraw, TheBoxIsTwelveRedEdges)
{
    DebugPassCanvas canvas(u"ShowForceField");
    krForceField_Box field;
    field.GetBox().SetHalfExtents({0.5f, 0.3f, 0.2f, 0.0f});
    krUpdateOrientationData placement{};
    placement.transform = krMatrix34::FromRotation(krMatrix33::Identity, {-0.1f, 0.1f, 0.0f, 0.0f});
    krSendMessage<krUpdateOrientation>(field, placement);
    krVariables.Set(krString(u"ShowForceField"), krString(u"1"));
    DebugPassCanvas::Render(field, krForceField_Box::kDebugPass, 0);
    const auto& draws = canvas.video->GetDevice()->GetRecorder().Draws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].type, gfx::PrimitiveType::LineList);
    // One draw joins the box's eight corners with twelve lines.
    EXPECT_EQ(draws[0].numVertices, 8u);
    EXPECT_EQ(draws[0].primitiveCount, 12u);
    EXPECT_EQ(FirstColour(draws[0]), 0xFFFF0000u);
    EXPECT_EQ(CompareWithGolden(canvas.Finish(), "tests/game/forcefields/golden/ForceFieldBox.png", 3), "");
}
} // namespace
