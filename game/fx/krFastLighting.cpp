#include "game/fx/krFastLighting.h"
