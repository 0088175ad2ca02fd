#pragma once
// The record at the start of a car set-up block, as it travels between peers:
// the car creation node's 316-byte settings block (skin first), the tuning
// file name (64 UTF-16 units with its terminator), two counted arrays of ten
// tuning floats, two words, a colour, the byte its builder gives (the
// manual-gear switch) and three limits. The game menus build it with its
// defaults (krCarSetup).
#include "game/base/records/krPlayerSetup.h"

namespace krCarSetupLayout
{
inline constexpr size_t kSettings = 0;
inline constexpr size_t kSettingsSize = 316;
inline constexpr size_t kTuning = 316;
inline constexpr size_t kTuningUnits = 64;
inline constexpr size_t kFirstTuningCount = 444;
inline constexpr size_t kFirstTuning = 448;
inline constexpr size_t kSecondTuningCount = 488;
inline constexpr size_t kSecondTuning = 492;
inline constexpr size_t kTuningFloats = 10;
inline constexpr size_t kFirstWord = 532;
inline constexpr size_t kSecondWord = 536;
inline constexpr size_t kColour = 540;
inline constexpr size_t kBuilderByte = 556;
inline constexpr size_t kLimits = 560;
inline constexpr size_t kLimitCount = 3;
// What krRushCreatePlayer1 carries of it: the settings and the tuning name.
inline constexpr size_t kChoiceSize = 444;
} // namespace krCarSetupLayout
static_assert(krCarSetupLayout::kLimits + 4 * krCarSetupLayout::kLimitCount == krCarSetupBlock::kRecordSize);

void SetCarSetupInt(krCarSetupBlock& setup, size_t offset, int32_t value);
int32_t GetCarSetupInt(const krCarSetupBlock& setup, size_t offset);
void SetCarSetupFloat(krCarSetupBlock& setup, size_t offset, float value);
float GetCarSetupFloat(const krCarSetupBlock& setup, size_t offset);

void SetCarSetupSkin(krCarSetupBlock& setup, int32_t skin);
int32_t GetCarSetupSkin(const krCarSetupBlock& setup);
bool IsCarSetupManualGear(const krCarSetupBlock& setup);
// Keeps at most 63 units.
void SetCarSetupTuning(krCarSetupBlock& setup, const krString& tuning);
// Up to the terminator, at most 63 units.
krString GetCarSetupTuning(const krCarSetupBlock& setup);

// UTF-16 text in a field of `units` units as it travels: at most units - 1
// units of the text, the rest zero, little-endian.
void WriteWideField(uint8_t* at, size_t units, std::u16string_view text);
// Up to the first terminator, never more than units - 1 units.
krString ReadWideField(const uint8_t* at, size_t units);
