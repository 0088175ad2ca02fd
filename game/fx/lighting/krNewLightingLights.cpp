// The deferred renderer's light pass: each listed light that is on and seen
// by the camera drawn additively over the frame, a directional light as a
// full-screen quad, an omni or spot light as its bounding sphere.
#include "engine/mesh/krMesh.h"
#include "engine/video/krTexture.h"
#include "engine/video/krVideo.h"
#include "engine/video/shaders/krShader.h"
#include "game/fx/lighting/krFastLight.h"
#include "game/fx/lighting/krLightingTargets.h"
#include "game/fx/lighting/krNewLighting.h"
#include "game/world/krWorldScene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace
{
constexpr float kLightMinimumRange = 1e-6f;
// How much of the far clip a light's sphere may reach and still be drawn with
// the depth test: its far side stays clear of the far plane's depth.
constexpr float kInsideFarShare = 0.99f;

// The view transform's inverse for a rigid view: the rotation transposed and
// the translation turned back.
krMatrix34 RigidInverse(const krMatrix34& view)
{
    krMatrix34 inverse;
    for (int r = 0; r < 3; ++r)
    {
        for (int k = 0; k < 3; ++k)
            inverse.m[r][k] = view.m[k][r];
        inverse.m[r][3] =
            -(view.m[0][r] * view.m[0][3] + view.m[1][r] * view.m[1][3] + view.m[2][r] * view.m[2][3]);
    }
    return inverse;
}

// The light's volume: its rotation with every column zFar long, at its position.
krMatrix34 LightVolume(const krFastLight& light)
{
    const krQuaternion& q = light.rotation;
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    const float rows[3][3] = {{1 - 2 * y * y - 2 * z * z, 2 * (x * y + w * z), 2 * (x * z - w * y)},
                              {2 * (x * y - w * z), 1 - 2 * x * x - 2 * z * z, 2 * (y * z + w * x)},
                              {2 * (x * z + w * y), 2 * (y * z - w * x), 1 - 2 * x * x - 2 * y * y}};
    krMatrix34 volume;
    const float translation[3] = {light.position.x, light.position.y, light.position.z};
    for (int r = 0; r < 3; ++r)
    {
        for (int k = 0; k < 3; ++k)
            volume.m[r][k] = rows[r][k] * light.zFar;
        volume.m[r][3] = translation[r];
    }
    return volume;
}

// The "Lights" block: eight rows of four floats.
void FillLightRows(const krFastLight& light, const krMatrix34& view, float rows[32])
{
    std::fill(rows, rows + 32, 0.0f);
    const krVertex at = view.TransformPoint(light.position);
    rows[0] = at.x;
    rows[1] = at.y;
    rows[2] = at.z;
    rows[4] = light.zNear;
    rows[8] = 1.0f / std::max(light.zFar - light.zNear, kLightMinimumRange);
    const krVertex beam = light.GetBeamDirection();
    for (int r = 0; r < 3; ++r)
        rows[12 + r] = view.m[r][0] * beam.x + view.m[r][1] * beam.y + view.m[r][2] * beam.z;
    rows[16] = 0.5f * light.innerAngle;
    rows[20] = 0.5f / std::max(light.outerAngle - light.innerAngle, kLightMinimumRange);
    const krColor* colours[2] = {&light.diffuse, &light.specular};
    for (int c = 0; c < 2; ++c)
    {
        const krColor& colour = *colours[c];
        float* row = rows + 24 + 4 * c;
        row[0] = colour.r * colour.a;
        row[1] = colour.g * colour.a;
        row[2] = colour.b * colour.a;
        row[3] = colour.a * colour.a;
    }
}
} // namespace

void krNewLighting::BindGeometry()
{
    video->SetVertexFormat(vertexFormat.get());
    video->SetInstanceStreams(0, vertexBuffer.get());
    video->SetInstanceStreams(1, nullptr);
    video->SetIndexBuffer(indexBuffer.get());
}

void krNewLighting::DrawShape(krShader* shader, int32_t style, const krLightShape& shape)
{
    if (!shader) return;
    const uint32_t passes = krBlockPassMask(shader, style);
    for (int32_t pass = 0; pass < 32; ++pass)
    {
        if (!(passes & (1u << uint32_t(pass)))) continue;
        video->SetShader(shader, pass, style);
        video->DrawIndexedRange(shape.indices, shape.vertices, krTriangleList);
    }
}

void krNewLighting::DrawLights(const krRenderContext& render, int32_t variant)
{
    const krCamera& camera = *render.camera;
    camera.projection.Inverse(values_.invProj);
    worldParams->SetMatrix44(ids.invProj, values_.invProj.m[0]);
    camera.GetViewProjection().Inverse(values_.invViewProj);
    worldParams->SetMatrix44(ids.invViewProj, values_.invViewProj.m[0]);
    // The lights read their targets at texel centres.
    const std::array<krTexture*, 2> read = variant == 0 ? std::array<krTexture*, 2>{rt1, rt2}
                                                        : std::array<krTexture*, 2>{alphaNormal, alphaDepth};
    SetPointSampling(read, true);
    for (krFastLight* light : lightList)
    {
        // Resets what the previous light left of the device's fixed state.
        video->DrawLine({}, {}, krColor{0.0f, 0.0f, 0.0f, 1.0f});
        if (!light->IsActive() || light->lightClass == krFastLight::ClassNone) continue;
        DrawLight(*light, camera, variant);
    }
    SetPointSampling(read, false);
}

void krNewLighting::DrawLight(krFastLight& light, const krCamera& camera, int32_t variant)
{
    light.drawMode = light.Classify(camera);
    BindGeometry();
    values_.volume = LightVolume(light);
    worldParams->SetMatrix34(ids.world, values_.volume.m[0]);
    FillLightRows(light, camera.view, values_.lights);
    worldParams->SetData(ids.lights, values_.lights, 128);
    const std::unique_ptr<krShader>* shaders = lightShaders[size_t(variant)];
    const bool inside = light.drawMode == 1;
    switch (light.drawMode)
    {
    case 2:
        DrawShape(shaders[OmniShader].get(), styles.renderLight, sphere);
        return;
    case 3:
        DrawShape(shaders[SpotShader].get(), styles.renderLight, sphere);
        return;
    default:
        break;
    }
    if (!inside) return;
    if (light.lightClass == krFastLight::ClassOmni)
        DrawAroundCamera(light, camera, shaders[OmniShader].get());
    else if (light.lightClass == krFastLight::ClassSpot)
        DrawAroundCamera(light, camera, shaders[SpotShader].get());
    else if (light.lightClass == krFastLight::ClassDirectional)
    {
        // A mode outside 0..3 counts as no shadow; a shadowed light whose
        // cascades could not be drawn is drawn plain.
        const int32_t mode = light.shadowMode >= 0 && light.shadowMode <= 3 ? light.shadowMode : 0;
        const bool shadowed = mode == krFastLight::ShadowWanted || mode == krFastLight::ShadowCascades;
        int32_t which = mode % 3;
        if (shadowed && !shadowTextures[0]) which = DirectionalPlain;
        krShader* shader = shaders[which].get();
        if (shader && shadowed && shadowTextures[0]) SetShadowInputs(light, camera);
        DrawShape(shader, styles.renderLightFullscreen, quad);
    }
}

void krNewLighting::DrawAroundCamera(const krFastLight& light, const krCamera& camera, krShader* shader)
{
    // From inside its sphere the camera sees the sphere's far side over the
    // whole screen; drawn with the depth test, only the surfaces in front of
    // it are shaded, not the sky and the ground beyond. The icosphere grows to
    // hold the whole lit ball, and its far side must lie within the far clip:
    // otherwise every pixel is shaded as before.
    const float radius = light.zFar / geometry_.sphereInradius;
    const krVertex offset = light.position - camera.position;
    const bool bounded = shader && krBlockPassMask(shader, styles.renderLightInside) != 0 &&
                         std::sqrt(Dot(offset, offset)) + radius < kInsideFarShare * camera.farClip;
    if (!bounded)
    {
        DrawShape(shader, styles.renderLightFullscreen, sphere);
        return;
    }
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k)
            values_.volume.m[r][k] /= geometry_.sphereInradius;
    worldParams->SetMatrix34(ids.world, values_.volume.m[0]);
    DrawShape(shader, styles.renderLightInside, sphere);
}

void krNewLighting::SetShadowInputs(const krFastLight& light, const krCamera& camera)
{
    const krMatrix34 inverse = RigidInverse(camera.view);
    float* rows = values_.shadows;
    for (int k = 0; k < 3; ++k)
    {
        krMatrix34 shadow;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c)
                shadow.m[r][c] = light.shadowMatrices[k].m[r][c];
        const krMatrix34 product = shadow * inverse;
        std::memcpy(rows + 12 * k, product.m, 48);
    }
    krTexture* texture = shadowTextures[0];
    const float halfX = 0.5f / texture->GetWidth();
    const float halfY = 0.5f / texture->GetHeight();
    const float offsets[16] = {-halfX, -halfY, 0, 0, -halfX, halfY, 0, 0,
                               halfX,  -halfY, 0, 0, halfX,  halfY, 0, 0};
    std::memcpy(rows + 36, offsets, sizeof(offsets));
    worldParams->SetData(ids.shadows, rows, 208);
    for (int k = 0; k < 3; ++k)
        worldParams->SetTexture(ids.shadowTex[k], shadowTextures[size_t(k)]);
}
