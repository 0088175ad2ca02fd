#pragma once
// One lobby as the place that owns it keeps it: its settings, owner, members
// in the order they came, data, member data and chat.
#include "platform/lobby/LobbyChat.h"
#include "platform/lobby/LobbyValues.h"

#include <cstdint>
#include <map>
#include <vector>

namespace lobby
{

struct LobbyRecord
{
    int32_t type = 0;
    int32_t limit = 0;
    bool joinable = true;
    uint64_t owner = 0;
    std::vector<uint64_t> members;
    LobbyValues data;
    std::map<uint64_t, LobbyValues> memberData;
    LobbyChatRing chat;
    int32_t nextChatId = 1;

    bool IsMember(uint64_t user) const;
    bool IsFull() const { return members.size() >= size_t(limit); }
    // Takes the member out with its data; ownership passes to the member who
    // joined first. False when nobody is left.
    bool Remove(uint64_t user);
};

} // namespace lobby
