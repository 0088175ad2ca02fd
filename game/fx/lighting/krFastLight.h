#pragma once
// The engine's light: one directional, omni or spot light that lives in a
// scene and that the deferred renderer draws. It keeps the light's settings,
// a shadow camera placed at the light, the light's three shadow matrices and
// the list of what casts into its shadow; with shadow mode 2 it renders its
// own cascades into a pooled depth texture (krFastLightShadows.cpp). Owners
// set the settings, call SetType when the kind changes, ApplySettings, then
// Enable, and add the light to the world's scene. Main thread only.
#include "engine/core/base/krClass.h"
#include "engine/core/base/krString.h"
#include "engine/core/math/krColor.h"
#include "engine/core/math/krMatrix.h"
#include "engine/core/math/krQuaternion.h"
#include "engine/core/math/krVertex.h"
#include "game/base/messages/krEntityMessages.h"
#include "game/camera/krCamera.h"
#include "game/world/vis/krVisibleSet.h"

#include <cstdint>

class krGameServices;
class krRunningGame;
class krShaderParams;
class krTexture;
class krVideo;
class krWorldScene;

class krFastLight : public krMessageReceiver
{
    KR_CLASS(krFastLight, krMessageReceiver)
public:
    // The kinds SetType takes.
    static constexpr int32_t None = -1;
    static constexpr int32_t Directional = 0;
    static constexpr int32_t Omni = 1;
    static constexpr int32_t Spot = 2;
    // What the renderer draws by (lightClass).
    static constexpr int32_t ClassNone = 0;
    static constexpr int32_t ClassDirectional = 1;
    static constexpr int32_t ClassOmni = 2;
    static constexpr int32_t ClassSpot = 3;
    // Shadow modes: none, wanted, cascades, wanted while dynamic shadows are off.
    static constexpr int32_t ShadowNone = 0;
    static constexpr int32_t ShadowWanted = 1;
    static constexpr int32_t ShadowCascades = 2;
    static constexpr int32_t ShadowOff = 3;
    static constexpr int32_t kCascades = 3;

    static void DeclareMessages(krMessageDeclarer<krFastLight>& messages)
    {
        messages.Handle<krGameReset, &krFastLight::OnGameReset>();
    }

    // An omni light of range 1000 at the origin, white, off, without shadow.
    krFastLight();
    // Equal in every field, the render list's contents included, but holding
    // no shadow texture and in no scene.
    krFastLight(const krFastLight& other) = default;
    krFastLight& operator=(const krFastLight&) = delete;
    // A shadow texture still held goes back to the pool.
    ~krFastLight() override;

    // Stores type; the known kinds also set lightClass, positional and
    // shaderName. Nothing is recomputed.
    void SetType(int32_t kind);
    void Enable() { enabled = true; }
    void Disable() { enabled = false; }
    // On, with a diffuse, specular or fog intensity above 0.001.
    bool IsActive() const;
    // 0 not visible, 1 full screen, 2 omni volume, 3 spot volume.
    int32_t Classify(const krCamera& camera) const;
    // The shadow camera from the settings, then shadow matrix 0.
    void ApplySettings();
    // Shadow matrix index becomes B x P x V of the camera (texture coordinates
    // with the origin at the top left); zScale and zBias go back to 1 and 0.
    void ComputeShadowMatrix(int32_t index, const krCamera& camera);
    // The other light's settings, then on and recomputed; type, world,
    // stamp, keepOnReset, renderList and drawMode stay.
    void CopyFrom(const krFastLight& other);
    // When the light enters the world: mode 1 settles to 2 or 3 by
    // "DynamicShadows", the light is recomputed, and a shadowed light gets its
    // render list's world batches. params is not used.
    void PrepareShadowMap(const krGameServices& services, krWorldScene* world, krShaderParams* params);
    // Mode 2 and a directional light: the cascades rendered now into the
    // depth texture this light holds until ReleaseShadowTexture (or its next
    // call); null otherwise, and when there is no video device, camera of the
    // game's first player or texture.
    krTexture* GetShadowTexture(krRunningGame& game);
    // Gives the held depth texture back to the pool; the renderer calls it once
    // it has drawn its lights.
    void ReleaseShadowTexture();
    krTexture* GetHeldShadowTexture() const { return shadowTexture_.texture; }
    // Clears the current viewport and draws the render list with "GenShadow",
    // groups 0 and 1, shadow tag 0x333 + index.
    void RenderShadowCasters(krVideo& video, krCamera& camera, int32_t index);
    // krGameReset: the light releases itself unless keepOnReset.
    virtual void OnGameReset();

    // The beam of a spot or directional light: the third row of rotation's
    // matrix.
    krVertex GetBeamDirection() const;

    // The world the light was last prepared for; the game layer is the
    // world's.
    krWorldScene* world = nullptr;
    int32_t type = Omni;
    int32_t lightClass = ClassOmni;
    krString shaderName{u"krOmniLight.KRS"};
    krVertex position;
    krQuaternion rotation = krQuaternion::Identity;
    krColor diffuse = krColor::White;
    krColor specular = krColor::White;
    int32_t shadowMode = ShadowNone;
    int32_t dynamicShadow = 0;
    int32_t shadowWidth = 512;
    int32_t shadowHeight = 512;
    int32_t positional = 1;
    float innerAngle = 0.6108652f;
    float outerAngle = 0.7853982f;
    float zNear = 1.0f;
    float zFar = 1000.0f;
    float fogIntensity = 0.0f;
    float fogFalloff = 1.0f;
    float orthoWidth = 10000.0f;
    float orthoHeight = 10000.0f;
    float zScale = 1.0f;
    float zBias = 0.0f;
    krCamera shadowCamera;
    // Row by row, one per cascade.
    krMatrix44 shadowMatrices[kCascades] = {};
    krVisibleSet renderList;
    int32_t drawMode = 0;
    bool enabled = false;
    uint64_t stamp = 0;
    bool keepOnReset = false;

private:
    // A copy of a light holds no texture of its own.
    struct HeldTexture
    {
        HeldTexture() = default;
        HeldTexture(const HeldTexture&) {}
        HeldTexture& operator=(const HeldTexture&) = delete;
        krTexture* texture = nullptr;
        // The device it came from, which takes it back.
        krVideo* video = nullptr;
    };

    HeldTexture shadowTexture_;
};
