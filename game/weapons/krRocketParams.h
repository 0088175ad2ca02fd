#pragma once
// What a rocket weapon tells each rocket it fires: model, speeds, homing,
// damage, lifetime and explosion. Each weapon keeps one record and publishes it
// in a program-wide registry under its entity id while it is in a scene; a
// rocket is spawned with its launcher's id and copies the record found there.
#include "engine/core/base/krClass.h"
#include "engine/core/base/krString.h"

#include <cstdint>

class krMesh;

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

// The registry does not own its records.
void RegisterRocketParams(krRocketParams* record);
// Removes the first entry of the record; nothing when there is none.
void UnregisterRocketParams(krRocketParams* record);
// The first record in registry order with the launcher id, or null.
krRocketParams* FindRocketParams(int32_t launcherId);

// Registered; nothing sends or handles it.
KR_MESSAGE_CLASS(krRocketCreated, void)
