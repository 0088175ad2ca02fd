#pragma once
// MP3 files through libmpg123, read over the engine's streams and delivered as
// 16-bit signed PCM in the file's own rate and channels. Like a player left
// running, it starts over at its end: the data never finishes.
#include "engine/core/io/krReadStream.h"
#include "engine/devices/audio/krSoundDecoder.h"

#include <memory>
#include <mutex>

class krMp3Decoder : public krSoundDecoder
{
public:
    // A stream without a playable frame leaves the decoder with the zero format
    // and no data.
    krMp3Decoder(const krString& file, std::unique_ptr<krReadStream> stream);
    ~krMp3Decoder() override;

    int32_t Read(uint8_t* buffer, int32_t n) override;
    void SeekTime(float seconds) override;
    float GetTime() const override;
    float GetLength() const override;

private:
    struct Callbacks;
    friend struct Callbacks;
    struct Handle;

    bool OpenHandle();

    mutable std::mutex lock_;
    std::unique_ptr<krReadStream> stream_;
    // Null when no frame could be decoded.
    std::unique_ptr<Handle> handle_;
};
