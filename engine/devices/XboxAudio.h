#pragma once
// The audio device interface. This base device is also the silent device used
// when no audio driver is wanted: every operation does nothing.
class XboxAudio
{
public:
    virtual ~XboxAudio() = default;

    // Once at start-up, after the engine has its devices.
    virtual void Init() {}
    // The device's per-frame work, at the end of every engine input pass.
    virtual void Update(float) {}
    // 1.0 while the engine window is in front, 0.0 otherwise.
    virtual void SetMasterVolume(float) {}
};
