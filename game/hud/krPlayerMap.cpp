/*
 * Drives a heading-up player map through menu messages. OnBeginRender on the map item gets the map
 * image through OnImage, the player's camera and the level box. It stores the frame in MapPosX to
 * MapHeight and sets a sprite transform that turns the image by the camera heading; OnEndRender
 * resets it. OnPos on marker items reuses that stored frame to place each marker through
 * MapOffset, so markers placed before any map drawing see a zero frame. OnColor hides the player's
 * own car.
 */
#include "game/hud/krPlayerMap.h"

#include "engine/menu/krMenuFunc.h"
#include "engine/video/krTexture.h"
#include "game/base/krRunningGame.h"
#include "game/base/messages/krPlayMessages.h"
#include "game/camera/krEntityCamera.h"
#include "game/hud/krHUDMap.h"
#include "game/hud/krHudFunctionSupport.h"
#include "game/hud/krHudMapBox.h"

void krPlayerMap::OnImage(krMenuImageData& record)
{
    if (krMessageReceiver* entity = MarkerEntity(record.properties))
    {
        krHUDMarkerData marker;
        // The request carries the HUD's own player index, not the marker's slot.
        marker.playerIndex = HudPlayerIndex(record.properties);
        krSendMessage<krGetHUDData>(*entity, marker);
        record.texture = marker.texture;
    }
    else if (krMessageReceiver* map = FindMenuFunc(krHUDMap::ClassId))
        krSendMessage<krMenuImage>(*map, record);
}

krMessageReceiver* krPlayerMap::MarkerEntity(const krPropertyTable& properties)
{
    const krProperty& slot = properties.Get(u"MarkerPlayerIndex");
    return slot.IsPresent() ? HudPlayerCar(slot.GetInt(-1)) : nullptr;
}

void krPlayerMap::OnBeginRender(krMenuRenderBracketData& record)
{
    const int32_t player = HudPlayerIndex(record.properties);
    krMenuImageData image;
    // A fresh record is passed so that OnImage takes the map branch rather than the marker branch.
    OnImage(image);
    const krEntityCamera* camera = HudPlayerCamera(player);
    krHudMapBox box;
    // Without an image or a camera there is nothing to place the map by.
    if (!image.texture || !camera ||
        !LevelMapBox(HudGame(), record.properties.Get(u"BoundingBox").GetInt(0) != 0, box))
        return;
    const float w = image.texture->GetImageWidth();
    const float h = image.texture->GetImageHeight();
    MapPosX = record.properties.Get(u"PosX").GetFloat(0.0f);
    MapPosY = record.properties.Get(u"PosY").GetFloat(0.0f);
    // A 16-pixel margin on each side: a 288-pixel image gives a 256-pixel frame.
    MapWidth = w - 32.0f;
    MapHeight = h - 32.0f;
    // false: this map always turns with the camera.
    const krHudMapTurn turn = MapTurn(HeadingOf(camera->orientation), false);
    const auto pivot = MapPivot(box, camera->position.x, camera->position.z, w, h);
    SetHudSpriteTransform(MapImageRows(turn, pivot, MapPosX, MapPosY).data());
}

void krPlayerMap::OnEndRender(krMenuRenderBracketData&)
{
    SetIdentitySpriteTransform();
}

void krPlayerMap::OnPos(krMenuPosData& record)
{
    krMessageReceiver* entity = MarkerEntity(record.properties);
    const krEntityCamera* camera = HudPlayerCamera(HudPlayerIndex(record.properties));
    krHudMapBox box;
    // A car reports its chassis body's place with its marker.
    krHUDMarkerData marker;
    // Markers always read the box with BoundingBox off, whatever the map item used.
    if (!entity || !camera || !LevelMapBox(HudGame(), false, box) ||
        !krSendMessage<krGetHUDData>(*entity, marker))
        return;
    const krHudMapFrame frame{MapPosX, MapPosY, MapWidth, MapHeight};
    const krHudMapTurn turn = MapTurn(HeadingOf(camera->orientation), false);
    const auto offset = MapOffset(box, frame, turn, camera->position.x, camera->position.z, marker.position.x,
                                  marker.position.z);
    // With no offset (a flat box or a NaN result), the record keeps its place.
    if (!offset) return;
    record.x = MapPosX + (*offset)[0];
    record.y = MapPosY + (*offset)[1];
}

void krPlayerMap::OnColor(krMenuColorData& record)
{
    const krMessageReceiver* entity = MarkerEntity(record.properties);
    const krMessageReceiver* playerCar = HudPlayerCar(HudPlayerIndex(record.properties));
    // The own car is drawn with alpha 0. This also happens when both pointers are null, as with no
    // marker slot and no player car; every other marker is red.
    if (entity == playerCar)
        SetMenuColour(record, 0.0f, 0.0f, 0.0f, 0.0f);
    else
        SetMenuColour(record, 1.0f, 0.0f, 0.0f, 1.0f);
}
