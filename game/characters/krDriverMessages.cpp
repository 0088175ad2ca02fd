#include "game/characters/krDriverMessages.h"

#include "engine/net/krDeliveryGate.h"

#include <bit>
#include <cmath>

std::array<uint8_t, kLaunchWireSize> EncodeLaunch(const krMatrix34& transform)
{
    std::array<uint8_t, kLaunchWireSize> bytes{};
    size_t at = 0;
    for (const auto& row : transform.m)
        for (const float value : row)
        {
            const uint32_t word = std::bit_cast<uint32_t>(value);
            for (int shift = 0; shift < 32; shift += 8)
                bytes[at++] = uint8_t(word >> shift);
        }
    return bytes;
}

std::optional<krMatrix34> DecodeLaunch(std::span<const uint8_t> bytes)
{
    if (bytes.size() != size_t(kLaunchWireSize)) return std::nullopt;
    krMatrix34 transform;
    size_t at = 0;
    for (auto& row : transform.m)
        for (float& value : row)
        {
            uint32_t word = 0;
            for (int shift = 0; shift < 32; shift += 8)
                word |= uint32_t(bytes[at++]) << shift;
            value = std::bit_cast<float>(word);
            if (!std::isfinite(value)) return std::nullopt;
        }
    return transform;
}

void DeclareDriverDeliveryRules()
{
    static const bool declared = []
    {
        const krDeliveryRule rule{krLaunchMessage::ClassId, kLaunchWireSize, kLaunchWireSize,
                                  krDeliveryClientToHost | krDeliveryHostToClient, true};
        DeclareDeliveryRules({&rule, 1});
        return true;
    }();
    (void)declared;
}
