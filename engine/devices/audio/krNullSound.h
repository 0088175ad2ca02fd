/*
 * A krSound that makes no sound: every command is ignored and every query answers zero, null or
 * false. It lets code hold a sound when nothing can play.
 */
#pragma once
// The silent device's sound: nothing plays, every question has a harmless answer.
#include "engine/devices/audio/krSound.h"

class krNullSound : public krSound
{
public:
    // Not even stored: GetVolume stays 1.0.
    void SetVolume(float) override {}

    // A fresh null sound rather than this one, so each holder gives back its own object.
    krSound* Clone() override { return new krNullSound; }
    krSoundDecoder* GetStream() const override { return nullptr; }
    void Play(int32_t) override {}
    void Pause() override {}
    void Stop() override {}
    void SetPitch(float) override {}
    void PlayFrom(float) override {}
    float GetPlayTime() const override { return 0.0f; }
    float GetLength() const override { return 0.0f; }
    bool IsPlaying() const override { return false; }
    void Disable3D() override {}
    void Enable3D(int32_t) override {}
    void SetFadeIn(float) override {}
    void SetFadeOut(float) override {}
    void SetMinMax(float, float) override {}
    // Leaves what the caller passed.
    void GetMinMax(float&, float&) const override {}
    void SetRolloffScale(float) override {}
    float GetRolloffScale() const override { return 0.0f; }
    void SetPosition(const krVertex&, const krVertex&) override {}
    // Returns the shared krVertex::Zero, so the reference never dangles.
    const krVertex& GetPosition() const override { return krVertex::Zero; }
};
