#pragma once
// Stand-in for the HUD map a level makes when "HUDMapEnabled" is set, until
// the HUD map is built: an entity holding its layer, the list of Map links
// that have fired and the list of entities it shows, drawing nothing. Delete
// when krHUDMap lands.
#include "engine/core/base/krClass.h"
#include "game/missions/actions/krHUDMapLinks.h"
#include "game/modes/krHUDMapEntities.h"

class krGameLayer;

class krHUDMap : public krMessageReceiver, public krHUDMapLinks, public krHUDMapEntities
{
    KR_CLASS(krHUDMap, krMessageReceiver)
public:
    explicit krHUDMap(krGameLayer* layer) : layer(layer) {}

    krGameLayer* layer;
};
