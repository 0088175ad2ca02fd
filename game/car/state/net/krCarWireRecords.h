#pragma once
// The records of the car's messages that travel between machines, byte for
// byte little-endian at these sizes, and their encoders and decoders. A record
// is built value-initialised, so its padding is zero; decoders take exactly
// the record's size, refuse numbers that are not finite and keep the controls
// within their ranges.
#include "engine/core/math/krQuaternion.h"
#include "engine/core/math/krVertex.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

// What the car drives with: the payload of krNewCar::krCarInput and
// krNewCar::krServerCarInput.
struct krCarControls
{
    float Throttle = 0.0f; // 0 to 1, in the direction of travel
    float Brake = 0.0f;    // 0 to 1, against it
    float Steering = 0.0f; // -1 to 1, positive to the right
    uint8_t AnalogControl[3] = {};
    uint8_t Handbrake = 0;
    uint8_t Boost = 0;
    uint8_t RamLeft = 0;
    uint8_t RamRight = 0;
    uint8_t padding0 = 0;
    int32_t Gear = 0; // -1 reverse, else the forward gear
    uint8_t Reserved = 0;
    uint8_t Respawn = 0;
    uint8_t Horn = 0;
    uint8_t KillMove = 0;
    uint8_t Fire[3] = {};
    uint8_t padding1 = 0;
};
static_assert(sizeof(krCarControls) == 32);
static_assert(offsetof(krCarControls, AnalogControl) == 12 && offsetof(krCarControls, Gear) == 20 &&
              offsetof(krCarControls, Reserved) == 24 && offsetof(krCarControls, Fire) == 28);

// The chassis state a host sends: the payload of krNewCar::krCarData.
struct krCarState
{
    krVertex Position;
    krQuaternion Orientation;
    krVertex LinearVelocity;
    krVertex AngularVelocity;
    float Health = 0.0f;
    float BoostAmount = 0.0f;
    // The car respawned since the last state sent.
    uint8_t Respawned = 0;
    uint8_t padding[3] = {};
};
static_assert(sizeof(krCarState) == 76);
static_assert(offsetof(krCarState, Health) == 64 && offsetof(krCarState, Respawned) == 72);

// The payload of krDestroyCar: the wrecked car's three flags.
struct krCarDestroyRecord
{
    uint8_t Destroyed = 1;
    uint8_t Wreck = 0;
    uint8_t Dead = 0;
};
static_assert(sizeof(krCarDestroyRecord) == 3);

inline constexpr size_t kCarControlsWireSize = 32;
inline constexpr size_t kCarStateWireSize = 76;
inline constexpr size_t kCarDestroyWireSize = 3;
inline constexpr size_t kRespawnCarWireSize = 4;
inline constexpr size_t kStuntFinishedWireSize = 1;

std::array<uint8_t, kCarControlsWireSize> EncodeCarControls(const krCarControls& record);
std::optional<krCarControls> DecodeCarControls(std::span<const uint8_t> payload);
std::array<uint8_t, kCarStateWireSize> EncodeCarState(const krCarState& record);
std::optional<krCarState> DecodeCarState(std::span<const uint8_t> payload);
std::array<uint8_t, kCarDestroyWireSize> EncodeCarDestroy(const krCarDestroyRecord& record);
std::optional<krCarDestroyRecord> DecodeCarDestroy(std::span<const uint8_t> payload);
// The health a respawn adds; from another machine only a finite amount of 0 or more.
std::array<uint8_t, kRespawnCarWireSize> EncodeRespawnCar(float amount);
std::optional<float> DecodeRespawnCar(std::span<const uint8_t> payload);

// The codecs the replication service writes and reads the records with.
struct krCarControlsCodec
{
    using Record = krCarControls;
    static auto Encode(const krCarControls& record) { return EncodeCarControls(record); }
    static std::optional<krCarControls> Decode(std::span<const uint8_t> bytes)
    {
        return DecodeCarControls(bytes);
    }
};
struct krCarStateCodec
{
    using Record = krCarState;
    static auto Encode(const krCarState& record) { return EncodeCarState(record); }
    static std::optional<krCarState> Decode(std::span<const uint8_t> bytes) { return DecodeCarState(bytes); }
};
