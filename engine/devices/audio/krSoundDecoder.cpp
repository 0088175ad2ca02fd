#include "engine/devices/audio/krSoundDecoder.h"

#include <cstring>

krWaveFormat MakePcm16Format(uint32_t samplesPerSec, uint16_t channels)
{
    krWaveFormat format;
    format.formatTag = 1;
    format.channels = channels;
    format.samplesPerSec = samplesPerSec;
    format.bitsPerSample = 16;
    format.blockAlign = uint16_t(channels * 2);
    format.avgBytesPerSec = samplesPerSec * format.blockAlign;
    return format;
}

bool krSoundDecoder::TakeLoop()
{
    int32_t loops = loopCount_.load(std::memory_order_relaxed);
    for (;;)
    {
        if (loops == 0) return false;
        if (loops < 0) return true;
        if (loopCount_.compare_exchange_weak(loops, loops - 1, std::memory_order_relaxed)) return true;
    }
}

krDefaultDecoder::krDefaultDecoder() : krSoundDecoder(krString())
{
    SetFormat(MakePcm16Format(22050, 1), 44100);
}

int32_t krDefaultDecoder::Read(uint8_t* buffer, int32_t n)
{
    if (n <= 0) return 0;
    std::memset(buffer, 0, size_t(n));
    return n;
}
