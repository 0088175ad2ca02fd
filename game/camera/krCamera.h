#pragma once
// The engine's camera: a pose, a projection and a viewport, with the view and
// projection matrices and the frustum planes built from them by Update. A
// camera must be updated before its matrices, planes or projections are used.
#include "engine/core/base/krClass.h"
#include "engine/core/math/krBox.h"
#include "engine/core/math/krMatrix.h"
#include "engine/core/math/krQuaternion.h"
#include "engine/core/math/krVertex.h"

#include <cstdint>
#include <span>

// A point p is inside when normal . p - distance > 0.
struct krFrustumPlane
{
    krVertex normal;
    float distance = 0.0f;
    // |normal| per axis, for the box test.
    krVertex absNormal;
};

enum class krProjectionKind : uint8_t
{
    Perspective = 0,
    Ortho = 1,
    OrthoOffCentre = 2,
};

class krCamera : public krMessageReceiver
{
    KR_CLASS(krCamera, krMessageReceiver)
public:
    // The field of view stays within 1 to 150 degrees.
    static constexpr float kMinFov = 0.017453292f;
    static constexpr float kMaxFov = 2.6179938f;
    static constexpr int kEyePlane = 6;

    krCamera();

    virtual void SetFov(float radians);
    // View, then projection and eye plane, then the six frustum planes.
    virtual void Update();

    void SetAspect(float aspect) { this->aspect = aspect; }
    void SetNearClip(float distance) { nearClip = distance; }
    void SetFarClip(float distance) { farClip = distance; }
    // {x0, y0, x1, y1}, x1 and y1 exclusive; the aspect follows.
    void SetViewport(const int32_t rect[4]);

    // Ry(pi) . R(q) . T(-position) . S: camera space has x right, y up and the
    // depth in z.
    static krMatrix34 ComputeViewMatrix(const krVertex& position, const krQuaternion& orientation,
                                        const krVertex& scale);
    void UpdateProjection();
    void UpdateFrustumPlanes(const krMatrix34& viewMatrix, const krMatrix44& projectionMatrix);

    // 0 when the box (centre, half extents) lies wholly outside one of the six
    // planes; conservative near the frustum's edges.
    int IsBoxVisible(const krBox& box) const;
    // Perspective: near then far corners, eye added. Centred orthographic: the
    // volume's corners turned to world orientation, eye not added. Off-centre:
    // untouched.
    void GetFrustumCorners(std::span<krVertex, 8> corners) const;
    void ProjectToScreen(float out[2], const krVertex& point) const;
    void ProjectToViewport(float out[2], const krVertex& point, const int32_t size[2]) const;
    // The point on the near plane under a viewport-relative screen position.
    void ScreenToWorld(krVertex& out, const float screen[2], const int32_t size[2]) const;

    // projection . view, with the view extended by (0, 0, 0, 1).
    krMatrix44 GetViewProjection() const;

    krVertex position;
    // Planes 0 to 5 bound the view volume; 6 is the eye plane.
    krFrustumPlane planes[7];
    krQuaternion orientation;
    krVertex scale{1.0f, 1.0f, 1.0f, 0.0f};
    float fov = 0.0f;
    float aspect = 1.0f;
    float nearClip = 1.0f;
    float farClip = 8192.0f;
    int32_t viewport[4] = {};
    krMatrix44 projection = krMatrix44::Identity;
    krMatrix34 view;
    krProjectionKind projectionKind = krProjectionKind::Perspective;
    float orthoWidth = 0.0f;
    float orthoHeight = 0.0f;
    float orthoLeft = 0.0f;
    float orthoRight = 0.0f;
    float orthoBottom = 0.0f;
    float orthoTop = 0.0f;
    // 1 for the cameras whose views pick world objects' detail by distance
    // (the game's entity cameras); others see the coarsest detail.
    uint8_t distanceLod = 0;
};
