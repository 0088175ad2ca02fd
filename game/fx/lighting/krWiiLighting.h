#pragma once
// The lighting models of the fixed-function machines: settings only, written
// by the lighting settings trigger; neither draws and nothing creates one but
// a mission or a test.
#include "engine/core/base/krClass.h"
#include "engine/core/math/krColor.h"

class krWiiLighting : public krMessageReceiver
{
    KR_CLASS(krWiiLighting, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<krWiiLighting>&) {}

    // Colours arrive premultiplied by their intensity; the fog's fourth
    // component is the intensity squared.
    krColor ambientColor;
    float bloomStart = 0.1f;
    float bloomEnd = 1.5f;
    krColor bloomColor = krColor::White;
    float fogNear = 1000.0f;
    float fogFar = 10000.0f;
    krColor fogColor = krColor::White;
    krColor lerpFogColor;
    krColor waterColor = krColor::White;
};

class krFastWiiLighting : public krMessageReceiver
{
    KR_CLASS(krFastWiiLighting, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<krFastWiiLighting>&) {}

    krColor ambientColor;
};
