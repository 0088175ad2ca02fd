#pragma once
// The sound and music node tests hear the audio device through the shared
// recording device.
#include "tests/support/krHeardAudio.h"

using MissionTestAudio = HeardAudio;
using MissionAudioScope = HeardAudioScope;
