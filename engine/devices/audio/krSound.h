#pragma once
// A sound the audio device hands out. Its audible volume is its own volume
// (GetVolume) times its group's. The owner gives it back with ReleaseSound.
#include "engine/core/math/krVertex.h"
#include "engine/devices/audio/krSoundDecoder.h"
#include "engine/devices/audio/krVolumeGroup.h"

#include <cstdint>

class krSound : public krVolumeNode
{
public:
    // A new sound of the same data, handed out by the same device.
    virtual krSound* Clone() = 0;
    // The decoder of a streamed sound, else null.
    virtual krSoundDecoder* GetStream() const = 0;

    // loopCount: 0 plays once, n plays n further passes, -1 loops for ever.
    virtual void Play(int32_t loopCount) = 0;
    // Stops (fading out when a fade-out time is set) and keeps the place.
    virtual void Pause() = 0;
    // Stops at once and gives the voice back.
    virtual void Stop() = 0;
    // Frequency ratio.
    virtual void SetPitch(float ratio) = 0;
    // Restarts at a time in seconds.
    virtual void PlayFrom(float seconds) = 0;
    virtual float GetPlayTime() const = 0;
    // Seconds.
    virtual float GetLength() const = 0;
    virtual bool IsPlaying() const = 0;

    virtual void Disable3D() = 0;
    virtual void Enable3D(int32_t curveMode) = 0;
    virtual void SetFadeIn(float seconds) = 0;
    virtual void SetFadeOut(float seconds) = 0;
    // Distances of the 3D curve.
    virtual void SetMinMax(float min, float max) = 0;
    virtual void GetMinMax(float& min, float& max) const = 0;
    virtual void SetRolloffScale(float scale) = 0;
    virtual float GetRolloffScale() const = 0;
    // A sound that does not move passes krVertex::Zero as its velocity.
    virtual void SetPosition(const krVertex& position, const krVertex& velocity) = 0;
    virtual const krVertex& GetPosition() const = 0;
    // Callers that rank their voices pass it; the mixer plays every voice alike.
    virtual void SetPriority(float /*priority*/) {}
};
