/*
 * Plays a movie as a main-loop process. Enter picks a media backend, and Start makes a session,
 * opens the file within the video device's texture size, acquires each facet in order and runs it
 * with this object as the video sink. PlayLoop then pumps window messages and polls until the
 * session ends, the engine stops or Enter or Escape is pressed. The session calls ShowFrame with
 * each frame, which is copied into a dynamic texture that is remade when the size changes. Once no
 * session remains, Update takes the process off the engine and activates the next one on the
 * stack.
 */
#include "engine/movie/krMoviePlayer.h"

#include "engine/app/window/krWindowBase.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/core/io/krFileDiskPath.h"
#include "engine/runtime/krEngine.h"
#include "engine/video/D3D9DeviceObject.h"
#include "engine/video/d3d9/D3D9Video.h"
#include "engine/video/krTexture.h"
#include "engine/video/krTextureFill.h"
#include "platform/media/NullMediaBackend.h"

namespace
{

constexpr uint32_t kKeyDown = 0x0100;
constexpr uintptr_t kEnterKey = 0x0D;
constexpr uintptr_t kEscapeKey = 0x1B;
// This is also the longest that window messages wait between pumps.
constexpr uint32_t kPollMilliseconds = 100;
// Texture creation and refill pass the same code, so the two must agree.
constexpr int32_t kArgbFormatCode = 0;

// The console line carries the number of the step that failed.
void Fail(int32_t step)
{
    krConsoleHub::Printf("MovieFail%d", step);
}

// Stretched over the whole back buffer, filtered, then presented. The device's
// surface copy reaches textures only, so this goes to the graphics device.
void ShowOnBackBuffer(krVideo* video, krTexture* frame)
{
    // Only the D3D9 video device can show the frame; with any other device, no device object or no
    // texture, nothing is drawn or presented.
    auto* device = dynamic_cast<D3D9Video*>(video);
    const D3D9DeviceObject* object = frame ? DeviceObjectOf(frame) : nullptr;
    if (device == nullptr || device->GetDevice() == nullptr || object == nullptr) return;
    const gfx::Ref<gfx::Surface> source = object->GetDeviceSurface(0);
    gfx::Ref<gfx::Surface> backBuffer;
    if (source && device->GetDevice()->GetBackBuffer(0, 0, backBuffer) == gfx::Result::Ok)
        device->GetDevice()->StretchRect(source.Get(), nullptr, backBuffer.Get(), nullptr,
                                         gfx::TextureFilter::Linear);
    // Presents even when the source surface or the back buffer was not obtained.
    video->Present();
}

} // namespace

// Listens for key-down messages only.
krMoviePlayer::KeyHook::KeyHook(krMoviePlayer& player) : krWindowListener({kKeyDown}), player_(player) {}

intptr_t krMoviePlayer::KeyHook::OnWindowMessage(krWindow*, uint32_t, uintptr_t wParam, intptr_t)
{
    if (wParam == kEnterKey || wParam == kEscapeKey) player_.StopPlaying();
    return 0;
}

krMoviePlayer::krMoviePlayer(const krString& fileName, media::MediaBackend* backend)
    : fileName_(fileName), backend_(backend)
{
    SetName(krString(u"Unknown MLP"));
}

krMoviePlayer::~krMoviePlayer() = default;

bool krMoviePlayer::Start(media::MediaBackend& backend)
{
    std::string error;
    session_ = backend.CreateSession(error);
    if (!session_)
    {
        Fail(int32_t(media::MediaStep::CreateSession));
        return false;
    }
    krVideo* video = krEngine::Global().GetVideo();
    media::VideoLimits limits;
    // The size limit applies only when the device reports a positive maximum.
    if (video && video->MaxTextureSize > 0)
        limits.maxWidth = limits.maxHeight = uint32_t(video->MaxTextureSize);
    // The resolved disk path when one is found, else the name as given, in UTF-8.
    const std::string path = krResolveDiskPath(fileName_).value_or(fileName_.ToUtf8());
    if (!session_->OpenFile(path, limits))
    {
        Fail(int32_t(media::MediaStep::OpenFile));
        return false;
    }
    // The first facet that fails reports its own step.
    for (media::MediaFacet facet : media::kFacetOrder)
        if (!session_->Acquire(facet))
        {
            Fail(int32_t(media::StepOf(facet)));
            return false;
        }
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
    media::NullMediaBackend nowhere;
    krEngine& engine = krEngine::Global();
    // An explicit backend wins. Without one, the process backend is used when there is video, else
    // the null backend.
    media::MediaBackend& backend = backend_            ? *backend_
                                   : engine.GetVideo() ? media::GetMediaBackend()
                                                       : nowhere;
    if (Start(backend)) PlayLoop();
    // A null session_ marks playback as done, which Update checks. It is reset here, before
    // nowhere goes out of scope.
    session_.reset();
    // The movie's time is not the next frame's.
    engine.RestartFrameTimer();
}

void krMoviePlayer::PlayLoop()
{
    krEngine& engine = krEngine::Global();
    auto* window = dynamic_cast<krWindowBase*>(engine.GetWindow());
    // The hook lives on the stack, so it is removed before the loop returns.
    KeyHook hook(*this);
    AddWindowListener(&hook);
    while (playing_ && engine.IsRunning())
    {
        if (window) window->PumpMessages();
        // A movie that cannot be decoded further is over as well.
        if (session_->WaitForCompletion(kPollMilliseconds) != media::MediaEvent::Timeout) playing_ = false;
    }
    RemoveWindowListener(&hook);
    // Stopping and detaching the sink means the session holds no pointer to this object after the
    // loop.
    session_->Stop();
    session_->SetVideoSink(nullptr);
}

void krMoviePlayer::ShowFrame(const media::VideoFrame& frame)
{
    krVideo* video = krEngine::Global().GetVideo();
    krTexture* texture = frameTexture_.Get();
    // A texture is made on the first frame and remade whenever the frame size changes; otherwise
    // the existing one is refilled.
    if (texture == nullptr || frame.width != frameWidth_ || frame.height != frameHeight_)
    {
        krTextureDesc desc{};
        desc.Format = kArgbFormatCode;
        desc.Width = desc.AllocWidth = int32_t(frame.width);
        desc.Height = desc.AllocHeight = int32_t(frame.height);
        desc.Levels = 1;
        // Written every frame, so kept where the processor writes quickly.
        desc.Dynamic = 1;
        // The old texture is released before the new one is created.
        frameTexture_.Reset(nullptr);
        texture = CreateFilledTexture(video, desc, fileName_, frame.bytes, int32_t(frame.pitch));
        // A failed creation leaves no texture, so the next frame tries again.
        frameTexture_.Reset(texture);
        frameWidth_ = frame.width;
        frameHeight_ = frame.height;
    }
    else
        RefillTexture(*texture, kArgbFormatCode, frame.bytes, int32_t(frame.pitch));
    // Nothing is shown when no texture could be made.
    if (texture) ShowOnBackBuffer(video, texture);
}

void krMoviePlayer::Update(float)
{
    // A session exists only inside Enter, so this waits until playing has finished.
    if (session_) return;
    krEngine& engine = krEngine::Global();
    engine.RemoveMLP(this);
    // The new top of the stack becomes the active process.
    if (!engine.GetMLPStack().Empty()) engine.SetMLP(engine.GetMLPStack().Top(), true);
}
