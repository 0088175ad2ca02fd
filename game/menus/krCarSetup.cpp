/*
 * Copies a car set-up to and from its player set-up block field by field at fixed byte offsets,
 * four bytes per int or float, and keeps the tuning name in a 64-unit buffer that ends in zero.
 * Write and Read visit the same fields in the same order, so a field added to one must be added to
 * the other at the same offset. MakeCarSetupBlock is Write applied to a default set-up.
 */
#include "game/menus/krCarSetup.h"

#include "game/base/wire/krCarSetupFields.h"

#include <algorithm>

namespace
{

// Offsets of the fields before the tuning name, which krCarSetupLayout keeps
// as one settings block.
constexpr size_t kSetupVariant = 4;
// Each offset is where the previous field ends: 8 + 32 words × 4 = 136 for the colour, 136 + 4
// floats × 4 = 152 for the bytes, 152 + 32 = 184 for the single word, and 184 + 4 = 188 for the
// last 32 words.
constexpr size_t kSetupSettingWords = 8;
constexpr size_t kSetupColour = 136;
constexpr size_t kSetupSettingBytes = 152;
constexpr size_t kSetupSettingWord = 184;
constexpr size_t kSetupMoreSettingWords = 188;

// Element i lands 4 × i bytes after the start, so N values fill 4 × N bytes; the block accessors
// do the byte encoding.
template <size_t N>
void SetupWriteInts(krCarSetupBlock& block, size_t at, const std::array<int32_t, N>& values)
{
    for (size_t i = 0; i < N; ++i)
        SetCarSetupInt(block, at + 4 * i, values[i]);
}

template <size_t N>
void SetupWriteFloats(krCarSetupBlock& block, size_t at, const std::array<float, N>& values)
{
    for (size_t i = 0; i < N; ++i)
        SetCarSetupFloat(block, at + 4 * i, values[i]);
}

template <size_t N>
void SetupReadInts(const krCarSetupBlock& block, size_t at, std::array<int32_t, N>& values)
{
    for (size_t i = 0; i < N; ++i)
        values[i] = GetCarSetupInt(block, at + 4 * i);
}

template <size_t N>
void SetupReadFloats(const krCarSetupBlock& block, size_t at, std::array<float, N>& values)
{
    for (size_t i = 0; i < N; ++i)
        values[i] = GetCarSetupFloat(block, at + 4 * i);
}

} // namespace

krFixedName::krFixedName(std::u16string_view text)
{
    // At most 63 units are copied into a buffer that starts zeroed, so the last unit stays zero; a
    // 70-unit text keeps its first 63.
    const size_t kept = std::min(text.size(), kUnits - 1);
    std::copy_n(text.begin(), kept, units_.begin());
}

std::u16string_view krFixedName::View() const
{
    // Ends at the first zero unit, so a zero inside the text also ends the name; the kept
    // terminator means the search always finds one.
    const auto end = std::find(units_.begin(), units_.end(), u'\0');
    return {units_.data(), size_t(end - units_.begin())};
}

krCarSetup::krCarSetup(bool manualGearbox) : manualGearbox(manualGearbox) {}

void krCarSetup::Write(krCarSetupBlock& block) const
{
    using namespace krCarSetupLayout;
    SetCarSetupInt(block, kSettings, skin);
    SetCarSetupInt(block, kSetupVariant, variant);
    SetupWriteInts(block, kSetupSettingWords, settingWords);
    SetupWriteFloats(block, kSetupColour, colour);
    std::copy(settingBytes.begin(), settingBytes.end(), block.bytes.begin() + kSetupSettingBytes);
    SetCarSetupInt(block, kSetupSettingWord, settingWord);
    SetupWriteInts(block, kSetupMoreSettingWords, moreSettingWords);
    WriteWideField(block.bytes.data() + kTuning, kTuningUnits, tuning.View());
    SetCarSetupInt(block, kFirstTuningCount, firstTuningCount);
    SetupWriteFloats(block, kFirstTuning, firstTuning);
    SetCarSetupInt(block, kSecondTuningCount, secondTuningCount);
    SetupWriteFloats(block, kSecondTuning, secondTuning);
    SetCarSetupInt(block, kFirstWord, words[0]);
    SetCarSetupInt(block, kSecondWord, words[1]);
    SetupWriteFloats(block, krCarSetupLayout::kColour, recordColour);
    // The builder byte is 1 for a manual gearbox and 0 otherwise, and the three bytes after it are
    // cleared before the limits.
    block.bytes[kBuilderByte] = manualGearbox ? 1 : 0;
    std::fill_n(block.bytes.begin() + kBuilderByte + 1, 3, uint8_t(0));
    SetupWriteInts(block, kLimits, limits);
}

krCarSetup krCarSetup::Read(const krCarSetupBlock& block)
{
    using namespace krCarSetupLayout;
    // Any non-zero builder byte reads back as a manual gearbox; the tuning name goes through
    // krFixedName, so a longer stored name is cut to 63 units.
    krCarSetup setup(block.bytes[kBuilderByte] != 0);
    setup.skin = GetCarSetupInt(block, kSettings);
    setup.variant = GetCarSetupInt(block, kSetupVariant);
    SetupReadInts(block, kSetupSettingWords, setup.settingWords);
    SetupReadFloats(block, kSetupColour, setup.colour);
    std::copy_n(block.bytes.begin() + kSetupSettingBytes, setup.settingBytes.size(),
                setup.settingBytes.begin());
    setup.settingWord = GetCarSetupInt(block, kSetupSettingWord);
    SetupReadInts(block, kSetupMoreSettingWords, setup.moreSettingWords);
    setup.tuning = krFixedName(ReadWideField(block.bytes.data() + kTuning, kTuningUnits).View());
    setup.firstTuningCount = GetCarSetupInt(block, kFirstTuningCount);
    SetupReadFloats(block, kFirstTuning, setup.firstTuning);
    setup.secondTuningCount = GetCarSetupInt(block, kSecondTuningCount);
    SetupReadFloats(block, kSecondTuning, setup.secondTuning);
    setup.words = {GetCarSetupInt(block, kFirstWord), GetCarSetupInt(block, kSecondWord)};
    SetupReadFloats(block, krCarSetupLayout::kColour, setup.recordColour);
    SetupReadInts(block, kLimits, setup.limits);
    return setup;
}

krCarSetupBlock MakeCarSetupBlock(bool manualGearbox)
{
    krCarSetupBlock block;
    krCarSetup(manualGearbox).Write(block);
    return block;
}
