#include "game/menus/krMenuKeysStandIn.h"

#include "game/missions/actions/krPlayMusic.h"

void RegisterTrackKeys()
{
    krPlayMusic::trackKeys.previousPressed = [] { return TrackKeys().previous.WasPressed(); };
    krPlayMusic::trackKeys.nextPressed = [] { return TrackKeys().next.WasPressed(); };
}
