/*
 * Holds the event queue and callback table every backend shares: Post enqueues up to
 * kEventQueueLimit and counts overflow, and RunCallbacks drains the queue after the backend's
 * BeforeCallbacks hook.
 */
#include "platform/lobby/LobbyPlatform.h"

#include <algorithm>
#include <utility>

namespace lobby
{

void LobbyPlatform::RegisterCallback(EventId id, Callback callback)
{
    callbacks_[id] = std::move(callback);
}

size_t LobbyPlatform::RunCallbacks()
{
    BeforeCallbacks();
    // Only what waits now: a callback that makes the platform post more
    // cannot keep this run going.
    for (size_t count = events_.size(); count > 0 && !events_.empty(); --count)
    {
        const Event event = events_.front();
        events_.pop_front();
        const auto found = callbacks_.find(event.id);
        // Events with no callback, or an empty one, are discarded.
        if (found != callbacks_.end() && found->second) found->second(event);
    }
    // Reports and resets the drop count in one step, so each drop is reported once.
    return std::exchange(dropped_, 0);
}

void LobbyPlatform::SendP2PPacketToEach(std::span<const uint64_t> users, std::span<const uint8_t> bytes,
                                        SendType type)
{
    for (const uint64_t user : users)
        SendP2PPacket(user, bytes, type);
}

size_t LobbyPlatform::ReadP2PPacketsInPlace(std::span<uint8_t> buffer, std::span<PacketInPlace> packets)
{
    ReceivedPacket packet;
    if (packets.empty() || !ReadP2PPacket(buffer, packet)) return 0;
    // This default takes one packet only; its bytes point into the caller's buffer, limited to
    // what was copied.
    packets[0] = {packet.length, packet.sender, buffer.first(std::min(packet.length, buffer.size()))};
    return 1;
}

void LobbyPlatform::Post(const Event& event)
{
    if (events_.size() >= kEventQueueLimit)
    {
        ++dropped_;
        return;
    }
    events_.push_back(event);
}

} // namespace lobby
