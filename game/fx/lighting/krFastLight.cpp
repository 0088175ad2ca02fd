/*
 * Turns a light's kind and settings into what the renderer reads: class, shader name, a shadow
 * camera and shadow matrices. SetType fills class, positional flag and shader from one table row.
 * ApplySettings places the shadow camera at the light, turned to look along the beam, and derives
 * shadow matrix 0 from it. CopyFrom and PrepareShadowMap both end in ApplySettings, so the camera
 * follows the settings they change. Classify sorts a light into culled, full-screen or volume
 * drawing.
 */
#include "game/fx/lighting/krFastLight.h"

#include "engine/core/config/krPropertyTable.h"
#include "engine/core/math/krMathOrientation.h"
#include "engine/core/math/krSphere.h"
#include "game/world/krWorldScene.h"

namespace
{
// The camera looks along the third row of its view, which is the opposite of
// the third row of its orientation; the half turn about y makes the shadow
// camera look along the beam.
krQuaternion FastLightCameraTurn(const krQuaternion& rotation)
{
    return krQuaternion{0.0f, 1.0f, 0.0f, 0.0f} * rotation;
}

krMatrix44 FastLightMultiply(const krMatrix44& a, const krMatrix44& b)
{
    krMatrix44 p;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            p.m[r][c] =
                a.m[r][0] * b.m[0][c] + a.m[r][1] * b.m[1][c] + a.m[r][2] * b.m[2][c] + a.m[r][3] * b.m[3][c];
    return p;
}

// Applied after projection and view: for w = 1, x from -1 to 1 becomes 0 to 1, y = 1 becomes 0 and
// y = -1 becomes 1, and z is unchanged.
constexpr krMatrix44 kFastLightScaleBias{{{0.5f, 0.0f, 0.0f, 0.5f},
                                          {0.0f, -0.5f, 0.0f, 0.5f},
                                          {0.0f, 0.0f, 1.0f, 0.0f},
                                          {0.0f, 0.0f, 0.0f, 1.0f}}};
} // namespace

krFastLight::krFastLight() = default;

krFastLight::~krFastLight()
{
    ReleaseShadowTexture();
}

void krFastLight::SetType(int32_t kind)
{
    struct Kind
    {
        int32_t lightClass;
        int32_t positional;
        const char16_t* shader;
    };
    // None, directional, omni, spot.
    static constexpr Kind kKinds[] = {{ClassNone, 0, u"krNull.KRS"},
                                      {ClassDirectional, 0, u"krDirectionalLight.KRS"},
                                      {ClassOmni, 1, u"krOmniLight.KRS"},
                                      {ClassSpot, 1, u"krSpotLight.KRS"}};
    type = kind;
    // The kind is stored even outside -1 to 2; lightClass, positional and shaderName then keep
    // their old values.
    if (kind < None || kind > Spot) return;
    const Kind& row = kKinds[kind - None];
    lightClass = row.lightClass;
    positional = row.positional;
    shaderName = krString(row.shader);
}

bool krFastLight::IsActive() const
{
    constexpr float kDark = 0.001f;
    return enabled && (diffuse.a > kDark || specular.a > kDark || fogIntensity > kDark);
}

int32_t krFastLight::Classify(const krCamera& camera) const
{
    if (lightClass == ClassDirectional) return 1;
    if (lightClass != ClassOmni && lightClass != ClassSpot) return 0;
    const float r = zFar;
    const krSphere lit{position, r};
    constexpr float kFarthestLitDistance = 10000.0f;
    if (!lit.Overlaps({camera.position, kFarthestLitDistance})) return 0;
    // The sphere lies wholly behind a plane when the centre's signed distance is at most -r: with
    // r = 1000, -1200 culls and -800 does not.
    for (int i = 0; i < 6; ++i)
        if (Dot(camera.planes[i].normal, position) - camera.planes[i].distance <= -r) return 0;
    // A light whose sphere touches the near-clip sphere round the camera is drawn full screen
    // rather than as a volume.
    if (lit.Overlaps({camera.position, camera.nearClip})) return 1;
    return lightClass == ClassOmni ? 2 : 3;
}

void krFastLight::ApplySettings()
{
    shadowCamera.position = position;
    shadowCamera.orientation = FastLightCameraTurn(rotation);
    shadowCamera.SetFov(outerAngle);
    shadowCamera.SetAspect(1.0f);
    // Positional lights use a fixed 0.1 near plane; others use zNear.
    shadowCamera.SetNearClip(positional != 0 ? 0.1f : zNear);
    shadowCamera.SetFarClip(zFar);
    shadowCamera.Update();
    ComputeShadowMatrix(0, shadowCamera);
}

void krFastLight::ComputeShadowMatrix(int32_t index, const krCamera& camera)
{
    if (index >= 0 && index < kCascades)
        shadowMatrices[index] = FastLightMultiply(kFastLightScaleBias, camera.projection * camera.view);
    // zScale and zBias are reset even when index is out of range and no matrix is written.
    zScale = 1.0f;
    zBias = 0.0f;
}

void krFastLight::CopyFrom(const krFastLight& other)
{
    lightClass = other.lightClass;
    shaderName = other.shaderName;
    position = other.position;
    rotation = other.rotation;
    diffuse = other.diffuse;
    specular = other.specular;
    shadowMode = other.shadowMode;
    shadowWidth = other.shadowWidth;
    shadowHeight = other.shadowHeight;
    dynamicShadow = other.dynamicShadow;
    positional = other.positional;
    innerAngle = other.innerAngle;
    outerAngle = other.outerAngle;
    zNear = other.zNear;
    zFar = other.zFar;
    fogIntensity = other.fogIntensity;
    fogFalloff = other.fogFalloff;
    orthoWidth = other.orthoWidth;
    orthoHeight = other.orthoHeight;
    zScale = other.zScale;
    zBias = other.zBias;
    enabled = true;
    // The shadow camera is not copied, so it is rebuilt here from the copied settings.
    ApplySettings();
}

void krFastLight::PrepareShadowMap(const krGameServices& services, krWorldScene* world, krShaderParams*)
{
    this->world = world;
    // Mode 1 settles only once: after this it is 2 or 3, and later calls skip the setting.
    if (shadowMode == ShadowWanted)
    {
        if (services.GetSettings().Get(u"DynamicShadows").GetInt(0) != 0)
        {
            shadowMode = ShadowCascades;
            orthoWidth = orthoHeight = 1000.0f;
        }
        else
            shadowMode = ShadowOff;
    }
    ApplySettings();
    // Mode 3 also fills the render list; only mode 0 or a null world skips it.
    if (shadowMode != ShadowNone && world) world->PrepareLightList(renderList);
}

void krFastLight::OnGameReset()
{
    if (!keepOnReset) Release(true);
}

krVertex krFastLight::GetBeamDirection() const
{
    return CameraForward(rotation);
}
