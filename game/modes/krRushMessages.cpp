/*
 * Turns the two player creation messages into their fixed byte records and back, and declares
 * their delivery rules. Each field sits at a fixed offset, and the 64-unit name fills bytes 0 to
 * 127. After the name, the choice carries its set-up block, rush byte and AI byte. The details
 * carry seat ids, seat numbers, the AI byte, the set-up block, the word after it and seven floats.
 * Bytes never written stay zero because every record starts zeroed.
 */
#include "game/modes/krRushMessages.h"

#include "engine/net/krDeliveryGate.h"
#include "game/base/wire/krWireBytes.h"

#include <algorithm>
#include <bit>

namespace
{
constexpr size_t kNameUnits = 64;
// krRushCreatePlayer1.
constexpr size_t kChoiceSetup = 128;
// The set-up block ends at 572, as asserted below. Bytes 574 and 575 are never written and stay
// zero up to the 576-byte size.
constexpr size_t kChoiceRush = 572;
constexpr size_t kChoiceAI = 573;
// krRushCreatePlayer2.
constexpr size_t kDetailsIds = 128;
constexpr size_t kDetailsNumbers = 160;
// Four 8-byte ids from 128 end at 160, and four 4-byte numbers end at 176. The AI byte at 176
// leaves bytes 177 to 179 zero before the set-up block at 180.
constexpr size_t kDetailsAI = 176;
constexpr size_t kDetailsSetup = 180;
constexpr size_t kDetailsAfterAI = 752;
constexpr size_t kDetailsAIValues = 756;
// The asserts tie the offsets to the block sizes: 756 plus seven 4-byte floats is 784. A changed
// set-up size then fails to compile instead of shifting fields.
static_assert(kDetailsAIValues + 7 * 4 == krRushPlayerDetailsBytes::kSize);
static_assert(kDetailsSetup + krCarSetupBlock::kRecordSize == kDetailsAfterAI);
static_assert(kChoiceSetup + krCarSetupLayout::kChoiceSize == kChoiceRush);
} // namespace

krRushCarChoiceBytes EncodeRushCarChoice(const krRushCarChoice& choice)
{
    krRushCarChoiceBytes out;
    uint8_t* at = out.bytes.data();
    WriteWideField(at, kNameUnits, choice.carName.View());
    std::copy(choice.setup.begin(), choice.setup.end(), at + kChoiceSetup);
    at[kChoiceRush] = choice.rushFlag;
    at[kChoiceAI] = choice.aiFlag;
    return out;
}

krRushCarChoice DecodeRushCarChoice(const krRushCarChoiceBytes& bytes)
{
    const uint8_t* at = bytes.bytes.data();
    krRushCarChoice choice;
    choice.carName = ReadWideField(at, kNameUnits);
    std::copy_n(at + kChoiceSetup, choice.setup.size(), choice.setup.begin());
    choice.rushFlag = at[kChoiceRush];
    choice.aiFlag = at[kChoiceAI];
    return choice;
}

krRushPlayerDetailsBytes EncodeRushPlayerDetails(const krRushPlayerDetails& details)
{
    krRushPlayerDetailsBytes out;
    uint8_t* at = out.bytes.data();
    WriteWideField(at, kNameUnits, details.name.View());
    for (size_t seat = 0; seat < 4; ++seat)
    {
        PutWireU64(at + kDetailsIds + 8 * seat, details.occupantIds[seat]);
        // A seat number of -1 travels as 0xFFFFFFFF, and the cast back on decoding restores -1.
        PutWireU32(at + kDetailsNumbers + 4 * seat, uint32_t(details.occupantNumbers[seat]));
    }
    at[kDetailsAI] = details.isAI;
    std::copy(details.setup.begin(), details.setup.end(), at + kDetailsSetup);
    PutWireU32(at + kDetailsAfterAI, uint32_t(details.afterAI));
    for (size_t i = 0; i < std::size(details.aiValues); ++i)
        PutWireU32(at + kDetailsAIValues + 4 * i, std::bit_cast<uint32_t>(details.aiValues[i]));
    return out;
}

krRushPlayerDetails DecodeRushPlayerDetails(const krRushPlayerDetailsBytes& bytes)
{
    const uint8_t* at = bytes.bytes.data();
    krRushPlayerDetails details;
    details.name = ReadWideField(at, kNameUnits);
    for (size_t seat = 0; seat < 4; ++seat)
    {
        details.occupantIds[seat] = GetWireU64(at + kDetailsIds + 8 * seat);
        details.occupantNumbers[seat] = int32_t(GetWireU32(at + kDetailsNumbers + 4 * seat));
    }
    details.isAI = at[kDetailsAI];
    std::copy_n(at + kDetailsSetup, details.setup.size(), details.setup.begin());
    details.afterAI = int32_t(GetWireU32(at + kDetailsAfterAI));
    for (size_t i = 0; i < std::size(details.aiValues); ++i)
        details.aiValues[i] = std::bit_cast<float>(GetWireU32(at + kDetailsAIValues + 4 * i));
    return details;
}

void DeclareRushDeliveryRules()
{
    // The static local runs the lambda only on the first call. The minimum and maximum size are
    // both the record size, so only a payload of exactly that size passes.
    static const bool declared = []
    {
        constexpr int32_t choice = int32_t(krRushCarChoiceBytes::kSize);
        constexpr int32_t details = int32_t(krRushPlayerDetailsBytes::kSize);
        const krDeliveryRule rules[] = {
            {krRushCreatePlayer1::ClassId, choice, choice, krDeliveryHostToClient, true},
            {krRushCreatePlayer2::ClassId, details, details, krDeliveryHostToClient, true},
        };
        DeclareDeliveryRules(rules);
        return true;
    }();
    (void)declared;
}
