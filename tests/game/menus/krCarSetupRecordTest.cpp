// The car set-up record a game start gives each player: its layout and
// defaults as they travel between peers, and the fields the game reads of it.
#include "game/base/wire/krCarSetupFields.h"
#include "game/menus/krCarSetupRecordStandIn.h"

#include <gtest/gtest.h>

#include <bit>

namespace
{

// Reads the 32-bit value at a byte offset as unsigned, so float fields can be compared as raw bit
// patterns.
uint32_t Word(const krCarSetupBlock& block, size_t at)
{
    return uint32_t(GetCarSetupInt(block, at));
}

TEST(krCarSetupRecord, HoldsTheDefaultsAtTheirOffsets)
{
    // Built with 1. The second test shows that a record made with 1 has the manual gearbox set.
    const krCarSetupBlock block = krCarSetupRecord(1).block;
    const uint32_t one = std::bit_cast<uint32_t>(1.0f);
    EXPECT_EQ(Word(block, 0), 0u) << "skin";
    EXPECT_EQ(Word(block, 4), 0u) << "no variants";
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(Word(block, 136 + 4 * i), one) << "the settings' colour";
        EXPECT_EQ(Word(block, 540 + 4 * i), one) << "the record's colour";
    }
    // The tuning name is UTF-16 from byte 316, low byte first. Six units fill bytes 316 to 327,
    // and zeros run to 443, making a 128-byte field of 64 units.
    const char16_t tuning[] = u"PC.XML";
    for (size_t i = 0; i < 6; ++i)
    {
        EXPECT_EQ(block.bytes[316 + 2 * i], uint8_t(tuning[i]));
        EXPECT_EQ(block.bytes[317 + 2 * i], 0);
    }
    for (size_t i = 328; i < 444; ++i)
        EXPECT_EQ(block.bytes[i], 0) << "the rest of the name, " << i;
    EXPECT_EQ(Word(block, 444), 0u);
    EXPECT_EQ(Word(block, 488), 0u);
    for (size_t i = 0; i < 10; ++i)
    {
        EXPECT_EQ(Word(block, 448 + 4 * i), one);
        EXPECT_EQ(Word(block, 492 + 4 * i), one);
    }
    EXPECT_EQ(Word(block, 532), 0u);
    EXPECT_EQ(Word(block, 536), 0u);
    EXPECT_EQ(block.bytes[556], 1) << "the builder's byte";
    for (size_t i = 557; i < 560; ++i)
        EXPECT_EQ(block.bytes[i], 0);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(Word(block, 560 + 4 * i), 1000u);
    // Everything between the record's end and the block's end stays zero.
    for (size_t i = krCarSetupBlock::kRecordSize; i < krCarSetupBlock::kSize; ++i)
        EXPECT_EQ(block.bytes[i], 0) << i;
}

TEST(krCarSetupRecord, TheGameReadsSkinManualGearAndTuningWhereTheRecordHoldsThem)
{
    krCarSetupBlock block = krCarSetupRecord(0).block;
    EXPECT_FALSE(IsCarSetupManualGear(block));
    EXPECT_TRUE(IsCarSetupManualGear(krCarSetupRecord(1).block));
    EXPECT_EQ(GetCarSetupTuning(block).View(), u"PC.XML");
    SetCarSetupSkin(block, 3);
    EXPECT_EQ(Word(block, 0), 3u);
    // At most 63 units and a terminator; the tuning floats after it untouched.
    SetCarSetupTuning(block, krString(std::u16string(70, u'T')));
    EXPECT_EQ(GetCarSetupTuning(block).View(), std::u16string(63, u'T'));
    // 316 + 126 is unit 63, where the terminator goes once 63 units are kept.
    EXPECT_EQ(block.bytes[316 + 126], 0);
    EXPECT_EQ(Word(block, 448), std::bit_cast<uint32_t>(1.0f));
    // A name without its terminator reads 63 units.
    for (size_t i = 316; i < 444; ++i)
        block.bytes[i] = 0x41;
    // Each unit reads 0x4141 because both of its bytes are 0x41, and with no zero unit the reader
    // stops at its limit.
    EXPECT_EQ(GetCarSetupTuning(block).View(), std::u16string(63, u'\x4141'));
}

} // namespace
