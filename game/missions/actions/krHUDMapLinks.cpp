/*
 * Keeps each link's onMap back pointer in step with this list: adding sets it to this list, and
 * removing or destruction clears it.
 */
#include "game/missions/actions/krHUDMapLinks.h"

#include "engine/core/scene/krScene.h"
#include "game/missions/actions/krHUDLink.h"

#include <algorithm>

krHUDMapLinks::~krHUDMapLinks()
{
    // The vector goes with this object, so only the back pointers are cleared here.
    for (krHUDLink* link : links_)
        link->onMap = nullptr;
}

void krHUDMapLinks::AddLink(krHUDLink* link)
{
    // A duplicate add returns early, which keeps each link on the list once.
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
    // A null scene gives null without a search.
    return scene ? scene->FindEntityWith<krHUDMapLinks>() : nullptr;
}
