#pragma once
// The level's fixed lighting set-up for machines without per-pixel lights: an
// ambient colour and a list of lights. Until the effects are built, only the
// record that the lighting printout reads.
#include "engine/core/base/krClass.h"
#include "engine/core/math/krColor.h"
#include "engine/core/math/krQuaternion.h"

#include <cstdint>
#include <vector>

struct krFastLight
{
    // 0: a directional light along the orientation's forward axis.
    int32_t type = 0;
    krQuaternion orientation;
    krColor color;
};

class krFastLighting : public krMessageReceiver
{
    KR_CLASS(krFastLighting, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<krFastLighting>&) {}

    krColor ambient;
    std::vector<krFastLight> lights;
};
