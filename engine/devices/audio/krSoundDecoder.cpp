/*
 * Holds the shared loop counter and the silent fallback decoder.
 */
#include "engine/devices/audio/krSoundDecoder.h"

#include <cstring>

bool krSoundDecoder::TakeLoop()
{
    int32_t loops = loopCount_.load(std::memory_order_relaxed);
    for (;;)
    {
        if (loops == 0) return false;
        if (loops < 0) return true;
        // A failed exchange reloads loops, and the checks run again; 2 becomes 1 and returns true.
        if (loopCount_.compare_exchange_weak(loops, loops - 1, std::memory_order_relaxed)) return true;
    }
}

krDefaultDecoder::krDefaultDecoder() : krSoundDecoder(krString())
{
    // 44100 bytes is 22050 two-byte mono frames, one second.
    SetFormat(audio::PcmFormat(1, 22050, 16), 44100);
}

int32_t krDefaultDecoder::Read(uint8_t* buffer, int32_t n)
{
    if (n <= 0) return 0;
    std::memset(buffer, 0, size_t(n));
    return n;
}
