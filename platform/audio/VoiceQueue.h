#pragma once
// The buffers of one source voice in play order, with the read position in the
// first one. Not locked: the voice's lock guards it.
#include "platform/audio/AudioFormat.h"
#include "platform/audio/VoiceBuffer.h"

#include <array>
#include <cstdint>

namespace audio
{

// Contexts of the buffers that ended; one mixing pass over a voice ends at most
// every queued buffer once.
struct EndedBuffers
{
    std::array<void*, kMaxQueuedBuffers> contexts; // first `count` are set
    uint32_t count = 0;
};

class VoiceQueue
{
public:
    explicit VoiceQueue(const WaveFormat& format);

    // False, with the queue unchanged, when the queue is full or the buffer's
    // data, regions or loop count make no sense for the format.
    bool Push(const VoiceBuffer& buffer);

    uint32_t Count() const { return count_; }
    bool IsEmpty() const { return count_ == 0; }
    void* CurrentContext() const;

    // Takes every buffer out, or every one but the one being read, and appends
    // their contexts in queue order.
    void Remove(bool keepCurrent, EndedBuffers& removed);

    // Converts up to `frames` frames, in play order and following loops, into
    // planes[channel][offset...] as floats in [-1, 1). A buffer ends, and its
    // context is appended to `ended`, as soon as its last frame is read.
    // Returns the frames read; fewer when the queue runs dry.
    uint32_t Read(float* const* planes, uint32_t offset, uint32_t frames, EndedBuffers& ended);
    // Moves on as Read does, converting nothing.
    uint32_t Skip(uint32_t frames, EndedBuffers& ended);

private:
    struct Entry
    {
        const uint8_t* data;
        uint32_t cursor;
        uint32_t playEnd;
        uint32_t loopBegin;
        uint32_t loopEnd;
        uint32_t loopsLeft;
        void* context;
    };

    // Stop point of the buffer being read: the loop's end while loops remain.
    static uint32_t StopOf(const Entry& entry) { return entry.loopsLeft > 0 ? entry.loopEnd : entry.playEnd; }
    // Wraps a finished loop pass or ends a finished buffer at the head.
    void Settle(EndedBuffers& ended);

    std::array<Entry, kMaxQueuedBuffers> ring_{};
    uint32_t head_ = 0;
    uint32_t count_ = 0;
    uint32_t channels_;
    uint32_t blockAlign_;
    bool eightBit_;
};

} // namespace audio
