#pragma once
// Playback of one movie file, started step by step so that the caller can name
// the step that failed, then driven by waiting for its end. Frames go to the
// caller's sink from inside WaitForCompletion, on the caller's thread.
#include "platform/media/MediaClock.h"
#include "platform/media/MediaTypes.h"

#include <memory>
#include <string>

namespace media
{

class MediaSession
{
public:
    virtual ~MediaSession() = default;

    // Prepares playback of an operating-system path; video larger than the
    // limits is refused here.
    virtual MediaResult OpenFile(const std::string& path, const VideoLimits& limits) = 0;
    // False when the session cannot offer the facet.
    virtual bool Acquire(MediaFacet facet) = 0;
    // Where due frames go; null: nowhere. Not owned.
    virtual void SetVideoSink(VideoSink* sink) = 0;
    virtual MediaResult Run() = 0;
    // Waits at most the timeout on the session's clock, showing every frame that
    // falls due meanwhile.
    virtual MediaEvent WaitForCompletion(uint32_t timeoutMilliseconds) = 0;
    virtual void Stop() = 0;
};

// Makes sessions of one kind.
class MediaBackend
{
public:
    virtual ~MediaBackend() = default;
    // Null with a message when no session can be made.
    virtual std::unique_ptr<MediaSession> CreateSession(std::string& error) = 0;
};

// The process's backend: the one installed, else the decoding one on the
// system clock, made on first use.
MediaBackend& GetMediaBackend();
// Installs a backend the caller keeps (null: back to decoding); returns the one before.
MediaBackend* SetMediaBackend(MediaBackend* backend);

} // namespace media
