#pragma once
// Reserved names of entity events for the mission system: respawn, remove and
// hide an entity, an entity destroyed, an entity killed. Identities only: no
// map handles them, nothing sends them and no file stores them. Not to be
// confused with krRemoveEntityMessage and krHideEntityMessage, which the game
// uses.
#include "engine/core/base/krClass.h"

#include <array>

KR_MESSAGE_CLASS(krRespawnEntity, void)
KR_MESSAGE_CLASS(krRemoveEntity, void)
KR_MESSAGE_CLASS(krHideEntity, void)
KR_MESSAGE_CLASS(krEntityDestroyedEvent, void)
KR_MESSAGE_CLASS(krKilledTrigger, void)

// Their ids, in the order above.
inline constexpr std::array<int32_t, 5> kReservedEntityEventIds = {
    krRespawnEntity::ClassId, krRemoveEntity::ClassId, krHideEntity::ClassId, krEntityDestroyedEvent::ClassId,
    krKilledTrigger::ClassId};
