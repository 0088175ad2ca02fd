#pragma once
// Plays a replay file: restores the recorded set-up into the game context,
// restarts the level from the recorded mission scripts, and delivers each
// recorded message to its entity once the playback clock reaches its time.
// Everything else runs again inside the restarted level. Lives in the session
// scene; main thread only.
#include "engine/core/base/krClass.h"
#include "engine/core/scene/krPhaseMessages.h"
#include "game/root/replay/krReplayFile.h"

#include <cstdint>
#include <vector>

class krReplaySession;

class krReplay : public krMessageReceiver
{
    KR_CLASS(krReplay, krMessageReceiver)
public:
    static constexpr float kCameraSwitchTime = 10.0f;

    static void DeclareMessages(krMessageDeclarer<krReplay>& messages);

    // Reads the whole file and restores its set-up into the context. A file
    // that is not a replay, or does not fit, gives an empty player and leaves
    // the context as it was.
    krReplay(const krString& fileName, krReplaySession* context);

    // Delivers the events that are due, then moves the clock up to the end time.
    // Nothing while a restart reloads the level.
    void Advance(float dt);
    // Loads the level again from the recorded scripts, then rewinds to 0.
    // Without scripts the running level goes on.
    void Restart();
    // Plays forward, or back from a restart, to the time (at most the end time)
    // on the world clock.
    void SeekTo(float time);
    // At the end with looping asked for, and not inside a restart or a seek;
    // a player that ends at 0 never loops.
    bool WantsLoopSeek() const;

    float GetClock() const { return clock_; }
    float GetEndTime() const { return endTime_; }
    const std::vector<krString>& GetScripts() const { return scripts_; }
    const std::vector<krReplayEvent>& GetEvents() const { return events_; }

    bool LoopAtEnd = false;

private:
    void OnUserInput();
    void OnUpdate() {}
    void SwitchCameras();

    krReplaySession* context_;
    std::vector<krString> scripts_;
    std::vector<krReplayEvent> events_;
    size_t nextEvent_ = 0;
    float cameraCountdown_ = kCameraSwitchTime;
    float clock_ = 0.0f;
    float endTime_ = 0.0f;
    // Inside a restart or a seek.
    int32_t busy_ = 0;
    bool restarting_ = false;
};
