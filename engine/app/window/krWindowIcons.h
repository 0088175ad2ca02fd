#pragma once
// The icons of the engine's window class, read from the icon file beside the
// program's data folder: a large one of 32 x 32 and a small one of 16 x 16. A
// file that is missing or cannot be read leaves the system's default icons,
// without a console line.
#include "platform/window/Window.h"

constexpr char16_t kWindowIconFile[] = u"..\\Torvik\\TK.ico";

struct krWindowIcons
{
    os::WindowIcon large;
    os::WindowIcon small;
};

// Read from the disk relative to the working folder, as the system's icon
// loader reads it; empty icons for a bad file.
krWindowIcons LoadWindowIcons();
