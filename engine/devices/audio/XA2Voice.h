#pragma once
// One mixer voice of a sound, with what its stream thread needs. The record
// hears the voice's buffer ends; it holds the sound's sample until the
// housekeeping thread has destroyed the voice.
#include "engine/core/base/krThread.h"
#include "engine/devices/audio/XA2Sample.h"
#include "platform/audio/SourceVoice.h"
#include "platform/os/Event.h"

#include <atomic>

class XA2Voice final : public audio::VoiceCallback
{
public:
    explicit XA2Voice(XA2Sample* sample) : sample(sample) {}
    // Ends the stream thread if one still runs.
    ~XA2Voice() { EndStream(); }

    // Mixing thread, or the thread that flushes.
    void OnBufferEnd(void*) override { event.Set(); }

    // Starts a thread that keeps the voice fed from decoder through the
    // sample's ring, after ending the one already running on this voice. False,
    // with nothing started, when the ring holds less than a frame per quarter.
    bool StartStream(krSoundDecoder& decoder);
    // Stops the voice and joins the stream thread; a wait for room ends at once.
    void EndStream();

    // A quarter of the ring, in whole frames.
    uint32_t QuarterBytes() const;

    audio::SourceVoice* source = nullptr;
    XA2SampleRef sample;
    // Set at every buffer end, auto-reset.
    os::Event event{true};

private:
    static int32_t StreamEntry(krThread* self, void* user);
    void Stream();
    // Fills one quarter from the decoder; whatever it does not deliver is silence.
    void Fill(uint8_t* quarter, uint32_t bytes);

    krSoundDecoder* decoder_ = nullptr;
    std::atomic<bool> running_{false};
    krThread streamThread_;
};
