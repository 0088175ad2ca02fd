#pragma once
// The kinds of game and the options a game start chooses; every rung of the
// game reads them through the running game.
#include <cstdint>

class krPropertyTable;

enum krGameType : int32_t
{
    krGameTypeNone = 0,
    krGameTypeRace = 1,
    krGameTypeStuntman = 2,
    krGameTypeBigbattle = 3,
    krGameTypeBattle = 4,
    krGameTypeMonsterTrucks = 5,
    krGameTypeSpeed = 6,
    krGameTypeNightshift = 7,
    krGameTypeOffroad = 8,
};

// Set by the game start commands.
struct krGameOptions
{
    int32_t gameType = krGameTypeNone;
    bool boostHealing = false;
    float damageMultiplier = 0.0f;
};

// The game type as everything that depends on it reads it: the settings'
// variable "ForcedGameType" when it is set, which then also becomes the
// options' type; otherwise the options' type (none without options). A game's
// objects ask through their game (krRunningGame.h).
int32_t CurrentGameType(const krPropertyTable& settings, krGameOptions* options);
// The same read only, for handlers on collision workers: nothing is written.
int32_t PeekGameType(const krPropertyTable& settings, const krGameOptions* options);
