/*
 * Holds one static table that maps palette entries to runtime class ids and to a function that
 * registers where a node of that kind keeps its links. Most kinds keep only krTrigger's normal
 * links. Others add a list or a single slot of target links, and a few add subject links, through
 * the TargetList and TargetSlot helpers or a lambda. EditorKinds hands out the whole table in
 * palette order, and FindEditorKind looks up one entry by its palette number.
 */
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

// Registers krTrigger's link list as the storage for normal links.
void NormalLinks(krEditNode& node)
{
    node.AddLinkStorage(&krTrigger::links, krLinkKind::Normal);
}

// The normal links and one list of targets.
template <auto List> void TargetList(krEditNode& node)
{
    // List is a member pointer fixed at compile time, so each kind gets its own instantiation,
    // e.g. TargetList<&krGiveItem::targetLinks>.
    NormalLinks(node);
    node.AddLinkStorage(List, krLinkKind::Target);
}

// The normal links and one target id.
template <auto Slot> void TargetSlot(krEditNode& node)
{
    // A single id rather than a list. The camera, sound and trigger-target kinds use it for their
    // one target.
    NormalLinks(node);
    node.SetLinkSlot(Slot, krLinkKind::Target);
}

// Entries of the palette, in the order its factories are made.
const krEditKind kKinds[] = {
    {6, krTextNote::ClassId, NormalLinks},
    {7, krDummyTrigger::ClassId, NormalLinks},
    {8, krTimeTrigger::ClassId, NormalLinks},
    {9, krCountTrigger::ClassId, NormalLinks},
    {10, krResetTrigger::ClassId, NormalLinks},
    {11, krEnableTrigger::ClassId, NormalLinks},
    {12, krDisableTrigger::ClassId, NormalLinks},
    {14, krKeyTrigger::ClassId, NormalLinks},
    {13, krVolumeTrigger::ClassId,
     [](krEditNode& node)
     {
         // New normal links go to the enter list; the node's own link list is no storage.
         node.AddLinkStorage(&krVolumeTrigger::enterLinks, krLinkKind::Normal);
         // The volume trigger registers four storages and, unlike every other kind here, not
         // krTrigger::links.
         node.AddLinkStorage(&krVolumeTrigger::leaveLinks, krLinkKind::Normal);
         node.AddLinkStorage(&krVolumeTrigger::targetLinks, krLinkKind::Target);
         node.AddLinkStorage(&krVolumeTrigger::subjectLinks, krLinkKind::Subject);
     }},
    {15, krRandomTrigger::ClassId, NormalLinks},
    {16, krDelayTrigger::ClassId, NormalLinks},
    {17, krCreateCar::ClassId, NormalLinks},
    {18, krCreateHumanDriver::ClassId, TargetList<&krCreateHumanDriver::targetLinks>},
    {19, krCreateAIDriver::ClassId,
     [](krEditNode& node)
     {
         // Besides its normal links, the AI driver keeps two lists: its targets, and its path
         // nodes as subject links.
         NormalLinks(node);
         node.AddLinkStorage(&krCreateAIDriver::targetLinks, krLinkKind::Target);
         node.AddLinkStorage(&krCreateAIDriver::pathLinks, krLinkKind::Subject);
     }},
    {20, krDestroyAIDriver::ClassId, NormalLinks},
    {21, krCreateCamera::ClassId, TargetSlot<&krCreateCamera::target>},
    {22, krCreateSound::ClassId, TargetSlot<&krCreateSound::target>},
    {23, krDestroySound::ClassId, NormalLinks},
    {24, krCreateTextMessage::ClassId, NormalLinks},
    {25, krDestroyEntity::ClassId, NormalLinks},
    {26, krEnterEvent::ClassId, NormalLinks},
    {27, krLeaveEvent::ClassId, NormalLinks},
    {28, krEntityKilledEvent::ClassId, NormalLinks},
    {29, krScreenImage::ClassId, NormalLinks},
    {30, krTriggerTarget::ClassId, TargetSlot<&krTriggerTarget::parentEntity>},
    {41, krEndGame::ClassId, NormalLinks},
    {31, krHUDLink::ClassId, TargetList<&krHUDLink::targetLinks>},
    {32, krNearEvent::ClassId, NormalLinks},
    {33, krPlayerCarTrigger::ClassId, NormalLinks},
    {34, krScriptClean::ClassId, NormalLinks},
    {35, krScriptLink::ClassId, NormalLinks},
    {36, krGiveItem::ClassId, TargetList<&krGiveItem::targetLinks>},
    {37, krControlItem::ClassId,
     [](krEditNode& node)
     {
         // Targets are a list, but the subject is the single id held in subjectLink.
         NormalLinks(node);
         node.AddLinkStorage(&krControlItem::targetLinks, krLinkKind::Target);
         node.SetLinkSlot(&krControlItem::subjectLink, krLinkKind::Subject);
     }},
    {38, krShowModel::ClassId, TargetList<&krShowModel::targetLinks>},
    {39, krCutSceneBars::ClassId, NormalLinks},
    {40, krHurtEntity::ClassId,
     [](krEditNode& node)
     {
         // The runtime's source link is the target slot, its target list the subject links.
         NormalLinks(node);
         node.SetLinkSlot(&krHurtEntity::sourceLink, krLinkKind::Target);
         node.AddLinkStorage(&krHurtEntity::targetLinks, krLinkKind::Subject);
     }},
};

} // namespace

// Returns a view over the static table, valid for the program's life. The view is in palette
// order, not number order: 14 comes before 13, and 41 sits between 30 and 31.
std::span<const krEditKind> EditorKinds()
{
    return kKinds;
}

// Scans linearly because the table is not sorted by number. The entry numbers are distinct, so at
// most one kind matches; for example, 41 returns the End Game kind.
const krEditKind* FindEditorKind(int32_t entry)
{
    for (const krEditKind& kind : kKinds)
        if (kind.entry == entry) return &kind;
    return nullptr;
}
