#pragma once
// What renderers below the race modes ask of the race's finish line: which way
// the track runs. The finish line is the entity that answers it.
#include "engine/core/base/krClass.h"

#include <cstdint>

// The finish line writes its "Track direction" (1 or -1) into the payload.
KR_MESSAGE_CLASS(krGetTrackDirection, int32_t)
