/*
 * Builds the detector by keeping each argument as given; a null offset becomes a default vertex
 * and the watch list is moved in.
 */
#include "game/missions/events/krEntityDetectorStandIn.h"

#include <utility>

krEntityDetector::krEntityDetector(krRunningGame* context, int32_t anchor, const krVertex* offset,
                                   float radius, uint8_t autoDestroy, std::vector<int32_t> watched)
    : context(context), anchor(anchor), offset(offset ? *offset : krVertex{}), radius(radius),
      autoDestroy(autoDestroy), watched(std::move(watched))
{
}
