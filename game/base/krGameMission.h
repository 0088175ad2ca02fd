#pragma once
// The running game's mission: the options it was started with, the game
// settings' values that missions read, and the mission's file, which can be
// replaced or loaded again. Without a game every question has the answer of no
// game and every request does nothing.
#include "engine/core/base/krString.h"
#include "game/base/records/krPlayerVars.h"

#include <cstdint>
#include <memory>
#include <vector>

class krPoliceManager;
class krTargetDirectory;
struct krGameOptions;
struct krLevelSettings;
struct krMissionMusic;

class krGameMission
{
public:
    virtual ~krGameMission() = default;

    // Null without a game.
    virtual krGameOptions* GetGameOptions() const = 0;
    // The game settings' randomness of the race AI's path finding (20 when
    // the settings give none).
    virtual int32_t GetPathRandomizer() const { return 20; }
    // Whether the game settings turn on the lights of cars that missions make.
    virtual bool GetDefaultCarLights() const { return false; }
    // The game settings' player variables, in order; none without a game.
    virtual const std::vector<krPlayerVar>& GetPlayerVars() const;
    // The game's own menu flag: while it is set the menu's continue function
    // is locked. Clear without a game.
    virtual void SetMenuEnabled(bool /*enabled*/) {}
    virtual bool GetMenuEnabled() const { return false; }
    // Loads the mission's level as the game root's StartLevel does.
    virtual void StartLevel(const krString& missionPath, bool restart, bool rename, bool rebuild)
    {
        (void)missionPath, (void)restart, (void)rename, (void)rebuild;
    }
    // The file the running mission was read from; empty without a game.
    virtual krString GetMissionPath() const { return {}; }
    // Ends the running mission and loads this one in its place at the game's
    // next update, as the script command loadscript does; a later request
    // before then replaces it.
    virtual void RequestMission(const krString& missionPath) { (void)missionPath; }
    // What the mission's start node publishes for the next level load; null
    // without a game.
    virtual krLevelSettings* GetLevelSettings() const { return nullptr; }
    // The music the game's music nodes share; null without a game.
    virtual krMissionMusic* GetMissionMusic() const { return nullptr; }
    // The mission's trigger targets; null without a game.
    virtual krTargetDirectory* GetTargetDirectory() const { return nullptr; }
    // Where the game keeps its police manager, empty until the scripts load
    // one; null without a game.
    virtual std::unique_ptr<krPoliceManager>* GetPoliceManagerSlot() { return nullptr; }
};
