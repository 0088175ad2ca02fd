#pragma once
// Movies decoded in-process: the video stream of a file becomes A8R8G8B8
// frames handed to the sink when the clock says they are due. Frames that are
// already late when the next one falls due are skipped. Sound is not played.
#include "platform/media/MediaSession.h"

namespace media
{

class DecodingMediaBackend : public MediaBackend
{
public:
    // The clock is kept by the caller and must outlive the sessions.
    explicit DecodingMediaBackend(MediaClock& clock) : clock_(clock) {}

    std::unique_ptr<MediaSession> CreateSession(std::string& error) override;

private:
    MediaClock& clock_;
};

} // namespace media
