/*
 * Answers each lobby request of the null platform with its failure event at once, and keeps the
 * packets sent to id 0 in a queue that ReadP2PPacket drains oldest first.
 */
#include "platform/lobby/NullLobbyPlatform.h"

#include <algorithm>

namespace lobby
{

void NullLobbyPlatform::CreateLobby(int32_t, int32_t)
{
    Post({.id = kLobbyCreated, .result = kResultNoConnection});
}

void NullLobbyPlatform::JoinLobby(uint64_t lobby)
{
    Post({.id = kLobbyEnter, .lobby = lobby, .result = kEnterDoesNotExist});
}

void NullLobbyPlatform::RequestLobbyList()
{
    Post({.id = kLobbyMatchList, .result = 0});
}

size_t NullLobbyPlatform::GetLobbyChatEntry(uint64_t, int32_t, uint64_t& user, std::span<uint8_t>) const
{
    user = 0;
    return 0;
}

bool NullLobbyPlatform::SendP2PPacket(uint64_t user, std::span<const uint8_t> bytes, SendType)
{
    // Only id 0, this platform's own, is looped back; a send to any other id fails.
    if (user != GetSteamID()) return false;
    selfPackets_.emplace_back(bytes.begin(), bytes.end());
    return true;
}

bool NullLobbyPlatform::ReadP2PPacket(std::span<uint8_t> buffer, ReceivedPacket& packet)
{
    if (selfPackets_.empty()) return false;
    const std::vector<uint8_t>& bytes = selfPackets_.front();
    packet.length = bytes.size();
    packet.sender = GetSteamID();
    // length reports the whole packet even when the buffer is shorter: a 100-byte packet read into
    // a 64-byte buffer gives length 100 with 64 bytes copied.
    std::copy_n(bytes.begin(), std::min(bytes.size(), buffer.size()), buffer.begin());
    selfPackets_.pop_front();
    return true;
}

} // namespace lobby
