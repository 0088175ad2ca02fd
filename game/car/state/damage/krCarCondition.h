#pragma once
// The car's damage and health: what it has left, whether it is wrecked or
// dead, when and how it may be put back on the course, and who hears of its
// fate.
#include "engine/core/math/krVertex.h"

#include <atomic>
#include <cstdint>
#include <vector>

struct krCarCondition
{
    float health = 0.0f;
    float damageFactor = 1.0f;
    int32_t damageStage = -1;
    uint8_t invulnerable = 0;
    uint8_t destroyed = 0;
    uint8_t wreck = 0;
    uint8_t dead = 0;
    uint8_t respawnRequest = 0;
    float respawnCountdown = 0.0f;
    uint8_t respawned = 0;
    // Raised from the collision workers as well: only ever by a maximum.
    std::atomic<float> ghostTime{0.0f};
    float healthGainTimer = 0.0f;
    uint8_t allowRespawn = 0;
    uint8_t allowRespawnUser = 0;
    uint8_t allowRespawnCarStuck = 0;
    uint8_t allowRespawnWrongWay = 0;
    float allowRespawnWrongWayTime = 0.0f;
    uint8_t allowRespawnOcean = 0;
    uint8_t allowRespawnActionObject = 0;
    float killCrashTimer = 0.0f;
    // Writes into destroyHistory so far.
    int32_t historyWrites = 0;
    // One per frame of the wreck test, at least one.
    std::vector<krVertex> destroyHistory;
    // The kill move hit this car: its next update wrecks it.
    uint8_t destroyRequested = 0;
    // The health fractions this car took from others.
    float damageDealt = 0.0f;
    // Entities told of the car's fate; each at most once.
    std::vector<int32_t> listeners;
};
