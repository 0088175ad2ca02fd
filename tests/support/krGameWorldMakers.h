#pragma once
// The world makes the HUD, the renderers, foliage, effects and explosions through makers
// that the program registers at start-up; a test program that builds worlds
// registers them the same way by including this.
#include "game/fx/environment/krEnvironmentRendererMakers.h"
#include "game/fx/krFxWorldMakers.h"
#include "game/hud/krHudWorldMakers.h"

inline const bool kGameWorldMakersRegistered =
    (RegisterHudWorldMakers(), RegisterFxWorldMakers(), RegisterEnvironmentRendererMakers(), true);
