#pragma once
// The level map of the HUD: a menu function that lives in the world scene.
// On the map item it answers the level's map texture ("<level>.KRT") and turns
// the item's drawing with the player's camera around the map centre; on the
// marker item it keeps one child per marker, made from the "Template" menu
// file, for the targets of the Map links that fired and for the entities that
// describe their own marker (checkpoints, the race's cars). While in a scene
// it is the menu function "krHUDMap", in place of any earlier map. Main
// thread only.
#include "engine/core/base/krClass.h"
#include "engine/core/math/krColor.h"
#include "engine/core/math/krVertex.h"
#include "engine/core/scene/krScene.h"
#include "engine/menu/krMenuFuncMessages.h"
#include "engine/video/krTexture.h"
#include "game/base/messages/krEntityMessages.h"
#include "game/hud/krHudMapMath.h"
#include "game/missions/actions/krHUDMapLinks.h"
#include "game/modes/krHUDMapEntities.h"

#include <cstdint>
#include <optional>
#include <vector>

class krEntityCamera;
class krRunningGame;
struct krHUDMapView;

struct krHUDMapMarker
{
    krTexture* image = nullptr; // not owned
    krColor colour = krColor::White;
    int32_t x = 0;
    int32_t y = 0;
    float angle = 0.0f; // radians
};

// How a marker is placed: the map's flags and radar radius.
struct krHUDMapPlacing
{
    bool levelBounds = false;
    bool fixed = false;
    float radar = 100000000.0f;
};

class krHUDMap : public krMessageReceiver, public krHUDMapLinks, public krHUDMapEntities
{
    KR_CLASS(krHUDMap, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<krHUDMap>& messages)
    {
        messages.Handle<krGameReset, &krHUDMap::OnGameReset>();
        messages.Handle<krSceneAdd, &krHUDMap::OnSceneAdd>();
        messages.Handle<krSceneDel, &krHUDMap::OnSceneDel>();
        messages.Handle<krMenuImage, &krHUDMap::OnImage>();
        messages.Handle<krMenuBeginRender, &krHUDMap::OnBeginRender>();
        messages.Handle<krMenuEndRender, &krHUDMap::OnEndRender>();
        messages.Handle<krMenuItemUpdateItems, &krHUDMap::OnItems>();
    }

    // Loads the map texture named after the level file.
    krHUDMap(krRunningGame& game, const krString& levelFile);
    ~krHUDMap() override;

    // "<name less its last four characters>.KRT".
    static krString MapTextureName(const krString& levelFile);

    // Takes the Map links off the list.
    virtual void OnGameReset();
    virtual void OnSceneAdd();
    virtual void OnSceneDel();
    // The map texture, which the map keeps owning.
    virtual void OnImage(krMenuImageData& record);
    virtual void OnBeginRender(krMenuRenderBracketData& record);
    virtual void OnEndRender(krMenuRenderBracketData& record);
    virtual void OnItems(const krMenuItemUpdateItemsData& record);

    // Where the world point lands on the map and the marker's angle; none
    // without a map box, or when the place is no number.
    std::optional<krHUDMapMarker> ProjectMarker(const krEntityCamera& camera, const krVertex& position,
                                                const krQuaternion& orientation,
                                                const krHUDMapPlacing& placing) const;

    const std::vector<krHUDMapMarker>& GetMarkers() const { return markers_; }
    krTexture* GetMapTexture() const { return mapTexture_.Get(); }

    float MapWidth = 0.0f;
    float MapHeight = 0.0f;
    float MapPosX = 0.0f;
    float MapPosY = 0.0f;

private:
    // None without a map box.
    std::optional<krHUDMapView> MakeView(const krEntityCamera& camera, const krHUDMapPlacing& placing) const;
    static std::optional<krHUDMapMarker> Project(const krHUDMapView& view, const krVertex& position,
                                                 const krQuaternion& orientation);
    void CollectLinkMarkers(const krHUDMapView& view);
    void CollectEntityMarkers(const krHUDMapView& view, int32_t player);

    krRunningGame& game_;
    krTextureRef mapTexture_;
    std::vector<krHUDMapMarker> markers_;
};

// The marker's angle on a map turned to the heading: the orientation's own
// heading relative to it.
float MarkerAngle(const krHudHeading& heading, const krQuaternion& orientation);
