#pragma once
// The controls of a helicopter for one frame, which a player's keys or the AI
// pilot send the helicopter itself (36 bytes; never sent between machines).
#include "engine/core/base/krClass.h"

#include <cstdint>

struct krChopperInputData
{
    // Button bits.
    static constexpr uint8_t kGun = 0x01;
    static constexpr uint8_t kGroup2Shot = 0x02;
    static constexpr uint8_t kGroup4Shot = 0x04;
    static constexpr uint8_t kBoost = 0x08;
    static constexpr uint8_t kHoverBrake = 0x20;

    float turn = 0.0f;
    float pitch = 0.0f;
    float forward = 0.0f;
    float reverse = 0.0f;
    float left = 0.0f;
    float right = 0.0f;
    float climb = 0.0f;
    float descend = 0.0f;
    uint8_t buttons = 0;
    uint8_t padding[3] = {};
};
static_assert(sizeof(krChopperInputData) == 36);

KR_MESSAGE_CLASS(krChopperInput, krChopperInputData)
