#pragma once
// A lighting model that keeps the lighting settings' ambient, fog and bloom
// values and the bloom's shaders; it draws nothing and nothing creates one but
// a mission or a test.
#include "engine/core/base/krClass.h"
#include "engine/core/math/krColor.h"
#include "game/fx/lighting/krBloomShaders.h"

#include <cstdint>

class krSimpleLighting : public krMessageReceiver
{
    KR_CLASS(krSimpleLighting, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<krSimpleLighting>&) {}

    // A second call leaves one set, the second.
    void SetBloomShaders(const krGameServices& services, const krString& blurX, const krString& blurY,
                         const krString& finalName)
    {
        bloom.Load(services, blurX, blurY, finalName);
    }

    krBloomShaders bloom;
    // Colours arrive premultiplied by their intensity.
    krColor ambientColor;
    float fogNear = 1000.0f;
    float fogFar = 10000.0f;
    krColor fogColor = krColor::White;
    krColor lerpFogColor;
    float bloomStart = 0.1f;
    float bloomEnd = 1.5f;
    int32_t bloomRepeatX = 1;
    int32_t bloomRepeatY = 1;
    krColor bloomColor = krColor::White;
};
