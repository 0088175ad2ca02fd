#pragma once
// The racing HUD function behind a heading-up map around one local player:
// on the map item it turns the drawing so that the player's place on the map
// lies at ("PosX", "PosY"); on marker items it places the marker where the
// item's entity lies relative to the player and hides the player's own car.
// The map item's drawing stores the map's frame in the prototype; the markers
// use the frame stored last.
//
// The map's image is the one the level's HUD map answers. A marker stands for
// the car of the local player slot its "MarkerPlayerIndex" names, and its
// image is the marker that car shows on the HUD map.
#include "engine/menu/krMenuFuncMessages.h"
#include "engine/menu/krMenuFunction.h"
#include "game/hud/krHudMapMath.h"

class krPlayerMap : public krMenuFunction
{
    KR_CLASS(krPlayerMap, krMenuFunction)
public:
    static void DeclareMessages(krMessageDeclarer<krPlayerMap>& messages)
    {
        messages.Handle<krMenuPos, &krPlayerMap::OnPos>();
        messages.Handle<krMenuColor, &krPlayerMap::OnColor>();
        messages.Handle<krMenuImage, &krPlayerMap::OnImage>();
        messages.Handle<krMenuBeginRender, &krPlayerMap::OnBeginRender>();
        messages.Handle<krMenuEndRender, &krPlayerMap::OnEndRender>();
    }

    virtual void OnPos(krMenuPosData& record);
    virtual void OnColor(krMenuColorData& record);
    // With a marker's entity, that entity's HUD map marker; otherwise the
    // HUD map's image; none while no level has a HUD map.
    virtual void OnImage(krMenuImageData& record);
    virtual void OnBeginRender(krMenuRenderBracketData& record);
    virtual void OnEndRender(krMenuRenderBracketData& record);

    // The car of the local player slot "MarkerPlayerIndex" names; none
    // without the attribute, for a slot out of range or one without a car.
    static krMessageReceiver* MarkerEntity(const krPropertyTable& properties);

    // Pixels; 0 until a map item is drawn.
    float MapPosX = 0.0f;
    float MapPosY = 0.0f;
    float MapWidth = 0.0f;
    float MapHeight = 0.0f;
};
