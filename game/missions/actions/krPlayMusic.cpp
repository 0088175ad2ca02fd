/*
 * A firing lists the node in the game's shared music state and starts the current track. The track
 * is the node's own name, or a pick from a playlist built by scanning a folder chosen by the
 * MusicPreference setting. Each update moves to the next track when the stream finishes, and the
 * previous and next keys step through the playlist while no script menu is open. Reset, destroy
 * and the destructor all stop the music. Stopping releases the sound and advances the shared
 * track, except while a replay keeps the music.
 */
#include "game/missions/actions/krPlayMusic.h"

#include "engine/app/lua/krLuaHost.h"
#include "engine/core/config/krPropertyTable.h"
#include "engine/core/io/krFile.h"
#include "engine/core/math/krRandom.h"
#include "engine/core/scene/krPhaseMessages.h"
#include "engine/devices/audio/krAudio.h"
#include "engine/runtime/krEngine.h"
#include "game/base/krScriptMenus.h"
#include "game/missions/krNodeFields.h"
#include "game/missions/krSerializeLoad.h"
#include "game/missions/krSerializeSave.h"
#include "platform/os/UserFolders.h"

#include <algorithm>
#include <string>
#include <utility>

namespace
{
// From this version records carry the immediateStop flag.
constexpr int32_t kImmediateStop = 69;
// Older records carry a name that was never meant to play.
constexpr int32_t kMusicName = 85;

// A disk path in the engine's spelling, '\' between the names, which debug mode
// does not take for a misspelt data name.
krString EngineSpelling(const std::string& diskPath)
{
    // For example, "C:/Users/Music" becomes "C:\Users\Music".
    std::u16string text(krString::FromUtf8(diskPath.c_str()).View());
    std::replace(text.begin(), text.end(), u'/', u'\\');
    return krString(std::u16string_view(text));
}
} // namespace

krPlayMusic::TrackKeys krPlayMusic::trackKeys;

void krPlayMusic::DeclareMessages(krMessageDeclarer<krPlayMusic>& messages)
{
    messages.Handle<krUserInput, &krPlayMusic::OnUserInput>();
    messages.Handle<krUpdate, &krPlayMusic::OnUpdate>();
    messages.Handle<krTriggerDestroy, &krPlayMusic::OnDestroyMessage>();
    messages.Handle<krTriggerReset, &krPlayMusic::OnTriggerReset>();
    messages.Handle<krTriggerMessage, &krPlayMusic::OnTriggerMessage>();
}

krPlayMusic::~krPlayMusic()
{
    Unlist();
    StopMusic();
}

krMissionMusic* krPlayMusic::Music()
{
    // Fetched once and kept; while the game has none, the next call asks again.
    if (!shared_) shared_ = Game().GetMissionMusic();
    return shared_;
}

void krPlayMusic::Unlist()
{
    // Removes every entry for this node; does nothing when the shared state was never fetched.
    if (shared_) std::erase(shared_->activeNodes, this);
}

void krPlayMusic::StepTrack(krMissionMusic& shared, int32_t step)
{
    // An empty playlist has no track to step to; the next start builds it.
    int32_t& current = shared.currentTrack;
    if (shared.playlist.empty())
    {
        current = 0;
        return;
    }
    const int32_t count = int32_t(shared.playlist.size());
    // Wraps both ways; for example, with three tracks, stepping back from 0 gives 2 and stepping
    // forward from 2 gives 0.
    current = step < 0 ? (current == 0 ? count - 1 : current - 1) : (current + 1) % count;
}

void krPlayMusic::StopMusic()
{
    if (!music) return;
    krMissionMusic* shared = Music();
    // While keepMusic is raised, the sound keeps playing and this node still holds it.
    if (!shared || shared->keepMusic) return;
    music->Stop();
    // The sound goes back to the audio object that loaded it.
    if (musicAudio_) musicAudio_->ReleaseSound(music);
    // Stopping advances the shared track, so the next start plays the one after.
    StepTrack(*shared, 1);
    music = nullptr;
    musicAudio_ = nullptr;
}

void krPlayMusic::Destroy(void* data)
{
    // The music stops before the base trigger's destroy runs.
    StopMusic();
    krTrigger::Destroy(data);
}

template <class Fields> void krPlayMusic::ListFields(Fields& fields)
{
    fields.String(musicName);
    fields.Float(volume);
    fields.Int8(immediateStop, kImmediateStop);
}

void krPlayMusic::Write(krSerializeSave& writer)
{
    krNodeFieldWriter fields(writer);
    ListFields(fields);
    krTrigger::Write(writer);
}

void krPlayMusic::Read(krSerializeLoad& reader)
{
    krNodeFieldReader fields(reader);
    ListFields(fields);
    // Names read from records older than kMusicName are dropped, so those nodes play from the
    // playlist.
    if (reader.dataVersion < kMusicName) musicName = krString();
    krTrigger::Read(reader);
}

void krPlayMusic::OnTriggerMessage(int32_t instigator)
{
    if (!enabled) return;
    ReplicateTriggerFire(GetEntityId(), instigator);
    krMissionMusic* shared = Music();
    if (shared && Game().GetAudio())
    {
        std::vector<krPlayMusic*>& active = shared->activeNodes;
        // A node is listed once however often it fires, but every firing restarts the current
        // track.
        if (std::find(active.begin(), active.end(), this) == active.end()) active.push_back(this);
        PlayCurrentTrack();
    }
    Fire(false);
}

void krPlayMusic::PlayCurrentTrack()
{
    krAudio* audio = Game().GetAudio();
    krMissionMusic* shared = Music();
    if (!audio || !shared) return;
    std::vector<krString>& playlist = shared->playlist;
    int32_t& currentTrack = shared->currentTrack;
    // A node with its own name replaces the whole shared playlist with that one track.
    if (!musicName.IsEmpty())
    {
        playlist = {musicName};
        currentTrack = 0;
    }
    else if (playlist.size() <= 1)
    {
        // Only a playlist of one track or none is rebuilt from the preference; a longer one is
        // kept along with its index.
        const krProperty& preference = Game().GetSettings().Get(u"MusicPreference");
        // When the setting is absent, the game's Music folder is scanned.
        const krString choice = preference.IsPresent() ? preference.GetValue() : krString(u"Game");
        playlist.clear();
        if (choice.Equals(krString(u"Game")))
            ScanMusicFolder(krString(u"Music"), playlist);
        else if (choice.Equals(krString(u"User")))
        {
            // The user's own folder, as the system names it, is read outside the mounts.
            const std::string folder = os::GetUserMusicFolder();
            if (!folder.empty())
            {
                ApproveReadsBelow(EngineSpelling(folder));
                ScanMusicFolder(EngineSpelling(folder), playlist);
            }
            // Falls back to the game's folder when the user folder is unknown or holds no music.
            if (playlist.empty()) ScanMusicFolder(krString(u"Music"), playlist);
        }
        else
            ScanMusicFolder(choice, playlist);
        // One empty entry keeps the indexing below valid when no file was found.
        if (playlist.empty()) playlist.emplace_back();
        // A negative remainder here would be caught by the range check below.
        currentTrack = RandomInt() % int32_t(playlist.size());
    }
    // Also catches an index left out of range by a shorter playlist.
    if (currentTrack < 0 || currentTrack >= int32_t(playlist.size())) currentTrack = 0;
    const krString track = playlist[size_t(currentTrack)];
    // A sound that is already held is stopped and released without stepping the track, unlike in
    // StopMusic.
    if (music)
    {
        music->Stop();
        audio->ReleaseSound(std::exchange(music, nullptr));
    }
    // A fresh sound is loaded each time, and its audio object is kept so that this sound can be
    // released later.
    music = audio->LoadSound(track, false, true);
    musicAudio_ = audio;
    MusicVolumeGroup().AddChild(music);
    music->Play(-1);
    if (krSoundDecoder* stream = music->GetStream()) stream->SetLoopCount(-1);
}

void krPlayMusic::ScanMusicFolder(const krString& folder, std::vector<krString>& playlist)
{
    std::vector<os::FileIdentity> entered;
    ScanTree(folder, 0, entered, playlist);
}

void krPlayMusic::ScanTree(const krString& folder, int32_t depth, std::vector<os::FileIdentity>& entered,
                           std::vector<krString>& playlist)
{
    // Links may lead back up the tree, and a preference may name the root of
    // the disk: each folder is entered once, and only so deep.
    if (depth > kMaxScanDepth) return;
    // A folder without an identity is still scanned but cannot be recognised when reached again.
    if (const std::optional<os::FileIdentity> identity = GetFolderIdentity(folder))
    {
        if (std::find(entered.begin(), entered.end(), *identity) != entered.end()) return;
        entered.push_back(*identity);
    }
    // Within each folder, all OGG files come first, then WMA, MP3 and M4A.
    for (const char16_t* pattern : {u"%ls\\*.OGG", u"%ls\\*.WMA", u"%ls\\*.MP3", u"%ls\\*.M4A"})
    {
        krStringArray files;
        ListFiles(files, krString::Format(pattern, folder), true, true);
        playlist.insert(playlist.end(), files.begin(), files.end());
    }
    krStringArray folders;
    // Each name this pattern lists is scanned as a subfolder one level deeper.
    ListFiles(folders, krString::Format(u"%ls\\*.", folder), true, true);
    for (const krString& sub : folders)
        ScanTree(sub, depth + 1, entered, playlist);
}

void krPlayMusic::RescanAllPlaylists(krMissionMusic& shared)
{
    for (krPlayMusic* node : std::vector<krPlayMusic*>(shared.activeNodes))
    {
        // The playlist is cleared before each node, so each node without its own name rebuilds it;
        // the last node's list and track remain shared.
        shared.playlist.clear();
        node->PlayCurrentTrack();
    }
}

void krPlayMusic::OnUpdate(const krUpdateData&)
{
    if (!music) return;
    const krSoundDecoder* stream = music->GetStream();
    // A finished stream advances the shared track and starts the next one, and this update sets no
    // volume.
    if (stream && stream->IsFinished())
    {
        if (krMissionMusic* shared = Music()) StepTrack(*shared, 1);
        PlayCurrentTrack();
        return;
    }
    // The volume is set on every update, so a change to it takes effect during play.
    music->SetVolume(volume);
}

void krPlayMusic::OnUserInput()
{
    // The track keys do nothing while a script menu is open.
    if (IsScriptMenuOpen(Game().GetScriptHost())) return;
    krMissionMusic* shared = Music();
    if (!shared) return;
    // Either key hook may be unset; both pressed in one input step back and then forward,
    // restarting the sound twice.
    if (trackKeys.previousPressed && trackKeys.previousPressed())
    {
        StepTrack(*shared, -1);
        PlayCurrentTrack();
    }
    if (trackKeys.nextPressed && trackKeys.nextPressed())
    {
        StepTrack(*shared, 1);
        PlayCurrentTrack();
    }
}

void krPlayMusic::OnTriggerReset()
{
    // The node leaves the shared list before its music stops.
    Unlist();
    StopMusic();
}

void krPlayMusic::OnDestroyMessage(uint8_t& data)
{
    Destroy(&data);
}
