#pragma once
// Starts the background music. Every music node of a game shares the game's
// music (krMissionMusic): the track a node names, or the music files of the folder tree
// that "MusicPreference" chooses ("Game": the data folder "Music"; "User": the
// user's music folder, else "Music"; anything else: that folder). Tracks are
// streamed, loop, follow the music volume and the node's own, and step with
// the first player's track keys. A node stops its music when it is reset or
// goes, unless a replay is reloading the level (keepMusic). Without a game
// there is no music to share, and a node plays none.
#include "engine/core/scene/krPhaseMessages.h"
#include "game/missions/actions/krMissionMusic.h"
#include "game/missions/krTrigger.h"
#include "platform/os/File.h"

#include <functional>
#include <vector>

class krAudio;
class krSound;

class krPlayMusic : public krTrigger
{
    KR_CLASS(krPlayMusic, krTrigger)
public:
    static void DeclareMessages(krMessageDeclarer<krPlayMusic>& messages);

    // Deeper folders of a music tree are not scanned.
    static constexpr int32_t kMaxScanDepth = 16;

    krPlayMusic() = default;
    ~krPlayMusic() override;

    void Destroy(void* data) override;
    void Write(krSerializeSave& writer) override;
    void Read(krSerializeLoad& reader) override;
    virtual void OnUserInput();
    // The data is not read.
    virtual void OnUpdate(const krUpdateData& update);
    virtual void OnTriggerReset();
    virtual void OnTriggerMessage(int32_t instigator);

    // Builds the playlist when it has at most one entry (or takes the node's own
    // name), then starts the current track on this node.
    void PlayCurrentTrack();
    // Appends the music files of the tree to the playlist: each folder's files
    // by type (Ogg, WMA, MP3, M4A), then its sub-folders in name order. A
    // folder is entered once.
    static void ScanMusicFolder(const krString& folder, std::vector<krString>& playlist);
    // Every active node of the music starts again from a playlist built anew.
    static void RescanAllPlaylists(krMissionMusic& music);
    // Its game's music, kept from the first asking on; null without a game.
    krMissionMusic* Music();

    // The first player's track keys, pressed this frame; filled at start-up by
    // the options (empty slots: never pressed).
    struct TrackKeys
    {
        std::function<bool()> previousPressed;
        std::function<bool()> nextPressed;
    };
    static TrackKeys trackKeys;

    krString musicName;
    float volume = 1.0f;
    uint8_t immediateStop = 0;
    // The track playing on this node; not saved.
    krSound* music = nullptr;
    // The device that loaded the music, which takes it back.
    krAudio* musicAudio_ = nullptr;

private:
    template <class Fields> void ListFields(Fields& fields);
    static void ScanTree(const krString& folder, int32_t depth, std::vector<os::FileIdentity>& entered,
                         std::vector<krString>& playlist);
    static void StepTrack(krMissionMusic& music, int32_t step);
    void Unlist();
    void StopMusic();

    void OnDestroyMessage(uint8_t& data);

    // Kept, so that a node going after its game asks nothing of it: a node
    // that never asked has neither music nor a place in the list.
    krMissionMusic* shared_ = nullptr;
};
