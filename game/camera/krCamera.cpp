/*
 * Builds a camera's view and projection matrices from its pose and projection settings, and
 * derives six clipping planes and an eye plane from them. These serve box culling, frustum
 * corners, and projection between world and screen. Update runs the steps in a fixed order, and
 * every query reads the stored results, so settings changed since the last Update are not seen.
 */
#include "game/camera/krCamera.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace
{
krVertex Abs3(const krVertex& v)
{
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z), 0.0f};
}

// One Newton-Raphson step on the bit-trick estimate: r' = r (3 - x r^2) / 2.
float FastReciprocalSqrt(float x)
{
    // The integer step gives only a rough first estimate, and one refinement step follows, so
    // plane normals come out close to unit length but not exactly.
    const float r = std::bit_cast<float>(0x5F3759DF - (std::bit_cast<int32_t>(x) >> 1));
    return r * (3.0f - x * r * r) * 0.5f;
}

krFrustumPlane PlaneFrom(float a, float b, float c, float e)
{
    // The coefficients are divided by the normal's length so that distances are in world units; e
    // changes sign because a point is inside when normal . p - distance > 0.
    const float inverseLength = FastReciprocalSqrt(a * a + b * b + c * c);
    krFrustumPlane plane;
    plane.normal = {a * inverseLength, b * inverseLength, c * inverseLength, 0.0f};
    plane.distance = -e * inverseLength;
    plane.absNormal = Abs3(plane.normal);
    return plane;
}

krVertex Row(const krMatrix34& m, int r)
{
    return {m.m[r][0], m.m[r][1], m.m[r][2], 0.0f};
}
} // namespace

krCamera::krCamera()
{
    SetFov(1.3089969f);
}

void krCamera::SetFov(float radians)
{
    fov = std::clamp(radians, kMinFov, kMaxFov);
}

void krCamera::SetViewport(const int32_t rect[4])
{
    std::copy(rect, rect + 4, viewport);
    aspect = float(rect[2] - rect[0]) / float(rect[3] - rect[1]);
}

krMatrix34 krCamera::ComputeViewMatrix(const krVertex& position, const krQuaternion& orientation,
                                       const krVertex& scale)
{
    const krMatrix33 r = orientation.ToMatrix();
    const float scales[3] = {scale.x, scale.y, scale.z};
    const float turn[3] = {-1.0f, 1.0f, -1.0f}; // the half turn about y
    krMatrix34 view;
    for (int i = 0; i < 3; ++i)
    {
        float translation = 0.0f;
        for (int j = 0; j < 3; ++j)
        {
            // The scale multiplies the columns but not the translation, so it acts on the point
            // before the eye position is subtracted; with unit scale, the eye maps to the origin.
            view.m[i][j] = turn[i] * r.m[i][j] * scales[j];
            translation += r.m[i][j] * (&position.x)[j];
        }
        view.m[i][3] = -turn[i] * translation;
    }
    return view;
}

void krCamera::Update()
{
    // The order matters: the frustum planes are read off the view and projection just built, and
    // the projection step also writes plane 6, which UpdateFrustumPlanes leaves alone.
    view = ComputeViewMatrix(position, orientation, scale);
    UpdateProjection();
    UpdateFrustumPlanes(view, projection);
}

void krCamera::UpdateProjection()
{
    const float n = nearClip;
    const float f = farClip;
    // Starting from zero leaves every entry a case does not set at 0; a kind outside the three
    // keeps the zero matrix.
    projection = krMatrix44::Zero;
    float(&p)[4][4] = projection.m;
    switch (projectionKind)
    {
    case krProjectionKind::Perspective:
    {
        // With w taken from camera depth, depth n maps to 0 and f maps to 1 after the divide; c is
        // the cotangent of the half field of view, divided by the aspect for x.
        const float c = 1.0f / std::tan(fov * 0.5f);
        p[0][0] = c / aspect;
        p[1][1] = c;
        p[2][2] = f / (f - n);
        p[2][3] = -n * f / (f - n);
        p[3][2] = 1.0f;
        break;
    }
    case krProjectionKind::Ortho:
        p[0][0] = 2.0f / orthoWidth;
        p[1][1] = 2.0f / orthoHeight;
        p[2][2] = 1.0f / (f - n);
        p[2][3] = -n / (f - n);
        p[3][3] = 1.0f;
        break;
    case krProjectionKind::OrthoOffCentre:
        // The left-to-right and bottom-to-top ranges land on -1 to 1; with left 0 and right 100, x
        // = 100 gives 2 - 1 = 1.
        p[0][0] = 2.0f / (orthoRight - orthoLeft);
        p[0][3] = -(orthoLeft + orthoRight) / (orthoRight - orthoLeft);
        p[1][1] = 2.0f / (orthoTop - orthoBottom);
        p[1][3] = -(orthoBottom + orthoTop) / (orthoTop - orthoBottom);
        p[2][2] = 1.0f / (f - n);
        p[2][3] = -n / (f - n);
        p[3][3] = 1.0f;
        break;
    }
    // The eye plane measures camera-space depth; the scale is not applied here.
    const krMatrix33 r = orientation.ToMatrix();
    // With normal -v and distance -v . position, the plane test gives v . (position - p), which is
    // positive for points in front of the eye.
    const krVertex v{r.m[2][0], r.m[2][1], r.m[2][2], 0.0f};
    krFrustumPlane& eye = planes[kEyePlane];
    eye.normal = {-v.x, -v.y, -v.z, 0.0f};
    eye.distance = -Dot(position, v);
    eye.absNormal = Abs3(eye.normal);
}

krMatrix44 krCamera::GetViewProjection() const
{
    return projection * view;
}

void krCamera::UpdateFrustumPlanes(const krMatrix34& viewMatrix, const krMatrix44& projectionMatrix)
{
    // Each plane is read off the rows of projection . view, where row 3 is w. Plane 0 is z >= 0
    // (near), 1 is z <= w (far), 2 is x >= -w, 3 is x <= w, 4 is y <= w and 5 is y >= -w.
    const krMatrix44 c = projectionMatrix * viewMatrix;
    const auto plane = [&c](int a, float sign, int b)
    {
        return PlaneFrom(c.m[a][0] + sign * c.m[b][0], c.m[a][1] + sign * c.m[b][1],
                         c.m[a][2] + sign * c.m[b][2], c.m[a][3] + sign * c.m[b][3]);
    };
    planes[0] = PlaneFrom(c.m[2][0], c.m[2][1], c.m[2][2], c.m[2][3]);
    planes[1] = plane(3, -1.0f, 2);
    planes[2] = plane(3, 1.0f, 0);
    planes[3] = plane(3, -1.0f, 0);
    planes[4] = plane(3, -1.0f, 1);
    planes[5] = plane(3, 1.0f, 1);
}

int krCamera::IsBoxVisible(const krBox& box) const
{
    for (int i = 0; i < 6; ++i)
    {
        // The box is out when its centre distance plus its half extents projected on the normal is
        // still not positive; a box that only touches a plane counts as out. The eye plane is not
        // tested.
        const float distance = Dot(planes[i].normal, box.center) - planes[i].distance;
        const float extent = Dot(planes[i].absNormal, box.halfExtents);
        if (-extent >= distance) return 0;
    }
    return 1;
}

void krCamera::GetFrustumCorners(std::span<krVertex, 8> corners) const
{
    if (projectionKind == krProjectionKind::Perspective)
    {
        const krVertex right = Row(view, 0);
        const krVertex up = Row(view, 1);
        const krVertex forward = Row(view, 2);
        // The half angles themselves, not their tangents: the corners lie inside
        // the exact frustum.
        const float m = aspect * fov * 0.5f;
        // For a field of view of 1.0 and an aspect of 2, the offsets are 1.0 along right and 0.5
        // along up per unit of forward.
        const float l = fov * 0.5f;
        const krVertex directions[4] = {forward - right * m - up * l, forward - right * m + up * l,
                                        forward + right * m + up * l, forward + right * m - up * l};
        for (int i = 0; i < 4; ++i)
        {
            corners[i] = directions[i] * nearClip + position;
            corners[i + 4] = directions[i] * farClip + position;
        }
        return;
    }
    if (projectionKind != krProjectionKind::Ortho) return;
    const krBox volume{{0.0f, 0.0f, farClip * 0.5f, 0.0f},
                       {orthoWidth * 0.5f, orthoHeight * 0.5f, farClip * 0.5f, 0.0f}};
    volume.GetCorners(corners);
    for (krVertex& corner : corners)
    {
        const krVertex local = corner;
        // Corners are turned by the view's rows as they stand, with scale and turn signs included;
        // neither the translation column nor the eye position is applied.
        corner = Row(view, 0) * local.x + Row(view, 1) * local.y + Row(view, 2) * local.z;
    }
}

void krCamera::ProjectToScreen(float out[2], const krVertex& point) const
{
    const int32_t size[2] = {viewport[2] - viewport[0], viewport[3] - viewport[1]};
    ProjectToViewport(out, point, size);
}

void krCamera::ProjectToViewport(float out[2], const krVertex& point, const int32_t size[2]) const
{
    const krMatrix44 c = GetViewProjection();
    float h[4];
    for (int i = 0; i < 4; ++i)
        h[i] = c.m[i][0] * point.x + c.m[i][1] * point.y + c.m[i][2] * point.z + c.m[i][3];
    // Points behind the camera are not rejected: the caller knows its points.
    out[0] = std::trunc(float(size[0]) * (h[0] / h[3] * 0.5f + 0.5f)) + float(viewport[0]);
    out[1] = std::trunc(float(size[1]) * (h[1] / h[3] * -0.5f + 0.5f)) + float(viewport[1]);
}

void krCamera::ScreenToWorld(krVertex& out, const float screen[2], const int32_t size[2]) const
{
    krMatrix44 inverse;
    GetViewProjection().Inverse(inverse);
    // The screen position becomes clip coordinates with depth 0, where the projection puts the
    // near plane, so the inverse carries it back to the world point on that plane.
    const float ndc[4] = {2.0f * screen[0] / float(size[0]) - 1.0f, 1.0f - 2.0f * screen[1] / float(size[1]),
                          0.0f, 1.0f};
    float h[4];
    for (int i = 0; i < 4; ++i)
        h[i] = inverse.m[i][0] * ndc[0] + inverse.m[i][1] * ndc[1] + inverse.m[i][2] * ndc[2] +
               inverse.m[i][3] * ndc[3];
    out = {h[0] / h[3], h[1] / h[3], h[2] / h[3], 0.0f};
}
