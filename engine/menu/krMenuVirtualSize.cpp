/*
 * Reads both variables on each call, so a change applies at once.
 */
#include "engine/menu/krMenuVirtualSize.h"

#include "engine/core/config/krVariables.h"

krMenuVirtualSize GetMenuVirtualSize()
{
    return {krVariables.Get(u"VirtualRTx").GetInt(800), krVariables.Get(u"VirtualRTy").GetInt(600)};
}
