/*
 * Looks up and removes members of a lobby record, keeping the owner among the remaining members.
 */
#include "platform/lobby/LobbyRecord.h"

#include <algorithm>

namespace lobby
{

bool LobbyRecord::IsMember(uint64_t user) const
{
    return std::ranges::find(members, user) != members.end();
}

bool LobbyRecord::Remove(uint64_t user)
{
    std::erase(members, user);
    memberData.erase(user);
    if (members.empty()) return false;
    // The front is the earliest joiner still present, since members keep join order.
    if (owner == user) owner = members.front();
    return true;
}

} // namespace lobby
