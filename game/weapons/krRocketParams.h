#pragma once
// What a rocket weapon tells each rocket it fires: model, speeds, homing,
// damage, lifetime and explosion. Each weapon keeps one record and publishes it
// with its game under its entity id while it is in a scene; a rocket of that
// game is spawned with its launcher's id and copies the record found there.
#include "engine/core/base/krClass.h"
#include "engine/core/base/krString.h"

#include <cstdint>

class krMesh;
class krRunningGame;

struct krRocketParams
{
    krMesh* mesh = nullptr; // the weapon's, loaded while it is in a scene
    krString fireSoundName;
    krString loopSoundName;
    float maximumVelocity = 0.0f; // units per second
    float velocityLerp = 0.0f;    // per second
    float homingLerp = 0.0f;      // per second
    float homingLimitCosine = 0.0f;
    float baseDamage = 0.0f;
    float damageMultiplier = 1.0f;
    int32_t launcherId = 0;
    float lifetime = 0.0f; // a rocket lives twice as long
    krString explosionName = krString(u"Fx\\Explosion.xml");
    int32_t fireType = 0;
    float rechargeTime = 0.0f;
    int32_t side = 0;
    float velocityMultiplier = 1.0f;
    bool destroyOnInvisible = false;
};

// The game's list does not own its records; a game without lookups (no game)
// keeps none.
void RegisterRocketParams(const krRunningGame& game, krRocketParams* record);
// Removes the first entry of the record; nothing when there is none.
void UnregisterRocketParams(const krRunningGame& game, krRocketParams* record);
// The first record in registration order with the launcher id, or null.
krRocketParams* FindRocketParams(const krRunningGame& game, int32_t launcherId);

// Registered; nothing sends or handles it.
KR_MESSAGE_CLASS(krRocketCreated, void)
