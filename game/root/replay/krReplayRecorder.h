#pragma once
// Records one played level into a replay file: the level's set-up, written at
// the first recorded message, and every key-trigger firing with the recording
// clock. Lives in the game context's session scene while the level runs. Main
// thread only.
#include "engine/core/base/krClass.h"
#include "engine/core/scene/krScene.h"
#include "game/base/krFiringRecorder.h"
#include "platform/os/LocalTime.h"

#include <cstdint>
#include <memory>

class krReplaySession;
class krReplay;
class krWriteStream;

class krReplayRecorder : public krMessageReceiver, public krFiringRecorder
{
    KR_CLASS(krReplayRecorder, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<krReplayRecorder>& messages);

    // Opens the file and writes the preamble; a file that no file system takes
    // drops every write. The mission name is not used.
    krReplayRecorder(const krString& fileName, const krString& missionName, krReplaySession* context);
    // Closes the recording when it is still open.
    ~krReplayRecorder() override;

    // Appends one event record; the set-up goes first when not yet written.
    int32_t RecordMessage(float time, int32_t targetId, int32_t messageId, const void* payload, int32_t size,
                          int32_t connection1, int32_t connection2) override;
    float GetClock() const override { return time_; }
    void AddTime(float dt) { time_ += dt; }
    // Closes the file, ends the network game and starts playing the file; the
    // recorder leaves its scene. Returns the player, now the context's.
    krReplay* Finish();
    bool IsOpen() const { return stream_ != nullptr; }

private:
    void OnSceneAdd();
    void OnUpdate() {}
    void WriteRecorderId();
    void WriteReplayHeader();
    // Header when still due, end record, file closed, the context's slot cleared.
    void Close();

    krReplaySession* context_;
    krString fileName_;
    std::unique_ptr<krWriteStream> stream_;
    bool autoFlush_ = false;
    bool headerWritten_ = false;
    bool idWritten_ = false;
    float time_ = 0.0f;
};

// "Replays\<year>-<month>-<day> <hour>-<minute>-<second>-<millisecond>.krReplay",
// plain decimals.
krString ReplayFileName(const os::LocalTime& time);
