#pragma once
// The level's fixed lighting set-up for machines without per-pixel lights: an
// ambient colour and a list of lights. Until the effects are built, only what
// the lighting printout reads.
#include "engine/core/base/krClass.h"
#include "engine/core/math/krColor.h"
#include "game/fx/lighting/krFastLight.h"

#include <memory>
#include <vector>

class krFastLighting : public krMessageReceiver
{
    KR_CLASS(krFastLighting, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<krFastLighting>&) {}

    krColor ambient;
    std::vector<std::unique_ptr<krFastLight>> lights;
};
