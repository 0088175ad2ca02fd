#pragma once
// Payloads of the session messages as another machine would send them, for the
// tests and the fuzz seeds.
#include "game/base/messages/krSessionMessages.h"

#include <cstring>
#include <string_view>
#include <vector>

inline std::vector<uint8_t> AddPlayerPayload(std::u16string_view name, int32_t index, uint8_t ai)
{
    std::vector<uint8_t> payload(kAddPlayerSize, 0);
    std::memcpy(payload.data(), name.data(), std::min<size_t>(name.size(), kAddPlayerNameUnits) * sizeof(char16_t));
    std::memcpy(payload.data() + 128, &index, sizeof(index));
    payload[132] = ai;
    return payload;
}

inline std::vector<uint8_t> TextPayload(std::string_view text)
{
    return {text.begin(), text.end()};
}
