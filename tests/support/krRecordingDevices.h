/*
 * Both classes override a few device calls to append to public vectors a test reads afterwards.
 * RecordingAudio derives from XboxAudio, so any call it does not override keeps that class's
 * behaviour.
 */
#pragma once
// Devices that record what the engine asks of them, for tests that check it:
// video and audio that keep their calls.
#include "engine/devices/audio/XboxAudio.h"
#include "engine/video/krVideo.h"

#include <string>
#include <utility>
#include <vector>

class RecordingVideo : public krVideo
{
public:
    struct ClearCall
    {
        int32_t flags;
        krColor color;
        float depth;
        int32_t stencil;
    };

    void Present() override { calls.emplace_back("Present"); }
    void BeginScene() override { calls.emplace_back("BeginScene"); }
    void EndScene() override { calls.emplace_back("EndScene"); }
    void Clear(int32_t flags, const krColor* color, float depth, int32_t stencil) override;
    // Hands out frontBuffer unless captureFails is set.
    bool CaptureFrontBuffer(std::vector<uint32_t>& pixels, int32_t* width, int32_t* height) override;
    void PrintResourceStats(int32_t dumpTextures) override { resourceStats.push_back(dumpTextures); }

    // Gives the test write access to the inherited counters_.
    krVideoCounters& Counters() { return counters_; }
    void SetDisplayHeight(int32_t height) { displayHeight_ = height; }

    // Names of the recorded video calls in call order. Present, BeginScene, EndScene, Clear and
    // CaptureFrontBuffer each add one.
    std::vector<std::string> calls;
    std::vector<ClearCall> clears;
    // Copied whole into the caller's vector on each successful capture, with frontWidth and
    // frontHeight reported as its size.
    std::vector<uint32_t> frontBuffer;
    int32_t frontWidth = 0;
    int32_t frontHeight = 0;
    // When set, capture still records its call but then returns false and leaves the outputs
    // untouched.
    bool captureFails = false;
    std::vector<int32_t> resourceStats;
};

class RecordingAudio : public XboxAudio
{
public:
    void Init() override { ++inits; }
    void Update(float dt) override { updates.push_back(dt); }
    void SetMasterVolume(float volume) override { masterVolumes.push_back(volume); }

    int inits = 0;
    std::vector<float> updates;
    std::vector<float> masterVolumes;
};
