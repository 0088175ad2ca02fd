#pragma once
// What the replay recorder and player use of the session they record and play
// (the game context): the level's layer, the records a replay stores and
// restores, the reload of its missions and the network game that playback
// leaves. Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

class krEngine;
class krEngineServices;
class krGameLayer;
class krReplay;
class krReplayRecorder;
class krString;
struct krMissionMusic;
struct krPlayerSetup;

class krReplaySession
{
public:
    virtual krEngine& GetEngine() const = 0;
    // The engine, configuration variables and script host of the session's game.
    virtual const krEngineServices& Services() const = 0;
    // Null while no level is loaded.
    virtual krGameLayer* GetGameLayer() const = 0;
    virtual std::vector<krPlayerSetup>& GetPlayerSetups() = 0;
    virtual int32_t GetLapCount() const = 0;
    virtual int32_t GetReservedValue() const = 0;
    virtual void SetReplayedCounts(int32_t lapCount, int32_t reservedValue) = 0;
    virtual void LoadMissionList(const std::vector<krString>& missionPaths, bool restart, bool rename,
                                 bool rebuild) = 0;
    // Playback runs without a network game: the connections and their scenes go.
    virtual void LeaveNetworkGame() = 0;
    virtual krReplay* GetReplayPlayer() const = 0;
    // The session takes the player to play (in place of any it held).
    virtual void SetReplayPlayer(std::unique_ptr<krReplay> player) = 0;
    // The recorder has closed its file; when it is the session's, it is no more.
    virtual void ForgetReplayRecorder(const krReplayRecorder* recorder) = 0;
    // The music that plays on through a restart's reload.
    virtual krMissionMusic& GetMissionMusic() = 0;

protected:
    ~krReplaySession() = default;
};
