#pragma once
// The traffic and pedestrian message classes. None has a record and nothing
// sends them; the traffic spawner answers the six traffic ones without doing
// anything, and nothing answers krNewPed.
#include "engine/core/base/krClass.h"
#include "game/base/messages/krGameMessageClasses.h"

#include <span>

KR_MESSAGE_CLASS(krTrafficCarPool, void)
KR_MESSAGE_CLASS(krAddCarMessage, void)
KR_MESSAGE_CLASS(krDelCarMessage, void)
KR_MESSAGE_CLASS(krRemoteAddCarMessage, void)
KR_MESSAGE_CLASS(krAddParked, void)
KR_MESSAGE_CLASS(krDelParked, void)
KR_MESSAGE_CLASS(krNewPed, void)

// The seven in the order above.
std::span<const krMessageClassInfo> SpawnerMessageClasses();
