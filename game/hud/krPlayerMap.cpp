#include "game/hud/krPlayerMap.h"

#include "engine/physics/world/krBody.h"
#include "engine/video/krTexture.h"
#include "game/base/krRunningGame.h"
#include "game/camera/krEntityCamera.h"
#include "game/car/krNewCar.h"
#include "game/hud/krHudFunctionSupport.h"
#include "game/hud/krHudMapBox.h"

void krPlayerMap::OnImage(krMenuImageData&) {}

krMessageReceiver* krPlayerMap::MarkerEntity(const krGameMenuItem*)
{
    return nullptr;
}

void krPlayerMap::OnBeginRender(krMenuRenderBracketData& record)
{
    const int32_t player = HudPlayerIndex(record.properties);
    krMenuImageData image;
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
    MapWidth = w - 32.0f;
    MapHeight = h - 32.0f;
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
    krMessageReceiver* entity = MarkerEntity(record.item);
    const krNewCar* car =
        entity && entity->IsKindOf(krNewCar::ClassId) ? static_cast<const krNewCar*>(entity) : nullptr;
    const krEntityCamera* camera = HudPlayerCamera(HudPlayerIndex(record.properties));
    krHudMapBox box;
    if (!car || !camera || !LevelMapBox(HudGame(), false, box)) return;
    const krVertex p = car->Body().GetPosition();
    const krHudMapFrame frame{MapPosX, MapPosY, MapWidth, MapHeight};
    const krHudMapTurn turn = MapTurn(HeadingOf(camera->orientation), false);
    const auto offset = MapOffset(box, frame, turn, camera->position.x, camera->position.z, p.x, p.z);
    if (!offset) return;
    record.x = MapPosX + (*offset)[0];
    record.y = MapPosY + (*offset)[1];
}

void krPlayerMap::OnColor(krMenuColorData& record)
{
    const krMessageReceiver* entity = MarkerEntity(record.item);
    const krMessageReceiver* playerCar = HudPlayerCar(HudPlayerIndex(record.properties));
    if (!entity) return;
    if (entity == playerCar)
        SetMenuColour(record, 0.0f, 0.0f, 0.0f, 0.0f);
    else
        SetMenuColour(record, 1.0f, 0.0f, 0.0f, 1.0f);
}
