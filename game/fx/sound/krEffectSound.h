#pragma once
// The effect file's Sound, also a car model's attachment of the kind "Sound":
// when it enters the scene it plays one of its pattern's files once, or else
// starts a voice of one of its container's sounds at its place. The voice
// follows the component's moves, with their velocity, until it leaves.
#include "engine/core/base/krClass.h"
#include "engine/core/base/krString.h"
#include "engine/core/math/krVertex.h"
#include "engine/core/scene/krPhaseMessages.h"
#include "engine/core/scene/krScene.h"
#include "engine/mesh/krMeshEntityMessages.h"
#include "game/fx/core/krXmlElementHandler.h"

class krAudio;
class krPropertyTable;
class krRunningGame;
class krSound;

class krEffectSound : public krMessageReceiver, public krXmlElementHandler
{
    KR_CLASS(krEffectSound, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<krEffectSound>& messages)
    {
        messages.Handle<krSceneAdd, &krEffectSound::OnSceneAdd>();
        messages.Handle<krSceneDel, &krEffectSound::OnSceneDel>();
        messages.Handle<krManualUpdate, &krEffectSound::OnManualUpdate>();
        messages.Handle<krUpdateOrientation, &krEffectSound::OnUpdateOrientation>();
        messages.Handle<krUpdateEffectVar, &krEffectSound::OnUpdateEffectVar>();
    }

    // Plays from the containers of that game.
    explicit krEffectSound(krRunningGame& game) : game_(game) {}
    // Every setting and the position; no voice.
    krEffectSound(const krEffectSound& other);
    krEffectSound& operator=(const krEffectSound&) = delete;
    // Gives back a voice that no krSceneDel stopped.
    ~krEffectSound() override;

    // Sound (Container, FileName, Looping, Spatial), Pos (OffsetX/Y/Z),
    // Volume (Value, MinRange, MaxRange); a FileName that would leave the
    // mounts is refused here, with a line.
    int32_t OnStartElement(krXmlParseContext& context, const char* name, const char** attributes) override;
    std::unique_ptr<krMessageReceiver> Clone() override { return std::make_unique<krEffectSound>(*this); }
    // A car-model node: Container, OffsetX/Y/Z, Looping, Volume, Min, Max;
    // missing ones read empty or 0.
    void ReadProperties(const krPropertyTable& properties);

    virtual void OnSceneAdd();
    virtual void OnSceneDel();
    virtual void OnManualUpdate(const krManualUpdateData& update);
    virtual void OnUpdateOrientation(const krUpdateOrientationData& data);
    virtual void OnUpdateEffectVar(const krUpdateEffectVarData&) {}

    krSound* GetVoice() const { return voice_; }

    krString containerName;
    // A pattern; when set it wins over the container.
    krString fileName;
    float offset[3] = {0.0f, 0.0f, 0.0f};
    // Before the sound-effect group's volume.
    float volume = 1.0f;
    float minRange = 0.0f;
    float maxRange = 0.0f;
    bool looping = false;
    // Where the component is in the world; w stays 0.
    krVertex position;
    // The temporary sound plays at the position (else without one).
    bool spatial = true;

private:
    void PlayFile();
    void StartVoice();

    krRunningGame& game_;
    krSound* voice_ = nullptr;
    // The device that made the voice, which takes it back.
    krAudio* voiceAudio_ = nullptr;
};
