#pragma once
// A car's set-up as the car creation node and a player's set-up record hold
// it: 316 little-endian bytes (skin, the variant count and 32 variant indices,
// a colour, reserved bytes, a second count and list), kept as stored, so that
// mission files, their byte-reversed copies and peers carry them unchanged.
#include "game/base/wire/krCarSetupFields.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

struct krCarSettingsBlock
{
    // The set-up record that travels between peers starts with this block.
    static constexpr size_t kSize = krCarSetupLayout::kSettingsSize;
    // Where the fields start.
    static constexpr size_t kSkin = 0;
    static constexpr size_t kVariantCount = 4;
    static constexpr size_t kVariants = 8;
    static constexpr size_t kColour = 136;
    static constexpr size_t kReserved = 152;
    static constexpr size_t kSecondCount = 184;
    static constexpr size_t kSecondList = 188;
    static constexpr int32_t kMaxVariants = 32;

    // Skin 0, no variants, colour (1, 1, 1, 1), everything else 0.
    krCarSettingsBlock();

    int32_t GetInt(size_t offset) const;
    void SetInt(size_t offset, int32_t value);
    void SetFloat(size_t offset, float value);

    int32_t Skin() const { return GetInt(kSkin); }
    // The first variant-count indices, the count taken as 0 to 32.
    std::vector<int32_t> Variants() const;
    // Sets the count and the indices (at most 32).
    void SetVariants(const std::vector<int32_t>& variants);

    std::array<uint8_t, kSize> bytes{};
};
