#pragma once
// The car set-up a player's car is built with, as the game start fills it: the
// skin, the tuning file ("PC.XML" in the car's folder unless chosen) and the
// manual-gear switch among fields whose meaning lies with the car's readers.
// It travels in the player's set-up block (krCarSetupFields.h), written into it
// field by field; Write and Read are its only way in and out of the block.
#include "game/base/records/krPlayerSetup.h"

#include <array>
#include <cstdint>
#include <string_view>

// A name of at most 63 UTF-16 units, always terminated: longer texts are cut.
class krFixedName
{
public:
    static constexpr size_t kUnits = 64;

    krFixedName() = default;
    explicit krFixedName(std::u16string_view text);

    std::u16string_view View() const;
    const std::array<char16_t, kUnits>& Units() const { return units_; }

private:
    std::array<char16_t, kUnits> units_{};
};

struct krCarSetup
{
    explicit krCarSetup(bool manualGearbox);

    int32_t skin = 0;
    int32_t variant = 0;
    std::array<int32_t, 32> settingWords{};
    std::array<float, 4> colour = {1.0f, 1.0f, 1.0f, 1.0f};
    std::array<uint8_t, 32> settingBytes{};
    int32_t settingWord = 0;
    std::array<int32_t, 32> moreSettingWords{};
    krFixedName tuning{u"PC.XML"};
    int32_t firstTuningCount = 0;
    std::array<float, 10> firstTuning = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    int32_t secondTuningCount = 0;
    std::array<float, 10> secondTuning = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    std::array<int32_t, 2> words{};
    std::array<float, 4> recordColour = {1.0f, 1.0f, 1.0f, 1.0f};
    bool manualGearbox = false;
    std::array<int32_t, 3> limits = {1000, 1000, 1000};

    // Into the block's first 572 bytes; the rest of the block is left alone.
    void Write(krCarSetupBlock& block) const;
    static krCarSetup Read(const krCarSetupBlock& block);
};

// A block holding a fresh set-up, the rest of it zero.
krCarSetupBlock MakeCarSetupBlock(bool manualGearbox);
