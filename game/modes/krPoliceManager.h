#pragma once
// Police pursuit: one attention level, kept by the manager, that mission
// scripts raise and that decays with every menu update, police units that the
// manager asks the mission to spawn as the level passes 3, 6 and 9.9 (through
// the mission's targets "SpawnPolice<i>", "RemovePolice<i>"), and a timer that
// runs while a unit is near the player, slower the faster the player drives,
// and fails the mission ("MissionFailed") once past its limit. The manager is
// a menu function: HUD elements that name it update it and show its value.
// loadtheheavyfunctions makes it for the script's game, which keeps it, and
// adds the commands policeattentionincrease, policenearby and policereset,
// which reach the manager of their script's game. Main thread only.
#include "engine/menu/krMenuFuncMessages.h"
#include "game/base/krRunningGame.h"

#include <cstdint>
#include <vector>

class krLuaHost;
struct lua_State;

struct krPoliceUnit
{
    uint8_t spawned = 0;
    uint8_t nearby = 0;
};

struct krPoliceState
{
    float attention = 0.0f;
    float attentionMax = 10.0f;
    float failTimer = 0.0f;
    float failTimerMax = 10.0f;
    std::vector<krPoliceUnit> units;
};

class krPoliceManager : public krMessageReceiver
{
    KR_CLASS(krPoliceManager, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<krPoliceManager>& messages);

    krPoliceManager() = default;
    // Menu items that name its class no longer reach it.
    ~krPoliceManager() override;
    krPoliceManager(const krPoliceManager&) = delete;
    krPoliceManager& operator=(const krPoliceManager&) = delete;

    // The decay per update, the timer's drive from the player's speed and its
    // cool-down rate.
    virtual void Update(float dt);
    // "Mode" 1: the timer's share of its limit; otherwise the level's.
    virtual void GetValue(krMenuValueData& value);

    // Its settings back at their defaults, three more units, the level and the
    // timer from 0; the player's speed is game's from now on.
    void Load(krRunningGame& game);
    krRunningGame& Game() const { return *game_; }

    // The commands' work. A non-finite amount changes nothing; units out of
    // range are ignored; index -1 resets everything.
    void IncreaseAttention(float amount);
    void SetNearby(int32_t unit, bool nearby);
    void Reset(int32_t unit);

    static constexpr float kAttentionDecay = 0.005f;
    static constexpr float kSpeedFactor = 1.0f;
    static constexpr float kTimerCoolDown = 1.0f;
    float attentionDecay = kAttentionDecay;
    float speedFactor = kSpeedFactor;
    float timerCoolDown = kTimerCoolDown;
    krPoliceState state;

private:
    void OnMenuUpdate(const krGameMenuUpdateData& update);

    krRunningGame* game_ = &NoRunningGame();
};

// loadtheheavyfunctions: the manager of the host's game (made the first time,
// kept by the game until it ends) loaded for that game and registered as its
// class's menu function, and the three commands in the host. Without a game
// only the commands, which then reach no manager; null then.
krPoliceManager* LoadPoliceManager(krLuaHost& host);
// The manager the host's game keeps; null before a load and without a game.
krPoliceManager* FindPoliceManager(lua_State* state);
