/*
 * Plays a movie by pacing a VideoDecoder against a MediaClock. OpenFile opens the decoder, Run
 * fixes the clock time playback counts from, and WaitForCompletion advances the decoder and hands
 * each picture to the sink when its time comes, sleeping on the clock in between. start_ and
 * stoppedAt_ let Stop and Run pause and resume, and pending_ marks a decoded picture not yet
 * handled.
 */
#include "platform/media/DecodingMediaBackend.h"

#include "platform/media/VideoDecoder.h"

#include <algorithm>

namespace media
{
namespace
{

class DecodingMediaSession : public MediaSession
{
public:
    explicit DecodingMediaSession(MediaClock& clock) : clock_(clock) {}

    MediaResult OpenFile(const std::string& path, const VideoLimits& limits) override
    {
        std::string error;
        decoder_ = VideoDecoder::Open(OpenFileInput(path), limits, error);
        if (!decoder_) return MediaFailure(path + " " + error);
        return {};
    }
    // Every facet is offered once a file is open.
    bool Acquire(MediaFacet) override { return decoder_ != nullptr; }
    void SetVideoSink(VideoSink* sink) override { sink_ = sink; }
    MediaResult Run() override
    {
        if (!decoder_) return MediaFailure("no movie is open");
        // Resumes where Stop left off: stopped at 2,000,000 µs and run at clock 10,000,000, start_
        // becomes 8,000,000, so Elapsed continues from 2,000,000.
        if (!running_) start_ = clock_.NowMicroseconds() - (stoppedAt_ >= 0 ? stoppedAt_ : 0);
        running_ = true;
        return {};
    }
    MediaEvent WaitForCompletion(uint32_t timeoutMilliseconds) override;
    void Stop() override
    {
        if (running_) stoppedAt_ = clock_.NowMicroseconds() - start_;
        running_ = false;
    }

private:
    int64_t Elapsed() { return clock_.NowMicroseconds() - start_; }
    void SleepUntil(int64_t elapsed) { clock_.SleepMicroseconds(elapsed - Elapsed()); }
    // Hands the current picture to the sink, unless the next one is due already.
    void ShowDue();

    MediaClock& clock_;
    std::unique_ptr<VideoDecoder> decoder_;
    VideoSink* sink_ = nullptr;
    bool running_ = false;
    bool pending_ = true; // the decoder's current picture has not been shown
    int64_t start_ = 0;
    int64_t stoppedAt_ = -1;
};

void DecodingMediaSession::ShowDue()
{
    const int64_t time = decoder_->GetTimeMicroseconds();
    // A picture is late once elapsed time reaches the end of its duration, when the next one is
    // due.
    const bool late = Elapsed() >= time + decoder_->GetDurationMicroseconds();
    VideoFrame frame;
    if (sink_ && !late && decoder_->Convert(frame)) sink_->ShowFrame(frame);
    // Cleared even when the picture is skipped, so the next pass advances the decoder.
    pending_ = false;
}

MediaEvent DecodingMediaSession::WaitForCompletion(uint32_t timeoutMilliseconds)
{
    if (!decoder_) return MediaEvent::ErrorAbort;
    const int64_t deadline = Elapsed() + int64_t(timeoutMilliseconds) * 1000;
    if (!running_)
    {
        // While stopped, the call only waits out the timeout.
        clock_.SleepMicroseconds(deadline - Elapsed());
        return MediaEvent::Timeout;
    }
    for (;;)
    {
        if (!pending_)
        {
            // Advance returning false without a failure means there is no later picture.
            if (decoder_->Advance())
                pending_ = true;
            else if (decoder_->Failed())
                return MediaEvent::ErrorAbort;
        }
        // The last picture shows for its own duration before the movie ends.
        const int64_t due = pending_ ? decoder_->GetTimeMicroseconds()
                                     : decoder_->GetTimeMicroseconds() + decoder_->GetDurationMicroseconds();
        if (Elapsed() >= due)
        {
            // With nothing pending, the last picture's duration has passed.
            if (!pending_) return MediaEvent::Complete;
            ShowDue();
            if (decoder_->Failed()) return MediaEvent::ErrorAbort;
            continue;
        }
        if (due > deadline)
        {
            SleepUntil(deadline);
            return MediaEvent::Timeout;
        }
        SleepUntil(due);
    }
}

} // namespace

std::unique_ptr<MediaSession> DecodingMediaBackend::CreateSession(std::string&)
{
    return std::make_unique<DecodingMediaSession>(clock_);
}

} // namespace media
