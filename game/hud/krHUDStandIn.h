#pragma once
// Stand-in for the HUD until its subsystem is built: an entity with a plain
// stack of menus, nothing drawn. Delete with krHUDStandIn.cpp when the HUD lands.
#include "engine/core/base/krClass.h"
#include "engine/menu/krMenu.h"
#include "game/base/hud/krHUD.h"

#include <memory>
#include <vector>

class krHUDStandIn : public krHUD, public krMessageReceiver
{
    KR_CLASS(krHUDStandIn, krMessageReceiver)
public:
    void PushElement(std::unique_ptr<krMenu> element) override;
    void PushElement(krMenu* element) override;
    void RemoveElement(krMenu* element) override;

    // Bottom first.
    std::vector<krMenu*> elements;

private:
    std::vector<std::unique_ptr<krMenu>> owned_;
};
