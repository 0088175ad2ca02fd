/*
 * Plays back a replay file. The constructor reads the file through ReadReplayFile and pushes its
 * set-up into the session. Advance hands each due event to its target entity in recorded order as
 * the clock moves. Restart reloads the level from the stored scripts and rewinds. SeekTo moves
 * forward on the world clock, restarting first when the target lies behind. busy_, counted by
 * BusyScope, stops a seek from starting while a restart or seek runs, and restarting_ holds
 * Advance still during the reload.
 */
#include "game/root/replay/krReplay.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/core/io/krFile.h"
#include "engine/core/io/krReadStream.h"
#include "engine/core/math/krRandom.h"
#include "engine/core/scene/krScene.h"
#include "engine/runtime/krEngine.h"
#include "game/camera/krEntityCamera.h"
#include "game/missions/actions/krMissionMusic.h"
#include "game/root/layer/krGameLayer.h"
#include "game/root/replay/krReplaySession.h"

#include <algorithm>

namespace
{
// Guards the player's re-entry: a restart or seek asked for meanwhile waits.
class BusyScope
{
public:
    explicit BusyScope(int32_t& busy) : busy_(busy) { ++busy_; }
    ~BusyScope() { --busy_; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    int32_t& busy_;
};

// A size of zero or less gives no bytes, which ReadReplayFile rejects as too short. A short read
// shrinks the vector to what arrived, and a negative count empties it.
std::vector<uint8_t> ReadWholeFile(const krString& fileName)
{
    const std::unique_ptr<krReadStream> stream = OpenFileRead(fileName);
    const int32_t size = stream->GetSize();
    if (size <= 0) return {};
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    bytes.resize(size_t(std::max(stream->Read(bytes.data(), size), 0)));
    return bytes;
}
} // namespace

void krReplay::DeclareMessages(krMessageDeclarer<krReplay>& messages)
{
    messages.Handle<krUserInput, &krReplay::OnUserInput>();
    messages.Handle<krUpdate, &krReplay::OnUpdate>();
}

krReplay::krReplay(const krString& fileName, krReplaySession* context) : context_(context)
{
    const std::vector<uint8_t> bytes = ReadWholeFile(fileName);
    std::optional<krReplayContents> contents = ReadReplayFile(bytes, fileName);
    // An unreadable file leaves endTime_ at 0 and LoopAtEnd false, so this player never loops.
    if (!contents) return;
    scripts_ = std::move(contents->scripts);
    events_ = std::move(contents->events);
    endTime_ = contents->endTime;
    context_->SetReplayedCounts(contents->lapCount, contents->reservedValue);
    ApplyReplayPlayers(contents->players, context_->GetPlayerSetups());
    LoopAtEnd = true;
}

void krReplay::Advance(float dt)
{
    // The reload's own update would hand what is due at the old clock to the
    // new level, and the rewind would then hand it over again.
    if (restarting_) return;
    // Events at or before the current clock go out before the clock moves, so an event at time 0
    // is delivered on the first Advance. An event whose target is gone is still consumed.
    while (nextEvent_ < events_.size() && clock_ >= events_[nextEvent_].time)
    {
        krReplayEvent& event = events_[nextEvent_++];
        if (krMessageReceiver* target = krScene::GetEntity(GetOwnerScene(), event.targetId))
            target->HandleMessage(event.messageId, event.payload.empty() ? nullptr : event.payload.data(),
                                  int32_t(event.payload.size()), event.connection1, event.connection2);
    }
    // Clamping to endTime_ lets WantsLoopSeek and OnUserInput compare clock_ with endTime_
    // exactly.
    clock_ = std::min(clock_ + dt, endTime_);
    cameraCountdown_ -= dt;
    if (cameraCountdown_ < 0.0f)
    {
        SwitchCameras();
        cameraCountdown_ = kCameraSwitchTime;
    }
}

void krReplay::SwitchCameras()
{
    // A result of 5 to 8 becomes 9, so for non-negative RandomInt values mode 9 comes up four
    // times as often as each of modes 0 to 4.
    int32_t mode = RandomInt() % 9;
    if (mode >= 5) mode = 9;
    krGameLayer* layer = context_->GetGameLayer();
    if (!layer) return;
    for (krPlayerSlot& slot : layer->PlayerSlots)
        if (slot.camera) slot.camera->SetCameraMode(mode);
}

void krReplay::Restart()
{
    if (scripts_.empty())
    {
        krConsoleHub::Printf("^1Replay: no mission scripts to restart from; the level goes on");
        return;
    }
    BusyScope busy(busy_);
    restarting_ = true;
    // The music plays on through the reload.
    krMissionMusic& music = context_->GetMissionMusic();
    // keepMusic is set only for the length of the reload.
    music.keepMusic = 1;
    context_->LoadMissionList(scripts_, true, true, true);
    music.keepMusic = 0;
    restarting_ = false;
    clock_ = 0.0f;
    nextEvent_ = 0;
}

void krReplay::SeekTo(float time)
{
    if (busy_ > 0) return;
    BusyScope busy(busy_);
    const float target = std::min(time, endTime_);
    // A seek from 30 to 10, for example, restarts to clock 0 and then advances the world by 10.
    if (clock_ > target) Restart();
    // The world clock itself: no pause rule or frame-time override applies.
    krGameLayer* layer = context_->GetGameLayer();
    if (layer && layer->World) layer->World->Advance(target - clock_);
    context_->GetEngine().RestartFrameTimer();
}

bool krReplay::WantsLoopSeek() const
{
    // endTime_ > 0 keeps a player that read no file from looping.
    return LoopAtEnd && busy_ == 0 && endTime_ > 0.0f && clock_ == endTime_;
}

void krReplay::OnUserInput()
{
    // Input at the end rewinds to the start; the clock is past 0, so this restarts the level.
    if (clock_ == endTime_) SeekTo(0.0f);
}
