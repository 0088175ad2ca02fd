#pragma once
// The trigger targets as the presentation objects below the missions reach
// them (game/base/krTargetDirectory.h), over the program-wide list of targets.
#include "game/base/krTargetDirectory.h"

// The one directory; RegisterGameModules sets it.
krTargetDirectory& TriggerTargetDirectory();
