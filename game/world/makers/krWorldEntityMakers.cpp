/*
 * Hands out a single shared maker table, a function-local static built on the first call.
 */
#include "game/world/makers/krWorldEntityMakers.h"

krWorldEntityMakers& WorldEntityMakers()
{
    static krWorldEntityMakers makers;
    return makers;
}
