#pragma once
// The HUD: a stack of menus drawn over the game. Scripts add menus to their
// game's current HUD, which then owns them; a mission node shows a menu it
// keeps on its game's current HUD. Script values that may outlive the HUD keep
// its weak handle.
#include "engine/core/base/krWeakHandle.h"

#include <memory>

class krMenu;
class krRunningGame;
struct krGameLookups;

class krHUD : public krWeakTarget<krHUD>
{
public:
    krHUD() = default;
    krHUD(const krHUD&) = delete;
    krHUD& operator=(const krHUD&) = delete;
    // Its menus end with it; its game no longer has a current HUD when it was this one.
    virtual ~krHUD();

    // The HUD owns the element from then on.
    virtual void PushElement(std::unique_ptr<krMenu> element) = 0;
    // The owner keeps the element; nothing when it is on the stack already,
    // otherwise it is shown and opened.
    virtual void PushElement(krMenu* element) = 0;
    // Takes the first occurrence off the stack, destroying it when the HUD owns
    // it; nothing when absent.
    virtual void RemoveElement(krMenu* element) = 0;

    // The current HUD of the game with these lookups from now on; the lookups
    // outlive the HUD.
    void MakeCurrent(krGameLookups& lookups);

private:
    krGameLookups* lookups_ = nullptr;
};

// The HUD that the game's scripts and mission nodes add to; null when there is none.
krHUD* CurrentHUD(const krRunningGame& game);
