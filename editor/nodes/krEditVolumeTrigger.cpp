/*
 * Implements the volume node's editor side. The constructor registers the four link lists that the
 * base uses. ListFor routes each link to one of them by link kind and, for normal links, by the
 * class of the node the link ends at, and AddLink, RemoveLink and CanLinkTo all go through that
 * routing. ShowSettings and Read change the shown values and then rewrite the two text lines.
 * SetPositionFromMessage takes the camera pose's position as the offset only when every component
 * is finite.
 */
#include "editor/nodes/krEditVolumeTrigger.h"

#include "editor/dialogs/krSettingsDialogs.h"
#include "editor/krFormatBool.h"
#include "editor/nodes/krNodeColours.h"
#include "game/missions/events/krVolumeEventNodes.h"

#include <algorithm>
#include <cmath>

void krEditVolumeTrigger::DeclareMessages(krMessageDeclarer<krEditVolumeTrigger>& messages)
{
    // The camera pose message is routed to SetPositionFromMessage before the shared node messages
    // are declared.
    messages.Handle<krTriggerSendOrientation, &krEditVolumeTrigger::SetPositionFromMessage>();
    DeclareNodeMessages(messages);
}

krEditVolumeTrigger::krEditVolumeTrigger()
{
    title = krString(u"Volume Trigger");
    // Two lines, radius and auto destroy; UpdateTexts writes both lines, so the count must be set
    // before it runs.
    textLines.SetCount(2);
    UpdateTexts();
    // Each list is registered with the link kind it stores. Enter and leave both hold normal
    // links, which is why ListFor has to tell them apart by the target's class.
    AddLinkStorage(&krVolumeTrigger::enterLinks, krLinkKind::Normal);
    AddLinkStorage(&krVolumeTrigger::leaveLinks, krLinkKind::Normal);
    AddLinkStorage(&krVolumeTrigger::subjectLinks, krLinkKind::Subject);
    AddLinkStorage(&krVolumeTrigger::targetLinks, krLinkKind::Target);
}

krEditVolumeTrigger::krEditVolumeTrigger(const krEditVolumeTrigger& source) : krEditTrigger(source)
{
    context = source.context;
    // editorRect is an array, so it is copied element by element rather than assigned.
    std::copy(std::begin(source.editorRect), std::end(source.editorRect), editorRect);
    volumeType = source.volumeType;
    offset = source.offset;
    radius = source.radius;
    autoDestroy = source.autoDestroy;
    enabled = source.enabled;
    enterLinks = source.enterLinks;
    leaveLinks = source.leaveLinks;
    subjectLinks = source.subjectLinks;
    targetLinks = source.targetLinks;
}

bool krEditVolumeTrigger::SupportsLinkKind(int32_t kind) const
{
    // Alternate is left out, so the view drops a tool-5 link from this node silently, before
    // CanLinkTo is ever asked.
    return kind == krLinkKind::Normal || kind == krLinkKind::Target || kind == krLinkKind::Subject;
}

std::vector<int32_t>* krEditVolumeTrigger::ListFor(const krMessageReceiver& target, int32_t kind)
{
    switch (kind)
    {
    case krLinkKind::Subject:
        return &subjectLinks;
    case krLinkKind::Target:
        return &targetLinks;
    case krLinkKind::Normal:
        // A normal link to an enter event goes to enterLinks and one to a leave event goes to
        // leaveLinks. A link to a near event or anything else gets null, so AddLink stores
        // nothing.
        if (target.GetClassId() == krEnterEvent::ClassId) return &enterLinks;
        if (target.GetClassId() == krLeaveEvent::ClassId) return &leaveLinks;
        return nullptr;
    default:
        return nullptr;
    }
}

void krEditVolumeTrigger::AddLink(krEditNode& target, int32_t kind)
{
    // The target's runtime object supplies both the class that picks the list and the entity id
    // that the list stores. A node without one takes no link.
    const krMessageReceiver* trigger = target.GetTrigger();
    if (!trigger) return;
    // No duplicate check happens here; the view asks CanAddLink before it calls AddLink.
    if (std::vector<int32_t>* list = ListFor(*trigger, kind)) list->push_back(trigger->GetEntityId());
}

void krEditVolumeTrigger::RemoveLink(krEditNode& target, int32_t kind)
{
    const krMessageReceiver* trigger = target.GetTrigger();
    if (!trigger) return;
    const int32_t id = trigger->GetEntityId();
    std::vector<int32_t>* list = ListFor(*trigger, kind);
    // A file may hold a normal link to a node that is no event: it shows, so it can go too.
    if (!list && kind == krLinkKind::Normal)
        list = std::find(enterLinks.begin(), enterLinks.end(), id) != enterLinks.end() ? &enterLinks
                                                                                       : &leaveLinks;
    // After the fallback a normal link always has a list. Only kinds outside normal, subject and
    // target reach this return.
    if (!list) return;
    // Only the first matching id is erased, so an id stored twice needs two removals. Example:
    // with the id 7 only in leaveLinks, the fallback picks leaveLinks and 7 is erased from it.
    const auto found = std::find(list->begin(), list->end(), id);
    if (found != list->end()) list->erase(found);
}

bool krEditVolumeTrigger::CanLinkTo(krEditNode& target, int32_t kind)
{
    // Subject and target links may end at any node. Only normal links are limited to enter and
    // leave events, matching ListFor.
    if (kind != krLinkKind::Normal) return true;
    const krMessageReceiver* trigger = target.GetTrigger();
    return trigger &&
           (trigger->GetClassId() == krEnterEvent::ClassId || trigger->GetClassId() == krLeaveEvent::ClassId);
}

bool krEditVolumeTrigger::ShowSettings(ui::WindowId /*parent*/)
{
    // The dialog is filled from the current values, and they change only on OK; cancel leaves the
    // node untouched and returns false.
    krVolumeTriggerDialog dialog;
    dialog.VolumeType = volumeType;
    dialog.PositionX = offset.x;
    dialog.PositionY = offset.y;
    dialog.PositionZ = offset.z;
    dialog.PositionW = offset.w;
    dialog.Radius = radius;
    dialog.AutoDestroy = autoDestroy;
    if (dialog.DoModal() != ui::kIdOk) return false;
    volumeType = dialog.VolumeType;
    offset = {dialog.PositionX, dialog.PositionY, dialog.PositionZ, dialog.PositionW};
    radius = dialog.Radius;
    // Any non-zero dialog value is stored as 1, so autoDestroy stays 0 or 1.
    autoDestroy = dialog.AutoDestroy != 0 ? 1 : 0;
    UpdateTexts();
    return true;
}

void krEditVolumeTrigger::Read(krSerializeLoad& reader)
{
    // The base reads the saved values first, so the texts then show the loaded radius and flag,
    // not the constructor's.
    krVolumeTrigger::Read(reader);
    UpdateTexts();
}

void krEditVolumeTrigger::UpdateTexts()
{
    krString shown;
    // Two decimals; for example, a radius of 12.5 shows as "Radius: 12.50".
    textLines.SetLine(0, krString::Format(u"Radius: %.2f", double(radius)));
    // shown is the buffer handed to FormatBool for the flag's text.
    textLines.SetLine(1, krString::Format(u"Auto destroy : %ls", FormatBool(shown, autoDestroy)));
    // The colours are set again on every update, so the node shows the logic orange after a read
    // or a settings change as well.
    SetSelectedFillColor(node_colours::kLogicSelected);
    SetFillColor(node_colours::kLogicFill);
}

void krEditVolumeTrigger::SetPositionFromMessage(const krTriggerSendOrientationData& pose)
{
    // A camera that lost its way sends what no volume could be found at.
    const krVertex& p = pose.position;
    // All four components must be finite. A single NaN or infinity keeps the whole old offset, so
    // no component is taken on its own.
    if (std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z) && std::isfinite(p.w)) offset = p;
}
