#pragma once
// Stand-in for the key trigger until the mission triggers are built: the node
// that a key press fires, the one producer of replay records. A press sends the
// node krKeyTriggerFire stamped with the recorder's clock; its handler counts the
// firing and records it while the session records a replay. During playback
// presses are ignored and the recorded firings come from the replay player.
// Its record in a mission is the base part alone. Delete when the key trigger
// lands.
#include "game/missions/krTrigger.h"

#include <cstdint>
#include <functional>

class krScene;

// The recorder's clock when the firing was detected.
KR_MESSAGE_CLASS(krKeyTriggerFire, float)
static_assert(sizeof(krKeyTriggerFire::Payload) == 4);

// What a trigger needs of the replay recorder.
class krFiringRecorder
{
public:
    virtual float GetClock() const = 0;
    virtual int32_t RecordMessage(float time, int32_t targetId, int32_t messageId, const void* payload,
                                  int32_t size, int32_t connection1, int32_t connection2) = 0;

protected:
    ~krFiringRecorder() = default;
};

// The replay side of the session that owns a scene.
struct krKeyTriggerSession
{
    krFiringRecorder* recorder = nullptr;
    bool playingBack = false;
};
// The game session installs it; without one a trigger records nothing.
using krKeyTriggerSessionLookup = krKeyTriggerSession (*)(const krScene* scene);
void SetKeyTriggerSessionLookup(krKeyTriggerSessionLookup lookup);

// Hears every firing a key trigger handles: its entity id and the stamp. An
// empty watcher (the default) hears nothing.
using krKeyTriggerWatcher = std::function<void(int32_t entityId, float stamp)>;
void SetKeyTriggerWatcher(krKeyTriggerWatcher watcher);

class krKeyTriggerStandIn : public krTrigger
{
    KR_CLASS(krKeyTriggerStandIn, krTrigger)
public:
    static void DeclareMessages(krMessageDeclarer<krKeyTriggerStandIn>& messages);

    // The key condition holds.
    void Press();
    int32_t GetFireCount() const { return fireCount_; }
    // The clock carried by the last firing.
    float GetLastStamp() const { return lastStamp_; }

private:
    void OnFire(float* stamp, int32_t size, int32_t connection1, int32_t connection2);
    krKeyTriggerSession Session() const;

    int32_t fireCount_ = 0;
    float lastStamp_ = 0.0f;
};
