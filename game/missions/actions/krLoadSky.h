#pragma once
// Sets the level's sky: names a sky set (the folder "Skies\<name>") and its
// turn about the vertical axis, and keeps the weather block the editor edits
// and the mission file carries. Once the level has loaded it builds the sky
// and its lens flare; firing puts them into the scene and fires the links.
//
// The trigger keeps the ids of what it added, since the scene deletes those
// (a game reset releases the sky); it deletes only objects it never added. A
// firing before the pre-cache builds them then; a firing while they are still
// in the scene only replicates and fires the links. Peers without a video
// device take the same two entity ids the objects would have had. Main
// thread only.
#include "engine/core/base/krString.h"
#include "game/missions/krTrigger.h"

#include <cstdint>
#include <memory>

class krLensFlare;
class krScene;
class krSky;

class krLoadSky : public krTrigger
{
    KR_CLASS(krLoadSky, krTrigger)
public:
    static constexpr int32_t kRotationVersion = 41;
    static constexpr int32_t kWeatherVersion = 47;
    static constexpr int32_t kDropSplatsVersion = 73;

    static void DeclareMessages(krMessageDeclarer<krLoadSky>& messages);

    krLoadSky();
    ~krLoadSky() override;

    void Write(krSerializeSave& writer) override;
    void Read(krSerializeLoad& reader) override;
    virtual void PreCache();
    virtual void OnTrigger(int32_t instigator);

    // The sky and the flare while they wait to be added; null once added.
    krSky* GetPendingSky() const { return sky_.get(); }
    krLensFlare* GetPendingFlare() const { return flare_.get(); }
    int32_t GetSkyId() const { return skyId_; }
    int32_t GetFlareId() const { return flareId_; }

    krString skySet;
    // Radians about the vertical axis.
    float rotation = 0.0f;
    uint8_t weatherEnabled = 0;
    krString weatherTexture;
    krString weatherShader;
    float density = 15000.0f;
    float fallMagnitude = 1000.0f;
    float windMagnitude = 500.0f;
    float dropSize[2] = {0.0f, 0.0f};
    uint8_t drawDropSplats = 1;

private:
    template <class Fields> void ListFields(Fields& fields);

    void OnGameReset();
    void Build();
    // Whether the sky of the last firing is still in the scene (on a peer
    // without video: whether it would be).
    bool Placed(bool video) const;

    std::unique_ptr<krSky> sky_;
    std::unique_ptr<krLensFlare> flare_;
    int32_t skyId_ = 0;
    int32_t flareId_ = 0;
    // Set by a firing without video, cleared by the reset that would have
    // released the sky.
    bool reserved_ = false;
};
