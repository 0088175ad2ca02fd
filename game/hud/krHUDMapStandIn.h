#pragma once
// Stand-in for the HUD map a level makes when "HUDMapEnabled" is set, until
// the HUD map is built: an entity holding its layer. Delete when krHUDMap
// lands.
#include "engine/core/base/krClass.h"

class krGameLayer;

class krHUDMap : public krMessageReceiver
{
    KR_CLASS(krHUDMap, krMessageReceiver)
public:
    explicit krHUDMap(krGameLayer* layer) : layer(layer) {}

    krGameLayer* layer;
};
