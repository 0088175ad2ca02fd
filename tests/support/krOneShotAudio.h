#pragma once
// An audio device for tests that keeps the one-shots it is asked to play by
// name and the events it was told to forget.
#include "tests/support/krRecordingAudio.h"

#include <string>
#include <vector>

class krOneShotAudio : public krRecordingAudio
{
public:
    struct OneShot
    {
        std::u16string file;
        krVertex position;
        float min, max, volume;
        krSoundEvent* event;
    };
    using krRecordingAudio::PlayTempSound;
    void PlayTempSound(const krString& file, const krVertex& position, float min, float max, float volume,
                       krSoundEvent* event) override
    {
        oneShots.push_back({std::u16string(file.View()), position, min, max, volume, event});
    }
    void ForgetEvent(krSoundEvent* event) override { forgotten.push_back(event); }

    std::vector<OneShot> oneShots;
    std::vector<krSoundEvent*> forgotten;
};
