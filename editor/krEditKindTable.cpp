#include "editor/krEditKindTable.h"

#include "game/missions/actions/krControlItem.h"
#include "game/missions/actions/krCreateAIDriver.h"
#include "game/missions/actions/krCreateCamera.h"
#include "game/missions/actions/krCreateCar.h"
#include "game/missions/actions/krCreateHumanDriver.h"
#include "game/missions/actions/krCreateSound.h"
#include "game/missions/actions/krCreateTextMessage.h"
#include "game/missions/actions/krCutSceneBars.h"
#include "game/missions/actions/krDestroyAIDriver.h"
#include "game/missions/actions/krDestroyEntity.h"
#include "game/missions/actions/krDestroySound.h"
#include "game/missions/actions/krEndGame.h"
#include "game/missions/actions/krGiveItem.h"
#include "game/missions/actions/krHUDLink.h"
#include "game/missions/actions/krHurtEntity.h"
#include "game/missions/actions/krScreenImage.h"
#include "game/missions/actions/krScriptClean.h"
#include "game/missions/actions/krShowModel.h"
#include "game/missions/actions/krTextNote.h"
#include "game/missions/events/krEntityEventNodes.h"
#include "game/missions/events/krScriptLink.h"
#include "game/missions/events/krVolumeEventNodes.h"
#include "game/missions/logic/krCountTrigger.h"
#include "game/missions/logic/krDelayTrigger.h"
#include "game/missions/logic/krDisableTrigger.h"
#include "game/missions/logic/krDummyTrigger.h"
#include "game/missions/logic/krEnableTrigger.h"
#include "game/missions/logic/krKeyTrigger.h"
#include "game/missions/logic/krRandomTrigger.h"
#include "game/missions/logic/krResetTrigger.h"
#include "game/missions/logic/krTimeTrigger.h"
#include "game/missions/logic/krTriggerTarget.h"
#include "game/missions/logic/krVolumeTrigger.h"

namespace
{

using namespace krLinkKind;

void NormalLinks(krEditNode& node)
{
    node.AddLinkStorage(&krTrigger::links, Normal);
}

// The normal links and one list of targets.
template <auto List> void TargetList(krEditNode& node)
{
    NormalLinks(node);
    node.AddLinkStorage(List, Target);
}

// The normal links and one target id.
template <auto Slot> void TargetSlot(krEditNode& node)
{
    NormalLinks(node);
    node.SetLinkSlot(Slot, Target);
}

// Entries of the palette, in the order its factories are made.
const krEditKind kKinds[] = {
    {6, u"Text Note", u"krEditTextNote", krTextNote::ClassId, NormalLinks},
    {7, u"Dummy Trigger", u"krEditDummyTrigger", krDummyTrigger::ClassId, NormalLinks},
    {8, u"Time Trigger", u"krEditTimeTrigger", krTimeTrigger::ClassId, NormalLinks},
    {9, u"Count Trigger", u"krEditCountTrigger", krCountTrigger::ClassId, NormalLinks},
    {10, u"Reset Trigger", u"krEditResetTrigger", krResetTrigger::ClassId, NormalLinks},
    {11, u"Enable Trigger", u"krEditEnableTrigger", krEnableTrigger::ClassId, NormalLinks},
    {12, u"Disable Trigger", u"krEditDisableTrigger", krDisableTrigger::ClassId, NormalLinks},
    {14, u"Key Trigger", u"krEditKeyTrigger", krKeyTrigger::ClassId, NormalLinks},
    {13, u"Volume Trigger", u"krEditVolumeTrigger", krVolumeTrigger::ClassId,
     [](krEditNode& node)
     {
         // New normal links go to the enter list; the node's own link list is no storage.
         node.AddLinkStorage(&krVolumeTrigger::enterLinks, Normal);
         node.AddLinkStorage(&krVolumeTrigger::leaveLinks, Normal);
         node.AddLinkStorage(&krVolumeTrigger::targetLinks, Target);
         node.AddLinkStorage(&krVolumeTrigger::subjectLinks, Subject);
     }},
    {15, u"Random Trigger", u"krEditRandomTrigger", krRandomTrigger::ClassId, NormalLinks},
    {16, u"Delay Trigger", u"krEditDelayTrigger", krDelayTrigger::ClassId, NormalLinks},
    {17, u"Create Car", u"krEditCreateCarTrigger", krCreateCar::ClassId, NormalLinks},
    {18, u"Create Human Driver", u"krEditCreateDriverTrigger", krCreateHumanDriver::ClassId,
     TargetList<&krCreateHumanDriver::targetLinks>},
    {19, u"Create AI Driver", u"krEditCreateAIDriverTrigger", krCreateAIDriver::ClassId,
     [](krEditNode& node)
     {
         NormalLinks(node);
         node.AddLinkStorage(&krCreateAIDriver::targetLinks, Target);
         node.AddLinkStorage(&krCreateAIDriver::pathLinks, Subject);
     }},
    {20, u"Destroy AI Driver", u"krEditDestroyAIDriver", krDestroyAIDriver::ClassId, NormalLinks},
    {21, u"Create Camera", u"krEditCreateCameraTrigger", krCreateCamera::ClassId,
     TargetSlot<&krCreateCamera::target>},
    {22, u"Create Sound", u"krEditCreateSound", krCreateSound::ClassId, TargetSlot<&krCreateSound::target>},
    {23, u"Destroy Sound", u"krEditDestroySound", krDestroySound::ClassId, NormalLinks},
    {24, u"Create Text Message", u"krEditCreateTextMessage", krCreateTextMessage::ClassId, NormalLinks},
    {25, u"Destroy Entity", u"krEditDestroyEntity", krDestroyEntity::ClassId, NormalLinks},
    {26, u"Enter Event", u"krEditEnterEvent", krEnterEvent::ClassId, NormalLinks},
    {27, u"Leave Event", u"krEditLeaveEvent", krLeaveEvent::ClassId, NormalLinks},
    {28, u"Entity Killed Event", u"krEditEntityKilledEvent", krEntityKilledEvent::ClassId, NormalLinks},
    {29, u"Screen Image", u"krEditScreenImage", krScreenImage::ClassId, NormalLinks},
    {30, u"Create Trigger Target", u"krEditTriggerTarget", krTriggerTarget::ClassId,
     TargetSlot<&krTriggerTarget::parentEntity>},
    {41, u"End Game", u"krEditEndGame", krEndGame::ClassId, NormalLinks},
    {31, u"HUD Link", u"krEditHUDLink", krHUDLink::ClassId, TargetList<&krHUDLink::targetLinks>},
    {32, u"Near Event", u"krEditNearEvent", krNearEvent::ClassId, NormalLinks},
    {33, u"Player-Car Trigger", u"krEditPlayerCarTrigger", krPlayerCarTrigger::ClassId, NormalLinks},
    {34, u"Script Clean", u"krEditScriptClean", krScriptClean::ClassId, NormalLinks},
    {35, u"Script Link", u"krEditScriptLink", krScriptLink::ClassId, NormalLinks},
    {36, u"Give Item", u"krEditGiveItem", krGiveItem::ClassId, TargetList<&krGiveItem::targetLinks>},
    {37, u"Control Item", u"krEditControlItem", krControlItem::ClassId,
     [](krEditNode& node)
     {
         NormalLinks(node);
         node.AddLinkStorage(&krControlItem::targetLinks, Target);
         node.SetLinkSlot(&krControlItem::subjectLink, Subject);
     }},
    {38, u"Show Model", u"krEditShowModel", krShowModel::ClassId, TargetList<&krShowModel::targetLinks>},
    {39, u"Cutscene Bars", u"krEditCutSceneBars", krCutSceneBars::ClassId, NormalLinks},
    {40, u"Hurt Entity", u"krEditHurtEntity", krHurtEntity::ClassId,
     [](krEditNode& node)
     {
         // The runtime's source link is the target slot, its target list the subject links.
         NormalLinks(node);
         node.SetLinkSlot(&krHurtEntity::sourceLink, Target);
         node.AddLinkStorage(&krHurtEntity::targetLinks, Subject);
     }},
};

} // namespace

std::span<const krEditKind> EditorKinds()
{
    return kKinds;
}

const krEditKind* FindEditorKind(int32_t entry)
{
    for (const krEditKind& kind : kKinds)
        if (kind.entry == entry) return &kind;
    return nullptr;
}
