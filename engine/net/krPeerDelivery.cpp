#include "engine/net/krPeerDelivery.h"

#include "engine/core/scene/krScene.h"

#include <cstddef>
#include <cstring>
#include <vector>

namespace
{
// Main thread only, as every delivery; nested deliveries restore the outer one.
const void* peerRecord = nullptr;

// The message's row when it lets the message travel that way with that size.
const krDeliveryRule* GateRule(int32_t messageId, size_t size, krDeliveryDirection direction)
{
    const krDeliveryRule* rule = FindDeliveryRule(messageId);
    if (!rule || !(rule->directions & direction) || size > size_t(INT32_MAX) ||
        int32_t(size) < rule->minSize || int32_t(size) > rule->maxSize)
        return nullptr;
    return rule;
}
} // namespace

int32_t DeliverFromPeer(krScene& scene, int32_t target, int32_t messageId, std::span<const uint8_t> payload,
                        krDeliveryDirection direction, int32_t connection1, int32_t connection2)
{
    return DeliverFromPeer(scene.GetEntity(target), messageId, payload, direction, connection1, connection2);
}

bool PassesDeliveryGate(int32_t messageId, size_t size, krDeliveryDirection direction)
{
    return GateRule(messageId, size, direction) != nullptr;
}

int32_t DeliverFromPeer(krMessageReceiver* entity, int32_t messageId, std::span<const uint8_t> payload,
                        krDeliveryDirection direction, int32_t connection1, int32_t connection2)
{
    const krDeliveryRule* rule = GateRule(messageId, payload.size(), direction);
    if (!entity || !rule) return 0;
    const int32_t size = int32_t(payload.size());
    if (rule->receiverClassId != 0 && !entity->IsKindOf(rule->receiverClassId)) return 0;
    // Records are read as typed structs: copied into memory aligned for any of them.
    std::vector<std::max_align_t> aligned((payload.size() + sizeof(std::max_align_t) - 1) /
                                          sizeof(std::max_align_t));
    void* record = aligned.data();
    if (!payload.empty()) std::memcpy(record, payload.data(), payload.size());
    const void* outer = peerRecord;
    peerRecord = record;
    const int32_t handled = entity->HandleMessage(messageId, record, size, connection1, connection2);
    peerRecord = outer;
    return handled;
}

bool IsPeerRecord(const void* record)
{
    return record != nullptr && record == peerRecord;
}
