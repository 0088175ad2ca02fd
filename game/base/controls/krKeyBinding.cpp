/*
 * Finds a key binding by its menu name, through dynamic_cast.
 */
#include "game/base/controls/krKeyBinding.h"

#include "engine/menu/krMenuFunc.h"

const krKeyBinding* krKeyBinding::Find(const krString& name)
{
    return dynamic_cast<const krKeyBinding*>(FindMenuFuncByName(name));
}
