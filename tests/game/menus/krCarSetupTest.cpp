// The car set-up record a game start gives each player: its layout and
// defaults as they travel between peers, and the fields the game reads of it.
#include "game/menus/krCarSetup.h"
#include "game/base/wire/krCarSetupFields.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <string>

namespace
{

// Reads the int at a byte offset as unsigned bits, so 1.0f fields compare as their raw pattern.
uint32_t Word(const krCarSetupBlock& block, size_t at)
{
    return uint32_t(GetCarSetupInt(block, at));
}

TEST(krCarSetup, HoldsTheDefaultsAtTheirOffsets)
{
    // A block made with true must hold the same defaults, offset for offset, as the record built
    // with 1.
    const krCarSetupBlock block = MakeCarSetupBlock(true);
    const uint32_t one = std::bit_cast<uint32_t>(1.0f);
    EXPECT_EQ(Word(block, 0), 0u) << "skin";
    EXPECT_EQ(Word(block, 4), 0u) << "no variants";
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(Word(block, 136 + 4 * i), one) << "the settings' colour";
        EXPECT_EQ(Word(block, 540 + 4 * i), one) << "the record's colour";
    }
    const char16_t tuning[] = u"PC.XML";
    // Each unit takes two bytes, low byte first. This loop checks six units over bytes 316 to 327,
    // and the next loop checks the zero run after them.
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
    // Bytes past kRecordSize belong to the block, not the record, and stay zero.
    for (size_t i = krCarSetupBlock::kRecordSize; i < krCarSetupBlock::kSize; ++i)
        EXPECT_EQ(block.bytes[i], 0) << i;
}

TEST(krCarSetup, TheGameReadsSkinManualGearAndTuningWhereTheRecordHoldsThem)
{
    krCarSetupBlock block = MakeCarSetupBlock(false);
    EXPECT_FALSE(IsCarSetupManualGear(block));
    EXPECT_TRUE(IsCarSetupManualGear(MakeCarSetupBlock(true)));
    EXPECT_EQ(GetCarSetupTuning(block).View(), u"PC.XML");
    SetCarSetupSkin(block, 3);
    EXPECT_EQ(Word(block, 0), 3u);
    // At most 63 units and a terminator; the tuning floats after it untouched.
    SetCarSetupTuning(block, krString(std::u16string(70, u'T')));
    EXPECT_EQ(GetCarSetupTuning(block).View(), std::u16string(63, u'T'));
    EXPECT_EQ(block.bytes[316 + 126], 0);
    EXPECT_EQ(Word(block, 448), std::bit_cast<uint32_t>(1.0f));
    // A name without its terminator reads 63 units.
    for (size_t i = 316; i < 444; ++i)
        block.bytes[i] = 0x41;
    // Both bytes are 0x41, so each unit is 0x4141, and with no zero in the field the read stops at
    // 63 units.
    EXPECT_EQ(GetCarSetupTuning(block).View(), std::u16string(63, u'\x4141'));
}

TEST(krCarSetup, AFixedNameKeepsAtMostSixtyThreeUnits)
{
    struct Case
    {
        size_t length;
        size_t kept;
    };
    // Lengths below, at and above the 63-unit limit: 0 and 6 are kept whole, and 64 and 70 are cut
    // to 63.
    for (const Case c : {Case{0, 0}, Case{6, 6}, Case{63, 63}, Case{64, 63}, Case{70, 63}})
    {
        const krFixedName name(std::u16string(c.length, u'n'));
        EXPECT_EQ(name.View().size(), c.kept) << c.length;
        // In every case the unit after the kept text is the terminator, including for the empty
        // name.
        EXPECT_EQ(name.Units().back(), u'\0');
    }
}

TEST(krCarSetup, ReadGivesBackWhatWriteStored)
{
    krCarSetup setup(true);
    setup.skin = 4;
    // A krFixedName already cuts 70 units to 63 when constructed, so the write stores 63.
    setup.tuning = krFixedName(std::u16string(70, u'T'));
    setup.firstTuning[9] = 0.25f;
    setup.settingBytes[31] = 0xAB;
    setup.limits[2] = 7;
    krCarSetupBlock block;
    // 0xEE marks every byte, so any byte the write does not set keeps that value. The first byte
    // past the record must still hold it.
    block.bytes.fill(0xEE);
    setup.Write(block);
    EXPECT_EQ(block.bytes[krCarSetupBlock::kRecordSize], 0xEE) << "the rest of the block is not the record's";
    const krCarSetup read = krCarSetup::Read(block);
    EXPECT_EQ(read.skin, 4);
    EXPECT_EQ(read.tuning.View(), std::u16string(63, u'T'));
    EXPECT_EQ(read.firstTuning[9], 0.25f);
    EXPECT_EQ(read.settingBytes[31], 0xAB);
    // Only limits[2] was changed, so the other two keep their default of 1000.
    EXPECT_EQ(read.limits, (std::array<int32_t, 3>{1000, 1000, 7}));
    // The gearbox flag comes from the true the setup was built with.
    EXPECT_TRUE(read.manualGearbox);
    // The wire getter sees the skin Write stored, so the two agree on the skin's offset.
    EXPECT_EQ(GetCarSetupSkin(block), 4);
}

} // namespace
