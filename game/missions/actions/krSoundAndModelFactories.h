#pragma once
// The registry rows of the sound, music and model nodes.
#include "game/missions/krSerializeFactory.h"

#include <vector>

void AppendSoundAndModelFactories(std::vector<const krSerializeFactory*>& factories);
