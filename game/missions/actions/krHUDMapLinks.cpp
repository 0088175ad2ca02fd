#include "game/missions/actions/krHUDMapLinks.h"

#include "engine/core/base/krClassId.h"
#include "engine/core/scene/krScene.h"
#include "game/missions/actions/krHUDLink.h"

#include <algorithm>

krHUDMapLinks::~krHUDMapLinks()
{
    for (krHUDLink* link : links_)
        link->onMap = nullptr;
}

void krHUDMapLinks::AddLink(krHUDLink* link)
{
    if (std::find(links_.begin(), links_.end(), link) != links_.end()) return;
    links_.push_back(link);
    link->onMap = this;
}

void krHUDMapLinks::RemoveLink(krHUDLink* link)
{
    const auto found = std::find(links_.begin(), links_.end(), link);
    if (found == links_.end()) return;
    links_.erase(found);
    link->onMap = nullptr;
}

krHUDMapLinks* krHUDMapLinks::Find(krScene* scene)
{
    static constexpr int32_t kMapClassId = ComputeClassId("krHUDMap");
    krMessageReceiver* map = scene ? scene->FindEntityOfClass(kMapClassId) : nullptr;
    return dynamic_cast<krHUDMapLinks*>(map);
}
