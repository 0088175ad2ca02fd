#pragma once
// The game's own message classes in the order they are registered: the entity,
// play and visibility messages, then the damage and target messages.
#include "engine/core/base/krString.h"

#include <cstdint>
#include <span>

struct krMessageClassInfo
{
    int32_t id;
    const krString& (*name)();
};

std::span<const krMessageClassInfo> GameMessageClasses();
