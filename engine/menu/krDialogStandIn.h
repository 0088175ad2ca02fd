#pragma once
// Stand-in for the dialog until the menu items are built: the two attributes
// that decide whether a dialog hides the game. Delete when krDialog lands.
#include "engine/menu/krGameMenuItem.h"

class krDialog : public krGameMenuItem
{
    KR_CLASS(krDialog, krGameMenuItem)
public:
    // "Fullscreen": nothing below the dialog shows.
    bool fullscreen = false;
    // "Overlapping": what is below the dialog shows around it.
    bool overlapping = false;
};
