/*
 * A MediaBackend whose sessions show nothing: opening a file and running both fail with a message,
 * waiting reports completion at once, and the remaining calls succeed or do nothing.
 */
#include "platform/media/NullMediaBackend.h"

namespace media
{
namespace
{

class NullMediaSession : public MediaSession
{
public:
    MediaResult OpenFile(const std::string&, const VideoLimits&) override
    {
        return MediaFailure("movies cannot be shown without a window");
    }
    bool Acquire(MediaFacet) override { return true; }
    void SetVideoSink(VideoSink*) override {}
    MediaResult Run() override { return MediaFailure("no movie is open"); }
    MediaEvent WaitForCompletion(uint32_t) override { return MediaEvent::Complete; }
    void Stop() override {}
};

} // namespace

// This never fails, so the error text is left as the caller passed it.
std::unique_ptr<MediaSession> NullMediaBackend::CreateSession(std::string&)
{
    return std::make_unique<NullMediaSession>();
}

} // namespace media
