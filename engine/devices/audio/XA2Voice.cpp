/*
 * Feeds a streamed sound's voice through the sample's buffer, used as a ring of four quarters.
 * StartStream starts a thread that fills the next quarter from the decoder, waits while three
 * buffers are queued, submits it and moves on. OnBufferEnd sets the event that ends that wait.
 * EndStream clears the running flag before setting the event, so the woken thread sees the flag
 * and leaves its loop.
 */
#include "engine/devices/audio/XA2Voice.h"

#include <cstring>

namespace
{
constexpr int kQuarters = 4;
// With one quarter being filled, the voice never plays the one written to.
constexpr uint32_t kMaxQueuedQuarters = kQuarters - 1;
constexpr double kRoomWait = 1.0;
constexpr float kStreamPriority = 0.5f;
} // namespace

uint32_t XA2Voice::QuarterBytes() const
{
    if (!sample) return 0;
    const uint32_t frame = sample->Format().blockAlign;
    const uint32_t quarter = sample->Size() / kQuarters;
    // Example: a ring of 176400 bytes with blockAlign 4 gives quarters of 44100 bytes. blockAlign
    // 0 gives 0, which StartStream refuses.
    return frame == 0 ? 0 : quarter - quarter % frame;
}

bool XA2Voice::StartStream(krSoundDecoder& decoder)
{
    EndStream();
    if (!source || QuarterBytes() == 0) return false;
    decoder_ = &decoder;
    running_.store(true, std::memory_order_release);
    streamThread_.Start(&XA2Voice::StreamEntry, this, kStreamPriority);
    return true;
}

void XA2Voice::EndStream()
{
    // Without a running thread this does nothing, so calling it again, as the destructor does, is
    // harmless.
    if (!streamThread_.IsStarted()) return;
    running_.store(false, std::memory_order_release);
    if (source) source->Stop();
    // Setting the event ends a room wait at once instead of after kRoomWait.
    event.Set();
    streamThread_.Join();
    streamThread_.Release();
}

int32_t XA2Voice::StreamEntry(krThread*, void* user)
{
    static_cast<XA2Voice*>(user)->Stream();
    return 0;
}

void XA2Voice::Stream()
{
    const uint32_t quarter = QuarterBytes();
    uint8_t* const ring = sample->Data();
    // The voice is started before anything is queued and begins playing when the first quarter
    // arrives.
    source->Start();
    int k = 0;
    while (running_.load(std::memory_order_acquire))
    {
        uint8_t* const at = ring + size_t(k) * quarter;
        Fill(at, quarter);
        // The wait repeats while three quarters are queued, rechecking the running flag after each
        // wake or timeout.
        while (source->GetState().buffersQueued >= kMaxQueuedQuarters &&
               running_.load(std::memory_order_acquire))
            event.WaitFor(kRoomWait);
        if (!running_.load(std::memory_order_acquire)) break;
        audio::VoiceBuffer buffer;
        buffer.bytes = quarter;
        buffer.data = at;
        source->Submit(buffer);
        // The index runs 0, 1, 2, 3 and back to 0.
        k = (k + 1) % kQuarters;
    }
}

void XA2Voice::Fill(uint8_t* quarter, uint32_t bytes)
{
    uint32_t filled = 0;
    while (filled < bytes && running_.load(std::memory_order_acquire))
    {
        // A decoder delivers 0 at its end; nothing it says may move backwards.
        const int32_t got = decoder_->Read(quarter + filled, int32_t(bytes - filled));
        if (got <= 0) break;
        // A count larger than asked for is clamped to the space left in the quarter.
        filled += uint32_t(got) < bytes - filled ? uint32_t(got) : bytes - filled;
    }
    // Once the decoder stops delivering, the rest of the quarter is zeroed.
    std::memset(quarter + filled, 0, bytes - filled);
}
