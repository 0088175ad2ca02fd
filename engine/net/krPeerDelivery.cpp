/*
 * Hands a message from another machine to its receiver only after its delivery rule allows it: the
 * rule must exist, name the direction and bound the size, and the receiver must be of the rule's
 * class. The payload reaches the receiver either as a copy in memory aligned for any record or in
 * place when already so aligned. While the receiver handles it, the record's address sits in a
 * file-wide pointer, which IsPeerRecord compares against.
 */
#include "engine/net/krPeerDelivery.h"

#include "engine/core/scene/krScene.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <vector>

namespace
{
// Main thread only, as every delivery; nested deliveries restore the outer one.
const void* peerRecord = nullptr;

constexpr size_t kPeerDeliveryStackRecord = 512;

// The message's row when it lets the message travel that way with that size.
const krDeliveryRule* GateRule(int32_t messageId, size_t size, krDeliveryDirection direction)
{
    const krDeliveryRule* rule = FindDeliveryRule(messageId);
    // The size is tested against INT32_MAX before the int32 casts, so a huge size is refused
    // instead of wrapping into the rule's range.
    if (!rule || !(rule->directions & direction) || size > size_t(INT32_MAX) ||
        int32_t(size) < rule->minSize || int32_t(size) > rule->maxSize)
        return nullptr;
    return rule;
}

int32_t HandPeerRecord(krMessageReceiver* entity, const krDeliveryRule& rule, void* record, size_t size,
                       int32_t connection1, int32_t connection2)
{
    // Set only around HandleMessage: once the receiver returns, the record no longer counts as a
    // peer's.
    const void* outer = peerRecord;
    peerRecord = record;
    const int32_t handled =
        entity->HandleMessage(rule.messageId, record, int32_t(size), connection1, connection2);
    peerRecord = outer;
    return handled;
}

bool Receives(const krMessageReceiver* entity, const krDeliveryRule& rule, size_t size)
{
    if (!entity || size > size_t(INT32_MAX)) return false;
    // A rule naming class 0 lets a receiver of any class take the message.
    return rule.receiverClassId == 0 || entity->IsKindOf(rule.receiverClassId);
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
    // A null entity or a refused rule drops the message with result 0, the same as an unhandled
    // one.
    if (!entity || !rule) return 0;
    return DeliverCheckedFromPeer(entity, *rule, payload, connection1, connection2);
}

int32_t DeliverCheckedFromPeer(krMessageReceiver* entity, const krDeliveryRule& rule,
                               std::span<const uint8_t> payload, int32_t connection1, int32_t connection2)
{
    if (!Receives(entity, rule, payload.size())) return 0;
    // Records are read as typed structs: copied into memory aligned for any of
    // them, on the stack for the small records of every frame (nested
    // deliveries each keep their own).
    alignas(std::max_align_t) std::array<uint8_t, kPeerDeliveryStackRecord> local;
    std::vector<std::max_align_t> large;
    // An empty payload is handed on as no record at all.
    void* record = payload.empty() ? nullptr : local.data();
    if (payload.size() > local.size())
    {
        // Rounds up to whole max_align_t units: with 16-byte units, a 600-byte payload takes 38
        // units, 608 bytes.
        large.resize((payload.size() + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t));
        record = large.data();
    }
    // Skipped for an empty payload, whose record stays null.
    if (record) std::memcpy(record, payload.data(), payload.size());
    return HandPeerRecord(entity, rule, record, payload.size(), connection1, connection2);
}

int32_t DeliverInPlaceFromPeer(krMessageReceiver* entity, const krDeliveryRule& rule,
                               std::span<uint8_t> payload, int32_t connection1, int32_t connection2)
{
    // A misaligned buffer falls back to the copying path, which does its own receiver check.
    if (reinterpret_cast<uintptr_t>(payload.data()) % alignof(std::max_align_t) != 0)
        return DeliverCheckedFromPeer(entity, rule, payload, connection1, connection2);
    if (!Receives(entity, rule, payload.size())) return 0;
    return HandPeerRecord(entity, rule, payload.empty() ? nullptr : payload.data(), payload.size(),
                          connection1, connection2);
}

// A null record never matches, so with no delivery running nothing counts as a peer's.
bool IsPeerRecord(const void* record)
{
    return record != nullptr && record == peerRecord;
}
