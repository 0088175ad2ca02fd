/*
 * Ties the collision debug view to the level. The view's collector lists one record for each
 * non-null object in the world render. The view is entered in the game's lookups for the script
 * commands. Render messages are passed on to it with the game's switches and settings, and damage
 * messages are accepted and ignored.
 */
#include "game/world/krWorldGeometry.h"

#include "engine/app/lua/krLuaHost.h"
#include "engine/core/scene/krPhaseMessages.h"
#include "game/base/krGameLookups.h"
#include "game/base/krRunningGame.h"
#include "game/base/messages/krDamageMessages.h"
#include "game/world/objects/krWorldObjectBase.h"
#include "game/world/objects/krWorldRender.h"

krWorldGeometry::krWorldGeometry(krRunningGame& game, krGameLayer* layer, krWorldRender& render,
                                 krVideo* video, krPlayerCameraTest isPlayerCamera)
    : layer(layer), game_(game), lookups_(game.GetLookups()),
      view_(
          [&render](std::vector<krWorldGeometryObject>& objects)
          {
              // The lambda captures render by reference, so the world render must outlive this
              // object.
              for (const krWorldObjectBase* object : render.objects)
                  if (object) objects.push_back(krCollisionRecordOf(*object));
          }),
      video_(video), isPlayerCamera_(std::move(isPlayerCamera))
{
    if (krLuaHost* host = game.GetScriptHost()) krWorldGeometryView::RegisterCommands(*host);
    if (lookups_) lookups_->collisionView = &view_;
}

krWorldGeometry::~krWorldGeometry()
{
    // The entry is cleared only while it still names this view, so an entry that another world
    // geometry has set since then stays.
    if (lookups_ && lookups_->collisionView == &view_) lookups_->collisionView = nullptr;
}

void krWorldGeometry::DeclareMessages(krMessageDeclarer<krWorldGeometry>& messages)
{
    messages.Handle<krExtDamageMessage, &krWorldGeometry::OnExtDamage>();
    messages.Handle<krRender, &krWorldGeometry::OnRender>();
}

void krWorldGeometry::OnRender(const krRenderContext& render)
{
    if (!lookups_) return;
    // An empty camera test counts as no player camera, so nothing is drawn.
    const bool playerCamera = isPlayerCamera_ && isPlayerCamera_(render.camera);
    view_.Render(render, playerCamera, lookups_->debugViews, game_.GetSettings(), video_);
}
