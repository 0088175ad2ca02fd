#pragma once
// The racing HUD function behind a heading-up map around one local player:
// on the map item it turns the drawing so that the player's place on the map
// lies at ("PosX", "PosY"); on marker items it places the marker where the
// item's entity lies relative to the player and hides the player's own car.
// The map item's drawing stores the map's frame in the prototype; the markers
// use the frame stored last.
//
// Its own image answer is none and no item carries an entity, so as
// registered it sets no transform and leaves markers as they came; a class
// that answers the image or names the entities gets the whole behaviour.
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
    // Gives no image.
    virtual void OnImage(krMenuImageData& record);
    virtual void OnBeginRender(krMenuRenderBracketData& record);
    virtual void OnEndRender(krMenuRenderBracketData& record);

    // The entity a marker item stands for; none.
    virtual krMessageReceiver* MarkerEntity(const krGameMenuItem* item);

    // Pixels; 0 until a map item is drawn.
    float MapPosX = 0.0f;
    float MapPosY = 0.0f;
    float MapWidth = 0.0f;
    float MapHeight = 0.0f;
};
