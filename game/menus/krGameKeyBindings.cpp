/*
 * Registers the key bindings, then gives the music nodes callbacks that read player 0's track keys
 * each time they are asked.
 */
#include "game/menus/krGameKeyBindings.h"

#include "game/menus/krKeyBindingTable.h"
#include "game/missions/actions/krPlayMusic.h"

void RegisterGameKeyBindings()
{
    RegisterKeyBindings();
    krPlayMusic::trackKeys.previousPressed = []
    { return ActionKey(krKeyAction::PrevTrackKey, 0).WasPressed(); };
    krPlayMusic::trackKeys.nextPressed = [] { return ActionKey(krKeyAction::NextTrackKey, 0).WasPressed(); };
}
