#pragma once
// Who is in the car: its driver, its players and their seats, names and
// set-up, and the values the race drivers and the damage rules read from them.
#include "engine/core/base/krString.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

class krMessageReceiver;

// What the rush mode learns of the player a car is made for.
struct krCarPlayerDetails
{
    uint64_t occupantSteamIds[4] = {};
    // A player sits in the seat, whatever its id.
    uint8_t seatTaken[4] = {};
    // The AI drives the car.
    uint8_t isAI = 0;
    // The player's AI values and hit-point multiplier with the value after it.
    float aiValues[3] = {};
    float multipliers[2] = {};
    krString name;
};

// The fields, reached only by the car and by tests' set-ups (krCarInternals).
struct krCarCrewFields
{
    int32_t driverId = 0;
    int32_t playerIndex = -1;
    int32_t playerIndices[3] = {-1, -1, -1};
    krMessageReceiver* seats[4] = {};
    krString playerName;
    // The names of the seats' players, the car is a local player's, the
    // player's AI values (the last is the difficulty the race drivers read)
    // and the player's hit-point multiplier and the value after it.
    std::array<krString, 4> occupantNames;
    uint8_t localPlayerCar = 0;
    float aiValues[3] = {1.0f, 1.0f, 1.0f};
    float multipliers[2] = {1.0f, 1.0f};
    // Copied from the car's set-up record.
    uint8_t setupFlag = 0;
    // The player's set-up record, copied in by the human driver's binding;
    // its second word asks for the player's gearing.
    std::array<int32_t, 16> playerSlotRecord{};
    // The Steam user of each seat; 0 for none, and on the direct path for a
    // player of the server, whose seat is taken.
    uint64_t occupantSteamIds[4] = {};
    uint8_t seatTaken[4] = {};

    void TakePlayerDetails(const krCarPlayerDetails& details)
    {
        std::copy_n(details.occupantSteamIds, 4, occupantSteamIds);
        std::copy_n(details.seatTaken, 4, seatTaken);
        std::copy_n(details.aiValues, 3, aiValues);
        std::copy_n(details.multipliers, 2, multipliers);
        playerName = details.name;
    }
};

class krCarCrew : private krCarCrewFields
{
public:
    int32_t DriverId() const { return driverId; }
    int32_t PlayerIndex() const { return playerIndex; }
    std::span<const int32_t, 3> PlayerIndices() const { return playerIndices; }
    std::span<krMessageReceiver* const, 4> Seats() const { return seats; }
    const krString& PlayerName() const { return playerName; }
    const std::array<krString, 4>& OccupantNames() const { return occupantNames; }
    uint8_t LocalPlayerCar() const { return localPlayerCar; }
    std::span<const float, 3> AiValues() const { return aiValues; }
    std::span<const float, 2> Multipliers() const { return multipliers; }
    uint8_t SetupFlag() const { return setupFlag; }
    const std::array<int32_t, 16>& PlayerSlotRecord() const { return playerSlotRecord; }
    std::span<const uint64_t, 4> OccupantSteamIds() const { return occupantSteamIds; }
    std::span<const uint8_t, 4> SeatTaken() const { return seatTaken; }

private:
    friend class krNewCar;
    friend struct krCarInternals;
};
