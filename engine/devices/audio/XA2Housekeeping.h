#pragma once
// The output device's housekeeping: voices that sounds gave back are destroyed
// once their buffers have ended, and sample data of evicted samples is freed,
// on a thread of its own, so that neither the main thread nor the mixer waits.
#include "engine/core/base/krThread.h"
#include "platform/audio/Mixer.h"
#include "platform/os/Event.h"
#include "platform/os/SpinLock.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class XA2Voice;

class XA2Housekeeping
{
public:
    // A pass every intervalSeconds.
    explicit XA2Housekeeping(double intervalSeconds);
    // Stops the thread; what is left is destroyed at once.
    ~XA2Housekeeping();
    XA2Housekeeping(const XA2Housekeeping&) = delete;
    XA2Housekeeping& operator=(const XA2Housekeeping&) = delete;

    // The thread starts at below-normal priority. mixer may be null (no output).
    void Start(audio::Mixer* mixer);
    // Ends the thread after its current pass, then runs a last pass here; the
    // mixer is not used afterwards.
    void Stop();

    // Takes a stopped voice: its queued buffers are flushed now, the voice is
    // destroyed at the next pass. The device lock may be held.
    void ReleaseVoice(std::unique_ptr<XA2Voice> voice);
    // Takes the data of an evicted sample; the device lock may be held.
    void DeferFree(std::vector<uint8_t> buffer);

    // Voices given back and not destroyed yet.
    size_t ReleasedVoices() const;

private:
    static int32_t Entry(krThread* self, void* user);
    void Pass();
    void Destroy(XA2Voice& voice);

    const double interval_;
    audio::Mixer* mixer_ = nullptr;
    std::atomic<bool> running_{false};
    os::Event wake_{true};
    krThread thread_;

    // Leaves of the lock order, taken one at a time.
    os::SpinLock voicesLock_;
    std::vector<std::unique_ptr<XA2Voice>> released_;
    // Given back and not yet destroyed, including those of a running pass.
    std::atomic<size_t> pending_{0};
    os::SpinLock buffersLock_;
    std::vector<std::vector<uint8_t>> deferred_;
};
