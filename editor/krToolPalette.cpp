/*
 * Holds the one palette pointer the buttons reach; it owns nothing.
 */
#include "editor/krToolPalette.h"

namespace
{
krToolPalette* thePalette = nullptr;
}

krToolPalette* TheToolPalette()
{
    return thePalette;
}

void SetToolPalette(krToolPalette* palette)
{
    thePalette = palette;
}
