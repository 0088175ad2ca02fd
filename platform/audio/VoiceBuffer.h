#pragma once
// A block of PCM data handed to a source voice, and the limits on it.
#include <cstdint>

namespace audio
{

constexpr uint32_t kMaxQueuedBuffers = 64;
// A loop count that never runs out; finite counts go up to kMaxLoopCount.
constexpr uint32_t kLoopInfinite = 255;
constexpr uint32_t kMaxLoopCount = 254;
// Marks the last buffer of a sound; the mixer accepts it and needs nothing from it.
constexpr uint32_t kBufferEndOfStream = 0x40;

// Positions and lengths count frames (one sample of every channel). The data is
// the caller's and must stay valid until the buffer's end is reported.
struct VoiceBuffer
{
    uint32_t flags = 0;
    uint32_t bytes = 0; // a partial frame at the end is ignored
    const uint8_t* data = nullptr;
    uint32_t playBegin = 0;
    uint32_t playLength = 0; // 0: to the end of the data
    // With a loop count, the region [loopBegin, loopBegin + loopLength) is played
    // again that many times once play reaches its end; a loop length of 0 means
    // up to the end of the play region.
    uint32_t loopBegin = 0;
    uint32_t loopLength = 0;
    uint32_t loopCount = 0;
    void* context = nullptr; // handed back when the buffer ends
};

} // namespace audio
