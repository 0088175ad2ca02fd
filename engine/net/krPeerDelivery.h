#pragma once
// How a transport hands on a message that arrived from another machine: through
// the delivery gate to the entity of the target id in the session's scene. The
// record is marked as a peer's while its receiver handles it, so a receiver
// tells it from a local one even where the connection pair is (0, 0), as on a
// client, whose server is no connection.
#include "engine/net/krDeliveryGate.h"

#include <cstdint>
#include <span>

class krMessageReceiver;
class krScene;

// Drops what the gate does not let through: no row, a direction or size
// outside it, a target missing or of another class than the row names. Gives
// the receiver's HandleMessage result, 0 when dropped.
int32_t DeliverFromPeer(krScene& scene, int32_t target, int32_t messageId, std::span<const uint8_t> payload,
                        krDeliveryDirection direction, int32_t connection1, int32_t connection2);

// The same for a receiver the transport found itself (null: dropped).
int32_t DeliverFromPeer(krMessageReceiver* receiver, int32_t messageId, std::span<const uint8_t> payload,
                        krDeliveryDirection direction, int32_t connection1, int32_t connection2);
// The same for a message the transport has already checked against its row
// (size and direction): only the row's receiver class is tested here.
int32_t DeliverCheckedFromPeer(krMessageReceiver* receiver, const krDeliveryRule& rule,
                               std::span<const uint8_t> payload, int32_t connection1, int32_t connection2);
// The same, handing the bytes themselves when they lie on a boundary fit for
// any record (a copy otherwise): the caller keeps them in place, with at least
// 512 bytes readable from their start as in a copy, while the receiver handles
// them, and the receiver may overwrite them.
int32_t DeliverInPlaceFromPeer(krMessageReceiver* receiver, const krDeliveryRule& rule,
                               std::span<uint8_t> payload, int32_t connection1, int32_t connection2);
// Whether the gate has a row that lets the message travel that way with that size.
bool PassesDeliveryGate(int32_t messageId, size_t size, krDeliveryDirection direction);

// Whether the record is the one DeliverFromPeer is handing on. Receivers ask
// the replication service's SenderOf, which asks this.
bool IsPeerRecord(const void* record);
