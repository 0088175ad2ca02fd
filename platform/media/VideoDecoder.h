#pragma once
// The video stream of a movie, decoded picture by picture and converted to
// A8R8G8B8. Only common movie containers are read, and nothing the file names
// is ever opened besides it. Any other stream (sound) is skipped.
#include "platform/media/MediaInput.h"
#include "platform/media/MediaTypes.h"

#include <cstdint>
#include <memory>
#include <string>

namespace media
{

class VideoDecoder
{
public:
    // Opens the input and decodes its first picture. Null with a message when
    // the input is no movie of a known container, holds no video, its video is
    // larger than the limits or not a single picture decodes.
    static std::unique_ptr<VideoDecoder> Open(std::unique_ptr<MediaInput> input, const VideoLimits& limits,
                                              std::string& error);
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    // Moves to the next picture. False at the end of the video, and when
    // decoding failed (GetError then says why); the current picture stays.
    bool Advance();
    // Time of the current picture from the first one, and how long it shows.
    int64_t GetTimeMicroseconds() const;
    int64_t GetDurationMicroseconds() const;
    // Picture count so far, the first being 0.
    uint64_t GetNumber() const;
    // The current picture as A8R8G8B8, valid until the next call of any
    // method; false (GetError says why) when it cannot be converted.
    bool Convert(VideoFrame& frame);

    bool Failed() const { return !error_.empty(); }
    const std::string& GetError() const { return error_; }

private:
    struct State;
    explicit VideoDecoder(std::unique_ptr<State> state);
    bool Decode();
    bool Fail(std::string message);

    std::unique_ptr<State> state_;
    std::string error_;
};

} // namespace media
