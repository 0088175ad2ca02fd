#pragma once
// The group through which the game's sound effects play: cars, effects and
// world objects put their sounds, or groups of their own, into it. It is the
// engine's sound group, which the game-start registration hangs below the FX
// group that the effects volume option sets.
#include "engine/devices/audio/krVolumeGroup.h"

inline krVolumeGroup& EffectsVolumeGroup()
{
    return SoundVolumeGroup();
}
