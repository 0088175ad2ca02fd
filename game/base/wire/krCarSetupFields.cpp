/*
 * Reads and writes the fields of a car set-up block at the offsets of krCarSetupLayout, and builds
 * the default player record. Every word goes through the little-endian wire helpers and every
 * float through its bit pattern, so the block's bytes come out the same whatever the host's byte
 * order. The tuning name goes through the UTF-16 field helpers.
 */
#include "game/base/wire/krCarSetupFields.h"

#include "game/base/wire/krWireBytes.h"

#include <algorithm>
#include <bit>

krPlayerSetup DefaultPlayerSetup()
{
    krPlayerSetup setup;
    setup.name = krString(u"Player");
    setup.car = krString(u"Random");
    return setup;
}

void SetCarSetupInt(krCarSetupBlock& setup, size_t offset, int32_t value)
{
    PutWireU32(setup.bytes.data() + offset, uint32_t(value));
}

int32_t GetCarSetupInt(const krCarSetupBlock& setup, size_t offset)
{
    return int32_t(GetWireU32(setup.bytes.data() + offset));
}

void SetCarSetupFloat(krCarSetupBlock& setup, size_t offset, float value)
{
    // The float's bits are stored unchanged as a word, so negative zero and any NaN payload
    // survive the round trip.
    SetCarSetupInt(setup, offset, std::bit_cast<int32_t>(value));
}

float GetCarSetupFloat(const krCarSetupBlock& setup, size_t offset)
{
    return std::bit_cast<float>(GetCarSetupInt(setup, offset));
}

void SetCarSetupSkin(krCarSetupBlock& setup, int32_t skin)
{
    SetCarSetupInt(setup, krCarSetupLayout::kSettings, skin);
}

int32_t GetCarSetupSkin(const krCarSetupBlock& setup)
{
    return GetCarSetupInt(setup, krCarSetupLayout::kSettings);
}

bool IsCarSetupManualGear(const krCarSetupBlock& setup)
{
    // Any non-zero byte at that offset counts as manual gears.
    return setup.bytes[krCarSetupLayout::kBuilderByte] != 0;
}

void SetCarSetupTuning(krCarSetupBlock& setup, const krString& tuning)
{
    WriteWideField(setup.bytes.data() + krCarSetupLayout::kTuning, krCarSetupLayout::kTuningUnits,
                   tuning.View());
}

krString GetCarSetupTuning(const krCarSetupBlock& setup)
{
    return ReadWideField(setup.bytes.data() + krCarSetupLayout::kTuning, krCarSetupLayout::kTuningUnits);
}

void WriteWideField(uint8_t* at, size_t units, std::u16string_view text)
{
    // The whole field is zeroed first, which writes the terminator and clears whatever a longer
    // earlier name left behind.
    std::fill_n(at, 2 * units, uint8_t(0));
    // With 64 units, a 70-unit name keeps its first 63, and unit 63 stays zero as the terminator.
    const size_t kept = std::min(text.size(), units - 1);
    for (size_t i = 0; i < kept; ++i)
    {
        at[2 * i] = uint8_t(text[i]);
        at[2 * i + 1] = uint8_t(text[i] >> 8);
    }
}

krString ReadWideField(const uint8_t* at, size_t units)
{
    std::u16string text;
    for (size_t i = 0; i + 1 < units; ++i)
    {
        const char16_t unit = char16_t(at[2 * i] | (at[2 * i + 1] << 8));
        if (unit == 0) break;
        text.push_back(unit);
    }
    return krString(text);
}
