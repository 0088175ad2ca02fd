#pragma once
// A level-placed ambient sound: a point with a distance range that plays the
// files "Audio\Ambient\<name>*.WAV". One file loops, positioned, in the sound
// effects group; several play one at a time in random order, each followed by
// a pause of 5 to 10 seconds; none leaves the emitter silent. The first pick
// is one draw of the shared sequence, at the first update; the pauses and later
// picks, whose moments follow the audio clock, come from a sequence of the
// emitter's own seeded by it, so sounds ending never move a seeded race.
//
// The emitter hears of a one-shot's end through its krSoundEvent part. The
// audio device forgets it when the emitter goes, so a one-shot still playing
// then never calls back.
#include "engine/core/base/krClass.h"
#include "engine/core/base/krString.h"
#include "engine/core/base/krStringArray.h"
#include "engine/core/math/krRandom.h"
#include "engine/core/math/krVertex.h"
#include "engine/core/scene/krPhaseMessages.h"
#include "engine/devices/audio/krSoundSource.h"
#include "game/base/krGameMember.h"

#include <vector>

class krGameLayer;
class krSound;

class krAmbientSound : public krMessageReceiver, public krSoundEvent, public krGameMember
{
    KR_CLASS(krAmbientSound, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<krAmbientSound>& messages)
    {
        messages.Handle<krUpdate, &krAmbientSound::Update>();
    }

    // A one-shot that never reports its end is retried after this long.
    static constexpr float kNoEndTimeout = 100.0f;

    // Plays on the game's audio device.
    krAmbientSound(krRunningGame& game, krGameLayer* layer) : layer(layer), game_(game) {}
    // The looped sound goes back to the device; the device forgets the event.
    ~krAmbientSound() override;

    // Lists the files of the name and starts the loop when there is one. A name
    // that could reach other files (a folder separator, "..", a wildcard) leaves
    // the emitter silent, with a line. Called once, after the position and the
    // distances are set.
    void Load(const krString& ambientName);
    virtual void Update(const krUpdateData& update);
    void OnFinished() override;
    krRunningGame& Game() const override { return game_; }

    krGameLayer* layer;
    krVertex position;
    float minDistance = 0.0f;
    float maxDistance = 0.0f;
    krString name;
    krStringArray files;
    krSound* loop = nullptr;
    float timer = 0.0f;

private:
    int DrawPick();

    krRunningGame& game_;
    krRandomSequence ownDraws;
    bool picked = false;
};
