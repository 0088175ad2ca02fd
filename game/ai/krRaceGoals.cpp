/*
 * Holds one process-wide checkpoint lookup and answers goal queries through it. GetRaceGoals fails
 * while no lookup is set.
 */
#include "game/ai/krRaceGoals.h"

#include "engine/core/base/krMessageNameRegistry.h"
#include "game/camera/krCameraMessages.h"

#include <utility>

namespace
{
krRaceGoalLookup s_lookup = nullptr;
} // namespace

krRaceGoalLookup SetRaceGoalLookup(krRaceGoalLookup lookup)
{
    return std::exchange(s_lookup, lookup);
}

bool GetRaceGoals(const krMessageReceiver* target, krNetNodeList& goals)
{
    // Cleared first, so a missing target or lookup leaves goals empty.
    goals.clear();
    return target && s_lookup && s_lookup(*target, goals);
}

krVertex AskPosition(krMessageReceiver* entity)
{
    EnterMessageNameOnce<krOrientation>();
    krOrientationData record;
    record.orientation = krQuaternion::Identity;
    if (entity) krSendMessage<krOrientation>(*entity, record);
    return record.position;
}
