#pragma once
// A movie as a main-loop process. Enter plays the file to its end before it
// returns: the engine frame stands still meanwhile, only the window's messages
// are handled, and Enter or Escape ends playback early. Each due frame is
// spread over the back buffer and presented. Pushed on the MLP stack, the
// process leaves it at its first Update after playing.
#include "engine/app/window/krWindowListener.h"
#include "engine/runtime/krMLP.h"
#include "engine/video/krTexture.h"
#include "platform/media/MediaSession.h"

#include <cstdint>
#include <memory>

class krMoviePlayer : public krMLP, private media::VideoSink
{
public:
    // fileName: an operating-system path, any letter case; the engine's
    // archives are not searched. backend null: the process's own, or none that
    // can play when the engine has no video device.
    explicit krMoviePlayer(const krString& fileName, media::MediaBackend* backend = nullptr);
    ~krMoviePlayer() override;

    void Update(float dt) override;
    void Enter() override;

    bool IsPlaying() const { return playing_; }
    // Ends playback at the next turn of the loop.
    void StopPlaying() { playing_ = false; }
    const krString& GetFileName() const { return fileName_; }

private:
    class KeyHook : public krWindowListener
    {
    public:
        explicit KeyHook(krMoviePlayer& player);
        intptr_t OnWindowMessage(krWindow* window, uint32_t message, uintptr_t wParam,
                                 intptr_t lParam) override;

    private:
        krMoviePlayer& player_;
    };

    // False with the step's console line when a start step fails.
    bool Start(media::MediaBackend& backend);
    void PlayLoop();
    void ShowFrame(const media::VideoFrame& frame) override;

    krString fileName_;
    media::MediaBackend* backend_;
    std::unique_ptr<media::MediaSession> session_;
    bool playing_ = false;
    krTextureRef frameTexture_;
    uint32_t frameWidth_ = 0;
    uint32_t frameHeight_ = 0;
};
