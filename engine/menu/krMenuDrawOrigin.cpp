/*
 * Holds the one program-wide draw origin, made on first use.
 */
#include "engine/menu/krMenuDrawOrigin.h"

krMenuDrawOrigin& MenuDrawOrigin()
{
    static krMenuDrawOrigin origin;
    return origin;
}
