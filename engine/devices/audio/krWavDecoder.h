#pragma once
// RIFF WAVE files with PCM data: a 16-byte "fmt " chunk followed directly by the
// "data" chunk. Nothing is read before Open.
#include "engine/core/io/krReadStream.h"
#include "engine/devices/audio/krSoundDecoder.h"

#include <memory>
#include <mutex>

class krWavDecoder : public krSoundDecoder
{
public:
    // Without a stream, Open reads the file.
    explicit krWavDecoder(const krString& file, std::unique_ptr<krReadStream> stream = nullptr);

    // Parses the header. A header that fails a check prints why and leaves the
    // decoder with the zero format and no data.
    void Open() override;
    int32_t Read(uint8_t* buffer, int32_t n) override;
    // Clamped to the data and aligned down to a whole sample frame.
    void SeekTime(float seconds) override;
    float GetTime() const override;
    float GetLength() const override;

private:
    // The header check that failed, or null.
    const char* ParseHeader();
    void SeekTo(uint32_t position);
    void FillSilence(uint8_t* buffer, int32_t n) const;

    mutable std::mutex lock_;
    std::unique_ptr<krReadStream> stream_;
    bool opened_ = false;
    int32_t dataStart_ = 0;
    uint32_t position_ = 0;
};
