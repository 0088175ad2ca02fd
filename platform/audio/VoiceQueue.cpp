/*
 * Holds a voice's buffers in a fixed ring of kMaxQueuedBuffers entries, which are checked when
 * pushed and read from the head. Read converts interleaved 8- or 16-bit little-endian frames into
 * one float plane per channel and advances the head entry's cursor up to its stop point. Settle
 * then either wraps a pending loop back to its start or retires the entry, appending its context
 * to the caller's ended list. Skip runs the same path with no planes, so position, loop counts and
 * ends move exactly as in a real read. Remove drops entries without reading them.
 */
#include "platform/audio/VoiceQueue.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace audio
{

namespace
{

constexpr float kFrom16 = 1.0f / 32768.0f;
constexpr float kFrom8 = 1.0f / 128.0f;

// Example: bytes 00 80 give -32768, read as -1.0, while 32767 gives just under 1.
float Sample16(const uint8_t* p)
{
    // Sample data is little-endian, as the machines this runs on.
    int16_t value;
    std::memcpy(&value, p, sizeof value);
    if constexpr (std::endian::native != std::endian::little)
        value = int16_t(__builtin_bswap16(uint16_t(value)));
    return float(value) * kFrom16;
}

// 8-bit samples are unsigned around 128: 0 gives -1.0, 128 gives 0 and 255 gives 127/128.
float Sample8(const uint8_t* p)
{
    return float(int(p[0]) - 128) * kFrom8;
}

// One channel's samples at a fixed stride; a constant stride lets the
// compiler vectorise the one-channel case.
template <float (*Sample)(const uint8_t*), size_t FixedStride>
void Deinterleave(const uint8_t* __restrict in, size_t stride, uint32_t frames, float* __restrict out)
{
    const size_t step = FixedStride ? FixedStride : stride;
    for (size_t i = 0; i < frames; ++i)
        out[i] = Sample(in + i * step);
}

// With one channel the stride equals the sample size, so the fixed-stride instantiations are used.
// With more channels, each channel starts sampleBytes further into the frame and steps a whole
// frame at a time.
void ToFloat(const uint8_t* source, uint32_t frames, uint32_t channels, bool eightBit, float* const* planes,
             uint32_t offset)
{
    const uint32_t sampleBytes = eightBit ? 1 : 2;
    const uint32_t stride = channels * sampleBytes;
    for (uint32_t c = 0; c < channels; ++c)
    {
        float* out = planes[c] + offset;
        const uint8_t* in = source + c * sampleBytes;
        if (eightBit)
            channels == 1 ? Deinterleave<Sample8, 1>(in, stride, frames, out)
                          : Deinterleave<Sample8, 0>(in, stride, frames, out);
        else
            channels == 1 ? Deinterleave<Sample16, 2>(in, stride, frames, out)
                          : Deinterleave<Sample16, 0>(in, stride, frames, out);
    }
}

} // namespace

VoiceQueue::VoiceQueue(const WaveFormat& format)
    : channels_(format.channels), blockAlign_(format.blockAlign), eightBit_(format.bitsPerSample == 8)
{
}

bool VoiceQueue::Push(const VoiceBuffer& buffer)
{
    if (count_ == kMaxQueuedBuffers || !buffer.data || blockAlign_ == 0) return false;
    if (buffer.flags & ~kBufferEndOfStream) return false;
    // A partial frame is dropped: 1001 bytes of 4-byte frames give 250 frames.
    const uint64_t frames = buffer.bytes / blockAlign_;
    // The sum is done in 64 bits so that begin plus length cannot wrap before the range check
    // below.
    const uint64_t playEnd = buffer.playLength ? uint64_t(buffer.playBegin) + buffer.playLength : frames;
    if (buffer.playBegin >= playEnd || playEnd > frames) return false;
    if (buffer.loopCount > kLoopInfinite) return false;
    uint64_t loopEnd = 0;
    if (buffer.loopCount > 0)
    {
        // Example: with play region [100, 500), loopBegin 200 and loopLength 0, the loop is [200,
        // 500).
        loopEnd = buffer.loopLength ? uint64_t(buffer.loopBegin) + buffer.loopLength : playEnd;
        // The loop must lie in the play region and reach past where play starts.
        if (buffer.loopBegin >= loopEnd || loopEnd > playEnd || loopEnd <= buffer.playBegin) return false;
    }
    // The entry is stored with its cursor at playBegin. With no loop, loopEnd is 0, which StopOf
    // never reads because loopsLeft is 0.
    ring_[(head_ + count_) % kMaxQueuedBuffers] = {buffer.data,      buffer.playBegin,  uint32_t(playEnd),
                                                   buffer.loopBegin, uint32_t(loopEnd), buffer.loopCount,
                                                   buffer.context};
    ++count_;
    return true;
}

void* VoiceQueue::CurrentContext() const
{
    return count_ ? ring_[head_].context : nullptr;
}

void VoiceQueue::Remove(bool keepCurrent, EndedBuffers& removed)
{
    // keepCurrent leaves the head entry and its cursor untouched; every later entry is dropped
    // unread.
    const uint32_t first = keepCurrent && count_ > 0 ? 1 : 0;
    for (uint32_t i = first; i < count_; ++i)
        removed.contexts[removed.count++] = ring_[(head_ + i) % kMaxQueuedBuffers].context;
    count_ = first;
}

void VoiceQueue::Settle(EndedBuffers& ended)
{
    while (count_ > 0)
    {
        Entry& entry = ring_[head_];
        // Push guarantees a new entry's cursor starts before its stop point, so after retiring one
        // buffer this returns at the next.
        if (entry.cursor < StopOf(entry)) return;
        // A loopCount of 2 plays the loop region twice more. Each arrival at loopEnd wraps and
        // counts down, and at 0 the stop point becomes playEnd.
        if (entry.loopsLeft > 0)
        {
            entry.cursor = entry.loopBegin;
            if (entry.loopsLeft != kLoopInfinite) --entry.loopsLeft;
            return;
        }
        ended.contexts[ended.count++] = entry.context;
        head_ = (head_ + 1) % kMaxQueuedBuffers;
        --count_;
    }
}

uint32_t VoiceQueue::Read(float* const* planes, uint32_t offset, uint32_t frames, EndedBuffers& ended)
{
    uint32_t read = 0;
    while (read < frames && count_ > 0)
    {
        Entry& entry = ring_[head_];
        // Each pass reads no further than the head's stop point, so Settle can wrap or retire that
        // entry before the next pass reads on.
        const uint32_t run = std::min(frames - read, StopOf(entry) - entry.cursor);
        if (planes)
            ToFloat(entry.data + uint64_t(entry.cursor) * blockAlign_, run, channels_, eightBit_, planes,
                    offset + read);
        entry.cursor += run;
        read += run;
        Settle(ended);
    }
    return read;
}

uint32_t VoiceQueue::Skip(uint32_t frames, EndedBuffers& ended)
{
    return Read(nullptr, 0, frames, ended);
}

} // namespace audio
