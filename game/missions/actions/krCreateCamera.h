#pragma once
// The mission node of a scripted shot: fired, it becomes the game's scripted
// camera, may switch the local players' cameras to its mode aimed at a target,
// and on every update moves them along its track from the start pose to the
// end pose, both seen from the frame of its target entity (or of the last
// entity the target node stands for; none: the world). When the whole track
// is done it fires its links. A newer scripted camera takes over at the next
// update. Along the track it keeps visibility samples, computed by the key
// frame build (viscams), that the world renders with while the shot runs.
// Main thread only.
#include "engine/core/scene/krPhaseMessages.h"
#include "engine/core/scene/krSceneListener.h"
#include "game/missions/actions/krCameraTrack.h"
#include "game/missions/krTrigger.h"
#include "game/world/vis/krVisNode.h"

#include <cstdint>

class krRunningGame;

class krCreateCamera : public krTrigger
{
    KR_CLASS(krCreateCamera, krTrigger)
public:
    // The camera mode that leaves the players' cameras as they are.
    static constexpr int32_t kKeepModes = 13;
    // The key frame build gives up after this many steps of 0.1 s.
    static constexpr int32_t kMaxKeyFrameSteps = 100000;

    static void DeclareMessages(krMessageDeclarer<krCreateCamera>& messages);

    krCreateCamera();
    // Neither the game's scripted camera nor the world's visibility override
    // is left pointing at the node.
    ~krCreateCamera() override;

    void Destroy(void* data) override;
    void Write(krSerializeSave& writer) override;
    void Read(krSerializeLoad& reader) override;
    virtual void Reset();
    virtual void OnTriggerMessage(int32_t instigator);
    virtual void OnUpdate(const krUpdateData& step);
    virtual void GetOrientation(krTriggerOrientationData& pose);
    virtual void OnTriggerRender();

    krCameraTrack::Sample EvaluateTrack(float t) const { return track.Evaluate(t); }
    // Recomputes the visibility samples at the key poses of the track against
    // the loaded level; without one they stay empty.
    void BuildKeyFrames();

    uint8_t active = 0;
    float elapsed = 0.0f;
    int32_t target = 0;
    int32_t mode = kKeepModes;
    krCameraTrack track;
    krVisNode samples;
    int32_t visStamp = 0;
    int32_t activationScriptDepth = 0;

private:
    template <class Fields> void ListFields(Fields& fields);

    // Entities that leave the node's scene leave its samples, which would
    // otherwise point at them.
    class SampleWatch : public krSceneListener
    {
    public:
        explicit SampleWatch(krVisNode& samples) : samples_(samples) {}
        void OnEntityAdded(krMessageReceiver*) override {}
        void OnEntityDetached(krMessageReceiver* entity) override { samples_.Forget(entity); }
        void OnEntityRemoved(krMessageReceiver* entity) override { samples_.Forget(entity); }

    private:
        krVisNode& samples_;
    };

    // Empty samples, and the node watching its scene for what they hold.
    void ClearSamples();
    void WatchSamples();
    // The samples' record; a record that does not match the loaded level
    // leaves none, one that does not fit the dump ends the read.
    void ReadSamples(krSerializeLoad& reader);

    SampleWatch sampleWatch_{samples};
    // The game in which the node made itself the scripted camera; the
    // destructor clears what it set there.
    krRunningGame* firedIn_ = nullptr;

    // The shot's reference frame: the target's pose, or that of the last
    // entity the target stands for, else the world's.
    void ReferenceFrame(krVertex& position, krQuaternion& orientation) const;
    // Clears the scripted camera and the visibility override where they are
    // this node's.
    void ClearGameState(krRunningGame* game);

    void OnDestroy();
    void OnRender();
};
