/*
 * Checks krCamera's field-of-view clamp, frustum culling, view and projection matrices, screen
 * mapping and frustum corners. MakeCamera sets a 1024 by 768 viewport and calls Update. The tests
 * rely on Update before they read aspect, planes, projection or corners, and they call it again
 * after changing fields.
 */
#include "game/camera/krCamera.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace
{

krCamera MakeCamera()
{
    krCamera camera;
    const int32_t rect[4] = {0, 0, 1024, 768};
    camera.SetViewport(rect);
    camera.Update();
    return camera;
}

TEST(krCamera, TheFieldOfViewStaysWithinOneAnd150Degrees)
{
    krCamera camera;
    // The default is 75 degrees in radians; SetFov clamps 0 to one degree and 3 to 150 degrees,
    // and leaves 1 radian as it is.
    EXPECT_EQ(camera.fov, 1.3089969f);
    const std::array<std::array<float, 2>, 3> cases = {
        {{0.0f, 0.017453292f}, {3.0f, 2.6179938f}, {1.0f, 1.0f}}};
    for (const auto& c : cases)
    {
        camera.SetFov(c[0]);
        EXPECT_EQ(camera.fov, c[1]) << c[0];
    }
}

TEST(krCamera, TheDefaultCameraLooksDownNegativeZ)
{
    krCamera camera = MakeCamera();
    // Width over height, 1024 / 768.
    EXPECT_FLOAT_EQ(camera.aspect, 1.3333334f);
    const struct
    {
        krBox box;
        int visible;
    } cases[] = {
        {{{0.0f, 0.0f, -10.0f, 0.0f}, {1.0f, 1.0f, 1.0f, 0.0f}}, 1},
        {{{0.0f, 0.0f, 10.0f, 0.0f}, {1.0f, 1.0f, 1.0f, 0.0f}}, 0},
        // Straddling the near plane.
        {{{0.0f, 0.0f, -1.0f, 0.0f}, {0.5f, 0.5f, 0.5f, 0.0f}}, 1},
        // Wholly beyond the far plane.
        {{{0.0f, 0.0f, -9000.0f, 0.0f}, {10.0f, 10.0f, 10.0f, 0.0f}}, 0},
        // Far off to the side.
        {{{500.0f, 0.0f, -10.0f, 0.0f}, {1.0f, 1.0f, 1.0f, 0.0f}}, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(camera.IsBoxVisible(c.box), c.visible) << c.box.center.x << " " << c.box.center.z;
    // The eye plane measures depth along the view.
    const krFrustumPlane& eye = camera.planes[krCamera::kEyePlane];
    EXPECT_FLOAT_EQ(eye.normal.z, -1.0f);
    EXPECT_FLOAT_EQ(eye.distance, 0.0f);
}

TEST(krCamera, ABoxThatOnlyTouchesAPlaneFromOutsideIsNotVisible)
{
    krCamera camera = MakeCamera();
    // Every plane faces +x: the last through the origin, the others far behind it.
    const krVertex facing{1.0f, 0.0f, 0.0f, 0.0f};
    // The planes are overwritten after Update, and IsBoxVisible reads them as they stand.
    for (int i = 0; i < 6; ++i)
        camera.planes[i] = {facing, i == 5 ? 0.0f : -100.0f, facing};
    const krVertex half{1.0f, 1.0f, 1.0f, 0.0f};
    // This box reaches x = 0, exactly on the last plane, and counts as outside; half a unit
    // further it overlaps and is visible.
    EXPECT_EQ(camera.IsBoxVisible({{-1.0f, 0.0f, 0.0f, 0.0f}, half}), 0);
    EXPECT_EQ(camera.IsBoxVisible({{-0.5f, 0.0f, 0.0f, 0.0f}, half}), 1);
}

TEST(krCamera, TheViewMatrixTurnsScalesAndMovesThePoint)
{
    // A quarter turn about y, position (1, 2, 3), scale 2 on x.
    const float s = std::sqrt(0.5f);
    const krMatrix34 view =
        krCamera::ComputeViewMatrix({1.0f, 2.0f, 3.0f, 0.0f}, {0.0f, s, 0.0f, s}, {2.0f, 1.0f, 1.0f, 0.0f});
    // Ry(pi) R(q) (S p - position) for p = (1, 0, 0): S p - pos = (1, -2, -3); R turns (x, z) -> (z, -x).
    const float p[3] = {1.0f, 0.0f, 0.0f};
    float out[3];
    for (int r = 0; r < 3; ++r)
        out[r] = view.m[r][0] * p[0] + view.m[r][1] * p[1] + view.m[r][2] * p[2] + view.m[r][3];
    // Continuing the trace, the turn gives (-3, -2, -1), and the half turn flips x and z to give
    // (3, -2, 1).
    EXPECT_NEAR(out[0], 3.0f, 1e-5f);
    EXPECT_NEAR(out[1], -2.0f, 1e-5f);
    EXPECT_NEAR(out[2], 1.0f, 1e-5f);
}

TEST(krCamera, ProjectionsOfTheViewAxisMeetTheViewportCentre)
{
    krCamera camera;
    // Read as left, top, right and bottom, this is 1024 by 768 shifted by (10, 20), so its centre
    // is (522, 404).
    const int32_t rect[4] = {10, 20, 1034, 788};
    camera.SetViewport(rect);
    camera.position = {5.0f, 1.0f, 2.0f, 0.0f};
    camera.Update();
    float screen[2];
    // A point straight ahead of the camera along -z lands on the viewport centre.
    camera.ProjectToScreen(screen, {5.0f, 1.0f, -50.0f, 0.0f});
    EXPECT_EQ(screen[0], 10.0f + 512.0f);
    EXPECT_EQ(screen[1], 20.0f + 384.0f);

    const float centre[2] = {512.0f, 384.0f};
    const int32_t size[2] = {1024, 768};
    krVertex onNear;
    // Given the viewport-relative centre and the size, ScreenToWorld returns the point nearClip in
    // front of the camera along -z.
    camera.ScreenToWorld(onNear, centre, size);
    EXPECT_NEAR(onNear.x, 5.0f, 1e-3f);
    EXPECT_NEAR(onNear.y, 1.0f, 1e-3f);
    EXPECT_NEAR(onNear.z, 2.0f - camera.nearClip, 1e-3f);
}

TEST(krCamera, OrthographicProjectionsAndTheirCorners)
{
    krCamera camera;
    camera.projectionKind = krProjectionKind::Ortho;
    camera.orthoWidth = 20.0f;
    camera.orthoHeight = 10.0f;
    camera.farClip = 100.0f;
    camera.Update();
    // x is scaled by 2 / orthoWidth = 0.1 and y by 2 / orthoHeight = 0.2.
    EXPECT_FLOAT_EQ(camera.projection.m[0][0], 0.1f);
    EXPECT_FLOAT_EQ(camera.projection.m[1][1], 0.2f);
    EXPECT_FLOAT_EQ(camera.projection.m[3][3], 1.0f);
    std::array<krVertex, 8> corners;
    camera.GetFrustumCorners(corners);
    // Corner 0 (-, -, -) of the camera-space box from depth 0, turned by the
    // view's half turn: x and z change sign.
    EXPECT_FLOAT_EQ(corners[0].x, 10.0f);
    EXPECT_FLOAT_EQ(corners[0].y, -5.0f);
    EXPECT_FLOAT_EQ(corners[0].z, 0.0f);
    EXPECT_FLOAT_EQ(corners[6].z, -100.0f);

    camera.projectionKind = krProjectionKind::OrthoOffCentre;
    camera.orthoLeft = -1.0f;
    camera.orthoRight = 3.0f;
    camera.orthoBottom = 0.0f;
    camera.orthoTop = 2.0f;
    camera.Update();
    // The x shift is -(right + left) / (right - left) = -(3 - 1) / 4 = -0.5, and the y shift is
    // -(2 + 0) / 2 = -1.
    EXPECT_FLOAT_EQ(camera.projection.m[0][3], -0.5f);
    EXPECT_FLOAT_EQ(camera.projection.m[1][3], -1.0f);
    const krVertex marker{7.0f, 7.0f, 7.0f, 7.0f};
    std::array<krVertex, 8> untouched;
    untouched.fill(marker);
    // For off-centre projections GetFrustumCorners writes nothing, so the marker survives.
    camera.GetFrustumCorners(untouched);
    EXPECT_EQ(untouched[3].x, 7.0f);
}

TEST(krCamera, PerspectiveCornersLieAlongTheViewAtNearAndFar)
{
    krCamera camera = MakeCamera();
    std::array<krVertex, 8> corners;
    camera.GetFrustumCorners(corners);
    for (int i = 0; i < 4; ++i)
    {
        // Corners 0 to 3 lie on the near plane and corners 4 to 7 on the far plane, at those
        // depths along -z.
        EXPECT_FLOAT_EQ(corners[i].z, -camera.nearClip);
        EXPECT_FLOAT_EQ(corners[i + 4].z, -camera.farClip);
    }
}

} // namespace
