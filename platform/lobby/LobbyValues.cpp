/*
 * Stores lobby values only within the wire caps, and gives an empty string for missing keys.
 */
#include "platform/lobby/LobbyValues.h"

#include "platform/lobby/LobbyWire.h"

namespace lobby
{

bool StoreLobbyValue(LobbyValues& values, std::string_view key, std::string_view value)
{
    if (key.size() > wire::kMaxKeyBytes || value.size() > wire::kMaxValueBytes) return false;
    size_t bytes = 0;
    for (const auto& [oldKey, oldValue] : values)
        if (oldKey != key) bytes += oldKey.size() + oldValue.size();
    if (bytes + key.size() + value.size() > wire::kMaxDataBytes) return false;
    values[std::string(key)] = std::string(value);
    return true;
}

std::string LookUpLobbyValue(const LobbyValues& values, std::string_view key)
{
    const auto found = values.find(key);
    return found == values.end() ? std::string() : found->second;
}

} // namespace lobby
