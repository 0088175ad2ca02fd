#pragma once
// Ogg Vorbis files through libvorbisfile, read over the engine's streams and
// delivered as 16-bit signed little-endian PCM. The decoder is complete when made;
// it loops for ever until told otherwise.
#include "engine/core/io/krReadStream.h"
#include "engine/devices/audio/krSoundDecoder.h"

#include <cstdint>

#include <memory>
#include <mutex>

class krOggDecoder : public krSoundDecoder
{
public:
    // A stream vorbisfile refuses prints why and leaves the decoder with the
    // zero format and no data.
    krOggDecoder(const krString& file, std::unique_ptr<krReadStream> stream);
    ~krOggDecoder() override;

    // At most one decoded chunk per call: callers that need a full buffer loop.
    int32_t Read(uint8_t* buffer, int32_t n) override;
    void SeekTime(float seconds) override;
    float GetTime() const override;
    float GetLength() const override;

private:
    struct Callbacks;
    friend struct Callbacks;
    struct VorbisFile;

    // The vorbisfile calls are serialised: the stream thread reads while game code
    // asks for the time or seeks.
    mutable std::mutex lock_;
    std::unique_ptr<krReadStream> stream_;
    // Null when vorbisfile refused the stream.
    std::unique_ptr<VorbisFile> vorbis_;
};
