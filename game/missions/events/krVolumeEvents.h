#pragma once
// What an entity detector reports to its owner, and what a volume trigger
// relays unchanged to its enter and leave links: the detector's anchor (0 for
// one that stands on its own) and the entity that entered or left.
#include "engine/core/base/krClass.h"

#include <cstdint>

struct krVolumeEventData
{
    int32_t anchor = 0;
    int32_t entity = 0;
};
static_assert(sizeof(krVolumeEventData) == 8);

KR_MESSAGE_CLASS(krVolumeEnter, krVolumeEventData)
KR_MESSAGE_CLASS(krVolumeLeave, krVolumeEventData)
