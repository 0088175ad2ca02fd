#pragma once
// Stand-in for the lens flare until it is built: an entity that draws
// nothing, made for a game layer when a sky has a flare. Delete when
// krLensFlare lands.
#include "engine/core/base/krClass.h"

class krGameLayer;

class krLensFlare : public krMessageReceiver
{
    KR_CLASS(krLensFlare, krMessageReceiver)
public:
    explicit krLensFlare(krGameLayer* layer) : layer(layer) {}

    krGameLayer* layer;
};
