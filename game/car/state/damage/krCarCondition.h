#pragma once
// The car's damage and health: what it has left, whether it is wrecked or
// dead, when and how it may be put back on the course, and who hears of its
// fate.
#include "engine/core/math/krVertex.h"

#include <atomic>
#include <cstdint>
#include <vector>

// The fields, reached only by the car and by tests' set-ups (krCarInternals).
struct krCarConditionFields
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

class krCarCondition : private krCarConditionFields
{
public:
    float Health() const { return health; }
    float DamageFactor() const { return damageFactor; }
    int32_t DamageStage() const { return damageStage; }
    uint8_t Invulnerable() const { return invulnerable; }
    uint8_t Destroyed() const { return destroyed; }
    uint8_t Wreck() const { return wreck; }
    uint8_t Dead() const { return dead; }
    uint8_t RespawnRequest() const { return respawnRequest; }
    float RespawnCountdown() const { return respawnCountdown; }
    uint8_t Respawned() const { return respawned; }
    const std::atomic<float>& GhostTime() const { return ghostTime; }
    float HealthGainTimer() const { return healthGainTimer; }
    uint8_t AllowRespawn() const { return allowRespawn; }
    uint8_t AllowRespawnUser() const { return allowRespawnUser; }
    uint8_t AllowRespawnCarStuck() const { return allowRespawnCarStuck; }
    uint8_t AllowRespawnWrongWay() const { return allowRespawnWrongWay; }
    float AllowRespawnWrongWayTime() const { return allowRespawnWrongWayTime; }
    uint8_t AllowRespawnOcean() const { return allowRespawnOcean; }
    uint8_t AllowRespawnActionObject() const { return allowRespawnActionObject; }
    float KillCrashTimer() const { return killCrashTimer; }
    int32_t HistoryWrites() const { return historyWrites; }
    const std::vector<krVertex>& DestroyHistory() const { return destroyHistory; }
    uint8_t DestroyRequested() const { return destroyRequested; }
    float DamageDealt() const { return damageDealt; }
    const std::vector<int32_t>& Listeners() const { return listeners; }

private:
    friend class krNewCar;
    friend struct krCarInternals;
};
