/*
 * Builds the table of the game's message classes at compile time, pairing each class id with its
 * name function in the order of the template arguments, and hands it out as a span.
 */
#include "game/base/messages/krGameMessageClasses.h"
#include "game/base/messages/krDamageMessages.h"
#include "game/base/messages/krEntityMessages.h"
#include "game/base/messages/krPlayMessages.h"
#include "game/base/messages/krVisibilityMessages.h"

#include <array>

namespace
{

// One entry per class in the pack, so the array length always equals the class count.
template <class... Messages> constexpr auto MessageTable()
{
    return std::array<krMessageClassInfo, sizeof...(Messages)>{
        krMessageClassInfo{Messages::ClassId, &Messages::ClassName}...};
}

// Entity messages first, then play, visibility, and damage and target messages last; registration
// follows this order.
constexpr auto kGameMessageClasses = MessageTable<
    krTurretOrientation, krEntityKilled, krEntityDamaged, krRemoveEntityMessage, krHideEntityMessage,
    krEntityHit, krGetCamera, krGetGeometry, krAddEntityListener, krDelEntityListener, krCamEdit, krCamSave,
    krVolumeEnter, krVolumeLeave, krVolumeNear, krGameReset, krMPActionMessage, krGetName, krAddCheckpoint,
    krDelCheckpoint, krGetCheckpoint, krAddTarget, krDelTarget, krHumanInput, krHumanRender, krRespawnMessage,
    krAITarget, krGetOrientation, krSetOrientation, krVisTest, krBoxVisTest, krOcclusionData,
    krOcclusionAutoRender, krOcclusionRender, krVisRender, krComputeShadow, krGetHUDData, krActionMessage,
    krActionHitMessage, krDamageMessage, krExtDamageMessage, krHitDamage, krTargetMessage>();

} // namespace

std::span<const krMessageClassInfo> GameMessageClasses()
{
    // The span views static storage and stays valid for the whole run.
    return kGameMessageClasses;
}
