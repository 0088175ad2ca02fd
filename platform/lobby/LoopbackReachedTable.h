#pragma once
// The receivers a loopback user sends to straight away, by id, and the
// receivers of its last whole fan-out in the order of their ids: a session
// broadcasts to the same players step after step, and then takes them without
// a look-up per player. Adding or removing a receiver forgets the fan-out, so
// that a receiver kept there cannot outlive its entry.
#include "platform/lobby/LoopbackIdTable.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace lobby
{

class LoopbackLobbyPlatform;

class LoopbackReachedTable
{
public:
    // Null when the id has no receiver.
    LoopbackLobbyPlatform* Find(uint64_t id) const
    {
        LoopbackLobbyPlatform* const* receiver = table_.Find(id);
        return receiver ? *receiver : nullptr;
    }
    void Set(uint64_t id, LoopbackLobbyPlatform* receiver)
    {
        table_.Set(id, receiver);
        fanOutKept_ = false;
    }
    void Erase(uint64_t id)
    {
        table_.Erase(id);
        fanOutKept_ = false;
    }

    // The receivers of these users, in their order, when the last fan-out
    // kept went to the same users; else empty.
    std::span<LoopbackLobbyPlatform* const> KeptFanOut(std::span<const uint64_t> users) const
    {
        if (!fanOutKept_ || !std::equal(users.begin(), users.end(), fanOutUsers_.begin(), fanOutUsers_.end()))
            return {};
        return fanOutReceivers_;
    }
    // Every user's receiver, found in this order with no change between.
    void KeepFanOut(std::span<const uint64_t> users, std::span<LoopbackLobbyPlatform* const> receivers)
    {
        fanOutUsers_.assign(users.begin(), users.end());
        fanOutReceivers_.assign(receivers.begin(), receivers.end());
        fanOutKept_ = true;
    }

private:
    LoopbackIdTable<LoopbackLobbyPlatform*> table_;
    std::vector<uint64_t> fanOutUsers_;
    std::vector<LoopbackLobbyPlatform*> fanOutReceivers_;
    bool fanOutKept_ = false;
};

} // namespace lobby
