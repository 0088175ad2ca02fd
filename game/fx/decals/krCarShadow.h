#pragma once
// Two car-shadow classes that exist as class names only, which the world scene
// indexes beside the decal shadow: nothing makes one.
#include "engine/core/base/krClass.h"

class krCarShadow : public krMessageReceiver
{
    KR_CLASS(krCarShadow, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<krCarShadow>&) {}
};

class krProjectedCarShadow : public krMessageReceiver
{
    KR_CLASS(krProjectedCarShadow, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<krProjectedCarShadow>&) {}
};
