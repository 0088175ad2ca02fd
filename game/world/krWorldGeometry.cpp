#include "game/world/krWorldGeometry.h"

#include "engine/app/lua/krLuaHost.h"
#include "engine/core/scene/krPhaseMessages.h"
#include "game/base/krDamageMessages.h"
#include "game/world/krWorldGeometryView.h"
#include "game/world/objects/krWorldObjectBase.h"
#include "game/world/objects/krWorldRender.h"

krWorldGeometry::krWorldGeometry(krGameLayer* layer, krWorldRender& render, krVideo* video,
                                 krPlayerCameraTest isPlayerCamera)
    : layer(layer), video_(video), isPlayerCamera_(std::move(isPlayerCamera))
{
    if (scriptHost) krWorldGeometryView::RegisterCommands(*scriptHost);
    krWorldGeometryView::SetCollector(
        [&render](std::vector<krWorldGeometryObject>& objects)
        {
            for (const krWorldObjectBase* object : render.objects)
                if (object) objects.push_back(krCollisionRecordOf(*object));
        });
}

krWorldGeometry::~krWorldGeometry()
{
    krWorldGeometryView::SetCollector(nullptr);
}

void krWorldGeometry::DeclareMessages(krMessageDeclarer<krWorldGeometry>& messages)
{
    messages.Handle<krExtDamageMessage, &krWorldGeometry::OnExtDamage>();
    messages.Handle<krRender, &krWorldGeometry::OnRender>();
}

void krWorldGeometry::OnRender(krRenderContext* render)
{
    if (!render) return;
    const bool playerCamera = isPlayerCamera_ && isPlayerCamera_(render->camera);
    krWorldGeometryView::Render(*render, playerCamera, video_);
}
