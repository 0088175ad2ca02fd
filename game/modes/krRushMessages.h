#pragma once
// The two messages of the rush mode's player creation. The node handles each
// itself first; the host of a multiplayer game then sends it to the same node
// on the other peers, so every peer fills the same car nodes and cars. They
// travel as fixed little-endian byte records, host to client only, at their
// exact sizes (the delivery gate drops anything else); names are UTF-16 of at
// most 63 units, their padding zero.
#include "engine/core/base/krClass.h"
#include "engine/core/base/krString.h"
#include "game/base/wire/krCarSetupFields.h"

#include <array>
#include <cstdint>

// krRushCreatePlayer1: the player's car choice.
struct krRushCarChoice
{
    // The player's car folder as the host has it.
    krString carName;
    // The car set-up record's settings and tuning name.
    std::array<uint8_t, krCarSetupLayout::kChoiceSize> setup{};
    uint8_t rushFlag = 1;
    // Whether an AI drives the car.
    uint8_t aiFlag = 0;
};

// krRushCreatePlayer2: the player's details for the car made.
struct krRushPlayerDetails
{
    // Carried, not applied.
    krString name;
    // The player of each seat: network id and player number (-1 for a seat
    // nobody takes).
    uint64_t occupantIds[4] = {};
    int32_t occupantNumbers[4] = {};
    uint8_t isAI = 0;
    std::array<uint8_t, krCarSetupBlock::kRecordSize> setup{};
    // The player record's word after its AI byte; carried, not applied.
    int32_t afterAI = 0;
    float aiValues[7] = {};
};

struct krRushCarChoiceBytes
{
    static constexpr size_t kSize = 576;
    std::array<uint8_t, kSize> bytes{};
};
struct krRushPlayerDetailsBytes
{
    static constexpr size_t kSize = 784;
    std::array<uint8_t, kSize> bytes{};
};
static_assert(sizeof(krRushCarChoiceBytes) == krRushCarChoiceBytes::kSize);
static_assert(sizeof(krRushPlayerDetailsBytes) == krRushPlayerDetailsBytes::kSize);

KR_MESSAGE_CLASS(krRushCreatePlayer1, krRushCarChoiceBytes)
KR_MESSAGE_CLASS(krRushCreatePlayer2, krRushPlayerDetailsBytes)

krRushCarChoiceBytes EncodeRushCarChoice(const krRushCarChoice& choice);
// Texts up to their terminator and never past their field.
krRushCarChoice DecodeRushCarChoice(const krRushCarChoiceBytes& bytes);
krRushPlayerDetailsBytes EncodeRushPlayerDetails(const krRushPlayerDetails& details);
krRushPlayerDetails DecodeRushPlayerDetails(const krRushPlayerDetailsBytes& bytes);

// Their rows of the delivery gate; once.
void DeclareRushDeliveryRules();
