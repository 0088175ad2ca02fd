#pragma once
// Plain values of the media layer: the steps of starting a movie, what playback
// reports and the video frames it hands out.
#include <cstdint>
#include <string>
#include <utility>

namespace media
{

// The steps of starting playback, numbered as the caller reports them.
enum class MediaStep : int32_t
{
    CreateSession = 1,
    OpenFile = 2,
    Control = 3,
    Events = 4,
    Seeking = 5,
    VideoOutput = 6,
    VideoInfo = 7,
    AudioControl = 8,
    Run = 9,
};

// What a session offers once a file is open, acquired in this order.
enum class MediaFacet : int32_t
{
    Control,
    Events,
    Seeking,
    VideoOutput,
    VideoInfo,
    AudioControl,
};

constexpr MediaFacet kFacetOrder[] = {MediaFacet::Control,   MediaFacet::Events,
                                      MediaFacet::Seeking,   MediaFacet::VideoOutput,
                                      MediaFacet::VideoInfo, MediaFacet::AudioControl};

constexpr MediaStep StepOf(MediaFacet facet)
{
    return MediaStep(int32_t(facet) + int32_t(MediaStep::Control));
}

// What waiting for the end of playback found.
enum class MediaEvent
{
    Timeout,    // still playing
    Complete,   // the movie ended
    ErrorAbort, // the movie could not be decoded further; playback is over
};

struct MediaResult
{
    bool ok = true;
    std::string message; // why it failed, for the caller's log

    explicit operator bool() const { return ok; }
};

inline MediaResult MediaFailure(std::string message)
{
    return {false, std::move(message)};
}

// The largest video a caller can show; larger video is refused when the file
// is opened.
struct VideoLimits
{
    uint32_t maxWidth = 4096;
    uint32_t maxHeight = 4096;
};

// One picture as 32-bit A8R8G8B8 (bytes blue, green, red, alpha; alpha 255
// for video without one), valid only during the sink's call.
struct VideoFrame
{
    const uint8_t* bytes = nullptr;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t pitch = 0;
    int64_t timeMicroseconds = 0; // from the start of the movie
    uint64_t number = 0;          // counts every decoded frame, shown or dropped
};

class VideoSink
{
public:
    virtual ~VideoSink() = default;
    virtual void ShowFrame(const VideoFrame& frame) = 0;
};

} // namespace media
