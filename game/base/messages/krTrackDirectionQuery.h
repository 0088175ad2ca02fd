#pragma once
// What renderers below the race modes ask of the race's finish line: which way
// the track runs. The finish line answers it; the scene indexes its class.
#include "engine/core/base/krClass.h"
#include "engine/core/base/krClassId.h"

#include <cstdint>

inline constexpr int32_t kFinishClassId = ComputeClassId("krFinish");

// The finish line writes its "Track direction" (1 or -1) into the payload.
KR_MESSAGE_CLASS(krGetTrackDirection, int32_t)
