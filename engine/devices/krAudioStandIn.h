#pragma once
// Stand-in for the audio output device until the devices subsystem is built: as
// silent as the base device. Delete with the other stand-ins of this folder.
#include "engine/devices/XboxAudio.h"

class krAudioStandIn : public XboxAudio
{
};
