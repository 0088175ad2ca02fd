/*
 * Reads and writes each field as a little-endian 32-bit value at a byte offset, so the stored
 * bytes mean the same on any host; the variant list is bounded by kMaxVariants when read and when
 * written.
 */
#include "game/missions/actions/krCarSettingsBlock.h"

#include <algorithm>
#include <bit>

krCarSettingsBlock::krCarSettingsBlock()
{
    // Sets all four floats of the colour, kColour up to kColour + 12, to 1.0.
    for (size_t i = 0; i < 4; ++i)
        SetFloat(kColour + 4 * i, 1.0f);
}

int32_t krCarSettingsBlock::GetInt(size_t offset) const
{
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
        value |= uint32_t(bytes[offset + i]) << (8 * i);
    return int32_t(value);
}

void krCarSettingsBlock::SetInt(size_t offset, int32_t value)
{
    for (size_t i = 0; i < 4; ++i)
        bytes[offset + i] = uint8_t(uint32_t(value) >> (8 * i));
}

void krCarSettingsBlock::SetFloat(size_t offset, float value)
{
    SetInt(offset, std::bit_cast<int32_t>(value));
}

std::vector<int32_t> krCarSettingsBlock::Variants() const
{
    // The count comes from mission files and peers; the block holds 32.
    const int32_t count = std::clamp(GetInt(kVariantCount), 0, kMaxVariants);
    std::vector<int32_t> variants(size_t(count), 0);
    for (size_t i = 0; i < variants.size(); ++i)
        variants[i] = GetInt(kVariants + 4 * i);
    return variants;
}

void krCarSettingsBlock::SetVariants(const std::vector<int32_t>& variants)
{
    // Indices past the 32nd are dropped, and the stored count always matches the indices written:
    // given 40 variants, it stores a count of 32 and the first 32 indices.
    const size_t count = std::min(variants.size(), size_t(kMaxVariants));
    SetInt(kVariantCount, int32_t(count));
    for (size_t i = 0; i < count; ++i)
        SetInt(kVariants + 4 * i, variants[i]);
}
