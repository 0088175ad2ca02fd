#pragma once
// The level's fixed lighting set-up for machines without per-pixel lights: an
// ambient colour, fog, bloom and water settings that the lighting settings
// trigger writes, a list of lights the lighting printout reads, and the
// shaders of its post effects. Nothing creates or draws one but a mission or
// a test; a scene holds it so that it can be found by its class.
#include "engine/core/base/krClass.h"
#include "engine/core/math/krColor.h"
#include "game/fx/lighting/krBloomShaders.h"
#include "game/fx/lighting/krFastLight.h"

#include <cstdint>
#include <memory>
#include <vector>

class krShaderParamEntry;
class krTexture;

class krFastLighting : public krMessageReceiver
{
    KR_CLASS(krFastLighting, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<krFastLighting>&) {}

    // Defined where the shader type is complete.
    krFastLighting();
    ~krFastLighting() override;
    krFastLighting(const krFastLighting&) = delete;
    krFastLighting& operator=(const krFastLighting&) = delete;

    // The bloom's shaders, and the motion-blur, radial-blur and depth-of-field
    // shaders loaded again with them; a second call leaves one set.
    void SetBloomShaders(const krGameServices& services, const krString& blurX, const krString& blurY,
                         const krString& finalName);

    std::unique_ptr<krShader> motionBlurShader;
    std::unique_ptr<krShader> radialBlurShader;
    // The radial blur's "ZoomFactor" and "BlurAlpha", 0 when loaded.
    krShaderParamEntry* zoomFactor = nullptr;
    krShaderParamEntry* blurAlpha = nullptr;
    krBloomShaders bloom;
    std::unique_ptr<krShader> dofShader;
    // Bound to "BlurMask" of both blur shaders; not owned.
    krTexture* blurMaskTexture = nullptr;
    std::vector<std::unique_ptr<krFastLight>> lights;

    // Colours arrive premultiplied by their intensity; the fog's fourth
    // component is the intensity squared.
    krColor ambientColor;
    float bloomStart = 0.1f;
    float bloomEnd = 1.5f;
    int32_t bloomRepeatX = 1;
    int32_t bloomRepeatY = 1;
    krColor bloomColor = krColor::White;
    float fogNear = 1000.0f;
    float fogFar = 10000.0f;
    krColor fogColor = krColor::White;
    krColor lerpFogColor;
    float lightIntensity = 1.0f;
    krColor waterColor = krColor::White;

private:
    void DeletePostShaders();
};
