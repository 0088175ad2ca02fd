/*
 * Plays a movie file through a media session, and Enter does not return until playback is over.
 * Enter picks a backend, and Start opens a session, acquires its facets in order and runs it.
 * PlayLoop then pumps window messages and polls the session until the movie completes, Enter or
 * Escape is pressed, or the engine stops. ShowFrame copies a decoded frame into a texture kept at
 * the frame's size and shows it on the back buffer. Once Enter has released the session, Update
 * takes the player off the engine's stack.
 */
#include "engine/video/movie/krMoviePlayer.h"

#include "engine/app/window/krWindowBase.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/core/io/krFileDiskPath.h"
#include "engine/runtime/krEngine.h"
#include "engine/video/krTexture.h"
#include "engine/video/krTextureBridge.h"
#include "engine/video/krVideo.h"
#include "platform/media/NullMediaBackend.h"

namespace
{

constexpr uint32_t kKeyDown = 0x0100;
constexpr uintptr_t kEnterKey = 0x0D;
constexpr uintptr_t kEscapeKey = 0x1B;
// Each wait lasts at most this long, so window messages are pumped at least ten times a second.
constexpr uint32_t kPollMilliseconds = 100;

// The step number tells which stage of Start failed.
void Fail(int32_t step)
{
    krConsoleHub::Printf("MovieFail%d", step);
}

} // namespace

krMoviePlayer::KeyHook::KeyHook(krMoviePlayer& player) : krWindowListener({kKeyDown}), player_(player) {}

intptr_t krMoviePlayer::KeyHook::OnWindowMessage(krWindow*, uint32_t, uintptr_t wParam, intptr_t)
{
    // Any other key that reaches the hook is ignored, and every message is answered with 0.
    if (wParam == kEnterKey || wParam == kEscapeKey) player_.StopPlaying();
    return 0;
}

krMoviePlayer::krMoviePlayer(const krString& fileName, media::MediaBackend* backend)
    : fileName_(fileName), backend_(backend)
{
    SetName(krString(u"Unknown MLP"));
}

krMoviePlayer::~krMoviePlayer()
{
    // The texture exists only after a frame was shown successfully.
    if (frameTexture_) frameTexture_->Release(1);
}

bool krMoviePlayer::Start(media::MediaBackend& backend)
{
    std::string error;
    // A failed creation, like each later failed step, is reported by its step number, and Start
    // returns false so that Enter skips PlayLoop.
    session_ = backend.CreateSession(error);
    if (!session_)
    {
        Fail(int32_t(media::MediaStep::CreateSession));
        return false;
    }
    krVideo* video = krEngine::Global().GetVideo();
    media::VideoLimits limits;
    // Frames are bounded to the device's largest texture so that each fits one texture; with no
    // device, or a size of 0, the limits keep their defaults.
    if (video && video->MaxTextureSize > 0)
        limits.maxWidth = limits.maxHeight = uint32_t(video->MaxTextureSize);
    // A name the disk-path resolver cannot map is opened as its own UTF-8 text.
    const std::string path = krResolveDiskPath(fileName_).value_or(fileName_.ToUtf8());
    if (!session_->OpenFile(path, limits))
    {
        Fail(int32_t(media::MediaStep::OpenFile));
        return false;
    }
    // Facets are acquired in kFacetOrder, and the first one that fails ends Start.
    for (media::MediaFacet facet : media::kFacetOrder)
        if (!session_->Acquire(facet))
        {
            Fail(int32_t(media::StepOf(facet)));
            return false;
        }
    // playing_ is set before the sink is attached and the session runs; if Run then fails it stays
    // true, but PlayLoop is not entered.
    playing_ = true;
    session_->SetVideoSink(this);
    if (!session_->Run())
    {
        Fail(int32_t(media::MediaStep::Run));
        return false;
    }
    return true;
}

void krMoviePlayer::Enter()
{
    // The backend is the one given to the constructor, else the platform's when the engine has a
    // video device, else this local null backend.
    media::NullMediaBackend nowhere;
    krEngine& engine = krEngine::Global();
    media::MediaBackend& backend = backend_            ? *backend_
                                   : engine.GetVideo() ? media::GetMediaBackend()
                                                       : nowhere;
    if (Start(backend)) PlayLoop();
    // The session is released whether or not Start succeeded; Update waits for exactly this.
    session_.reset();
    // The movie's time is not the next frame's.
    engine.RestartFrameTimer();
}

void krMoviePlayer::PlayLoop()
{
    krEngine& engine = krEngine::Global();
    // Messages are pumped only for a krWindowBase window; with any other window the loop only
    // polls.
    auto* window = dynamic_cast<krWindowBase*>(engine.GetWindow());
    KeyHook hook(*this);
    // The hook is a local, so it is removed before PlayLoop returns.
    AddWindowListener(&hook);
    while (playing_ && engine.IsRunning())
    {
        if (window) window->PumpMessages();
        // A movie that cannot be decoded further is over as well.
        if (session_->WaitForCompletion(kPollMilliseconds) != media::MediaEvent::Timeout) playing_ = false;
    }
    RemoveWindowListener(&hook);
    // The session is stopped and its sink cleared before Enter releases it.
    session_->Stop();
    session_->SetVideoSink(nullptr);
}

void krMoviePlayer::ShowFrame(const media::VideoFrame& frame)
{
    krVideo* video = krEngine::Global().GetVideo();
    // A texture is made for the first frame and whenever the frame size changes; a frame of the
    // same size refills the existing texture.
    if (frameTexture_ == nullptr || frame.width != frameWidth_ || frame.height != frameHeight_)
    {
        if (frameTexture_) frameTexture_->Release(1);
        krTextureDesc desc{};
        desc.Format = krTextureBridge::kFormatArgb;
        desc.Width = desc.AllocWidth = int32_t(frame.width);
        desc.Height = desc.AllocHeight = int32_t(frame.height);
        // One level, allocated at exactly the frame's width and height.
        desc.Levels = 1;
        frameTexture_ =
            krTextureBridge::CreateFilled(video, desc, fileName_, frame.bytes, int32_t(frame.pitch));
        frameWidth_ = frame.width;
        frameHeight_ = frame.height;
    }
    else
        krTextureBridge::Refill(frameTexture_, frame.bytes, int32_t(frame.pitch));
    // If creation failed, frameTexture_ stays null and this frame is not drawn; the next frame
    // tries creation again because the texture is null.
    if (frameTexture_) krTextureBridge::ShowOnBackBuffer(video, frameTexture_);
}

void krMoviePlayer::Update(float)
{
    // While a session is open, Enter is still playing.
    if (session_) return;
    krEngine& engine = krEngine::Global();
    engine.RemoveMLP(this);
    // The player now on top of the stack becomes current; with an empty stack nothing is set.
    if (!engine.GetMLPStack().Empty()) engine.SetMLP(engine.GetMLPStack().Top(), true);
}
