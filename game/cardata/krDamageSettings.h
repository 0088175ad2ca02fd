#pragma once
// The damage part of a car's settings: the damage stages of the chassis model
// and the detachable damage objects with their hinges.
#include "engine/core/base/krString.h"
#include "engine/core/math/krVertex.h"

#include <cstdint>

// One damage stage; index 0 is the intact one.
struct krDamageRange
{
    // The health at or below which the stage applies.
    float HP = 0.0f;
    // The stage of the chassis model to show.
    int32_t DamageModel = 0;
    krString EffectVar;
    krString SpawnEffect;
    krString HUDTexture;
};

// A hinge joint of a damage object.
struct krHingeSettings
{
    krVertex Axis;
    float CFM = 0.0f;
    // Radians.
    float AngleMin = 0.0f;
    float AngleMax = 0.0f;
    float LimitCFM = 0.0f;
    float LimitERP = 0.0f;
    float Friction = 0.0f;
    float Bounciness = 0.0f;
};

struct krDamageObjectSettings
{
    // Prefix of the names of the model's sub-meshes that form the object.
    krString Name;
    // From the model.
    krVertex Position;
    krVertex BoxCentre;
    krVertex BoxHalfExtents;
    bool HideOnBreak = false;
    float BreakForce = 1e20f;
    // Health thresholds of breaking off and of coming back.
    float BreakHP = 0.0f;
    float RestoreHP = 0.0f;
    float DestroyForce = 1e20f;
    float TorqueLimit = 1e20f;
    krString BreakEffect;
    krString DestroyEffect0;
    krString DestroyEffect1;
    krVertex Impulse;
    bool NeverDestroy = false;
    // In the engine's speed unit.
    float DestroyVelocity = 1e20f;
    float Mass = 10.0f;
    float AeroFriction0 = 0.0f;
    float AeroFriction1 = 0.0f;
    float ContactFriction = 0.0f;
    krHingeSettings Hinges[2];
    bool ExtraFlag = false;
};
