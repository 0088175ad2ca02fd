#pragma once
// The car subsystem's second set of message classes, apart from the records
// nested in krNewCar (other names, so other ids). Only krCarInput is used: a
// multiplayer server accepts it from a remote player's connection for that
// player's human driver, which reads no payload. The rest are names only.
#include "engine/core/base/krClass.h"
#include "game/base/messages/krGameMessageClasses.h"

#include <span>

KR_MESSAGE_CLASS(krCarInput, void)
KR_MESSAGE_CLASS(krServerCarInput, void)
KR_MESSAGE_CLASS(krCarData, void)
KR_MESSAGE_CLASS(krCarSetWeapon, void)
KR_MESSAGE_CLASS(krCarSetSpecial, void)
KR_MESSAGE_CLASS(krCarInit, void)

// The six in the order they are registered.
std::span<const krMessageClassInfo> CarMessageClasses();
