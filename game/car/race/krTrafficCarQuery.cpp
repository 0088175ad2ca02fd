#include "game/car/race/krTrafficCarQuery.h"

#include "engine/core/base/krClassId.h"
#include "engine/core/scene/krScene.h"

const krTrafficCarQuery* krTrafficCarQuery::Find(const krScene* scene)
{
    static constexpr int32_t kTrafficManagerClassId = ComputeClassId("krTrafficManager");
    krMessageReceiver* manager = scene ? scene->FindEntityOfClass(kTrafficManagerClassId) : nullptr;
    return dynamic_cast<const krTrafficCarQuery*>(manager);
}
