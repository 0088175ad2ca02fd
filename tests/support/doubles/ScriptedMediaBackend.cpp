/*
 * Sessions of the scripted media backend. Each session writes its calls into the backend's call
 * list and fails at the step the backend names. On each wait it advances the backend's clock by
 * the timeout, may show the solid frame, and reports completion once the chosen wait count is
 * reached. A session holds a reference to the backend, which must outlive it, and keeps the
 * backend's live-session count.
 */
#include "tests/support/doubles/ScriptedMediaBackend.h"

namespace media
{

class ScriptedMediaSession : public MediaSession
{
public:
    explicit ScriptedMediaSession(ScriptedMediaBackend& backend) : backend_(backend)
    {
        // The count goes down in the destructor, so GetLiveSessions shows sessions not yet
        // destroyed.
        ++backend_.liveSessions_;
    }
    ~ScriptedMediaSession() override
    {
        backend_.calls_.push_back("destroy");
        --backend_.liveSessions_;
    }

    MediaResult OpenFile(const std::string& path, const VideoLimits&) override
    {
        backend_.calls_.push_back("open " + path);
        return Result(MediaStep::OpenFile);
    }
    bool Acquire(MediaFacet facet) override
    {
        // Logs the step number that StepOf maps the facet to, and fails when that step is the
        // failing one.
        backend_.calls_.push_back("acquire " + std::to_string(int32_t(StepOf(facet))));
        return !backend_.Fails(StepOf(facet));
    }
    void SetVideoSink(VideoSink* sink) override { sink_ = sink; }
    MediaResult Run() override
    {
        backend_.calls_.push_back("run");
        return Result(MediaStep::Run);
    }
    MediaEvent WaitForCompletion(uint32_t timeoutMilliseconds) override
    {
        backend_.calls_.push_back("wait " + std::to_string(timeoutMilliseconds));
        // Milliseconds become microseconds: a 40 ms wait moves the clock by 40000.
        backend_.clock_.SleepMicroseconds(int64_t(timeoutMilliseconds) * 1000);
        ++waits_;
        // A frame goes out only with a sink set and a non-zero width. Its stride is four bytes per
        // pixel, and frame numbers start at 0.
        if (sink_ && backend_.frameWidth_)
            sink_->ShowFrame({backend_.frame_.data(), backend_.frameWidth_, backend_.frameHeight_,
                              backend_.frameWidth_ * 4, backend_.clock_.NowMicroseconds(), waits_ - 1});
        // With waitsToComplete_ set to 2, the first wait times out and the second and later ones
        // complete; 0 or less never completes.
        return backend_.waitsToComplete_ > 0 && waits_ >= uint64_t(backend_.waitsToComplete_)
                   ? MediaEvent::Complete
                   : MediaEvent::Timeout;
    }
    void Stop() override { backend_.calls_.push_back("stop"); }

private:
    MediaResult Result(MediaStep step) const
    {
        // An empty MediaResult means success.
        if (!backend_.Fails(step)) return {};
        return MediaFailure("scripted failure at step " + std::to_string(int32_t(step)));
    }

    ScriptedMediaBackend& backend_;
    VideoSink* sink_ = nullptr;
    uint64_t waits_ = 0;
};

std::unique_ptr<MediaSession> ScriptedMediaBackend::CreateSession(std::string& error)
{
    calls_.push_back("create");
    if (Fails(MediaStep::CreateSession))
    {
        error = "scripted failure at step 1";
        return nullptr;
    }
    return std::make_unique<ScriptedMediaSession>(*this);
}

void ScriptedMediaBackend::SetFrame(uint32_t width, uint32_t height, uint32_t colour)
{
    frameWidth_ = width;
    frameHeight_ = height;
    frame_.assign(size_t(width) * height * 4, 0);
    // Each pixel gets the colour's bytes lowest first, so 0x11223344 gives the bytes 44 33 22 11.
    for (size_t i = 0; i < frame_.size(); i += 4)
        for (size_t byte = 0; byte < 4; ++byte)
            frame_[i + byte] = uint8_t(colour >> (8 * byte));
}

} // namespace media
