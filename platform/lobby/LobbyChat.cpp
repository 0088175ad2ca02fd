/*
 * Keeps a lobby's recent chat, bounded, and copies entries out by id.
 */
#include "platform/lobby/LobbyChat.h"

#include <algorithm>

namespace lobby
{

void LobbyChatRing::Add(LobbyChatEntry entry)
{
    entries_.push_back(std::move(entry));
    // At 64 entries, each further add drops the oldest, whose id then reads as absent.
    if (entries_.size() > kEntriesKept) entries_.pop_front();
}

size_t LobbyChatRing::Read(int32_t id, uint64_t& user, std::span<uint8_t> buffer) const
{
    user = 0;
    for (const LobbyChatEntry& entry : entries_)
    {
        if (entry.id != id) continue;
        user = entry.user;
        // A short buffer truncates; the copied count, not the entry's size, is returned.
        const size_t count = std::min(entry.bytes.size(), buffer.size());
        std::copy_n(entry.bytes.begin(), count, buffer.begin());
        return count;
    }
    return 0;
}

} // namespace lobby
