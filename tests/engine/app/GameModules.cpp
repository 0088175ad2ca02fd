// The app tests run script hosts as the program makes them, with the game's
// script types registered.
#include "game/root/krGameModules.h"

namespace
{
const bool s_registered = (RegisterGameModules(), true);
}
