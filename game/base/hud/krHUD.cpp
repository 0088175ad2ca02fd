/*
 * Makes a HUD its game's current one, clears that slot on destruction, and reads it back.
 */
#include "game/base/hud/krHUD.h"

#include "game/base/krGameLookups.h"
#include "game/base/krRunningGame.h"

krHUD::~krHUD()
{
    // The slot is cleared only while it still points here, so a newer current HUD is left in
    // place.
    if (lookups_ && lookups_->hud == this) lookups_->hud = nullptr;
}

void krHUD::MakeCurrent(krGameLookups& lookups)
{
    lookups_ = &lookups;
    lookups.hud = this;
}

krHUD* CurrentHUD(const krRunningGame& game)
{
    const krGameLookups* lookups = game.GetLookups();
    return lookups ? lookups->hud : nullptr;
}
