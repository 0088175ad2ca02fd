/*
 * Returns one shared maker set, built on the first call and returned to every caller after that.
 */
#include "game/world/krWorldEntityMakers.h"

krWorldEntityMakers& WorldEntityMakers()
{
    static krWorldEntityMakers makers;
    return makers;
}
