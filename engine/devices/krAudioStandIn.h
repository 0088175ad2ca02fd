#pragma once
// Stand-in for the audio device until the devices subsystem is built: records the
// calls the engine makes. Delete with the other stand-ins of this folder.
#include "engine/core/base/krRecentLog.h"
#include "engine/devices/XboxAudio.h"

#include <vector>

class krAudioStandIn : public XboxAudio
{
public:
    void Init() override { ++inits; }
    void Update(float dt) override { AppendRecent(updates, dt); }
    void SetMasterVolume(float volume) override { AppendRecent(masterVolumes, volume); }

    int inits = 0;
    std::vector<float> updates;
    std::vector<float> masterVolumes;
};
