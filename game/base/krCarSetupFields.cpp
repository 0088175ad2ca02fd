/*
 * Reads and writes a car set-up block's fields in its raw bytes at fixed offsets: an int32 skin at
 * 0, a manual-gear byte at 4 and a 64-unit UTF-16 tuning name at 8. It also builds the default
 * player setup. InitCarSetup resets the whole block before the setters fill it.
 */
#include "game/base/krCarSetupFields.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr size_t kSkinOffset = 0;
constexpr size_t kManualGearOffset = 4;
constexpr size_t kTuningOffset = 8;
constexpr size_t kTuningUnits = 64;
} // namespace

krPlayerSetup DefaultPlayerSetup()
{
    krPlayerSetup setup;
    setup.name = krString(u"Player");
    setup.car = krString(u"Random");
    return setup;
}

void InitCarSetup(krCarSetupBlock& setup, bool manualGear)
{
    // Zeroes every byte first, so the skin is 0 and any field not set below stays 0.
    setup = krCarSetupBlock{};
    setup.bytes[kManualGearOffset] = manualGear ? 1 : 0;
    SetCarSetupTuning(setup, krString(u"PC.XML"));
}

void SetCarSetupSkin(krCarSetupBlock& setup, int32_t skin)
{
    // Copied byte by byte, so the field needs no alignment in the block.
    std::memcpy(setup.bytes.data() + kSkinOffset, &skin, sizeof(skin));
}

int32_t GetCarSetupSkin(const krCarSetupBlock& setup)
{
    int32_t skin = 0;
    std::memcpy(&skin, setup.bytes.data() + kSkinOffset, sizeof(skin));
    return skin;
}

bool IsCarSetupManualGear(const krCarSetupBlock& setup)
{
    return setup.bytes[kManualGearOffset] != 0;
}

void SetCarSetupTuning(krCarSetupBlock& setup, const krString& tuning)
{
    char16_t units[kTuningUnits] = {};
    const std::u16string_view text = tuning.View();
    // The buffer starts zeroed and only 63 units are copied, so the last unit stays a terminator;
    // a 70-unit name keeps its first 63.
    std::copy_n(text.begin(), std::min(text.size(), kTuningUnits - 1), units);
    std::memcpy(setup.bytes.data() + kTuningOffset, units, sizeof(units));
}

krString GetCarSetupTuning(const krCarSetupBlock& setup)
{
    char16_t units[kTuningUnits] = {};
    std::memcpy(units, setup.bytes.data() + kTuningOffset, sizeof(units));
    // The name ends at the first zero unit in the stored 64.
    return krString(std::u16string_view(units, std::char_traits<char16_t>::length(units)));
}
