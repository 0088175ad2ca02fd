/*
 * Overwrites the handle's detached text with True or False, going by the low byte.
 */
#include "editor/krFormatBool.h"

#include "engine/core/base/krString.h"

krString& FormatBool(krString& out, uint32_t value)
{
    out.Detach() = (value & 0xFFu) != 0 ? u"True" : u"False";
    return out;
}
