/*
 * Edits the race's checkpoint and finish-line nodes. Each constructor registers its link lists by
 * kind, and each copy constructor copies the base trigger part and then its own saved fields by
 * hand. The checkpoint also handles the game's orientation message, taking position and rotation
 * from it, and rebuilds its one line after construction, Read and an accepted dialog. The finish
 * never writes its two lines, so it only recolours. Dialog flags pass through TickedByte, so they
 * are stored as 0 or 1.
 */
#include "editor/nodes/krEditRaceNodes.h"

#include "editor/dialogs/krNodeDialogs.h"
#include "editor/dialogs/krSettingsDialogs.h"
#include "editor/krFormatBool.h"
#include "editor/nodes/krNodeColours.h"

namespace
{

// Both nodes use the action colours; this is called wherever their texts would be refreshed.
void ColourRaceNode(krEditNode& node)
{
    node.SetSelectedFillColor(node_colours::kActionSelected);
    node.SetFillColor(node_colours::kActionFill);
}

// Folds any check state to 0 or 1; both 2 and -1 become 1.
uint8_t TickedByte(int32_t check)
{
    return check != 0 ? 1 : 0;
}

} // namespace

void krEditCheckpoint::DeclareMessages(krMessageDeclarer<krEditCheckpoint>& messages)
{
    // Only the checkpoint handles krTriggerSendOrientation; the finish declares the shared node
    // messages alone.
    messages.Handle<krTriggerSendOrientation, &krEditCheckpoint::SetOrientationFromMessage>();
    DeclareNodeMessages(messages);
}

krEditCheckpoint::krEditCheckpoint()
{
    textLines.SetCount(1);
    UpdateTexts();
    // Lets the checkpoint link to any node without the target's consent.
    unconditionalLinks = true;
    AddLinkStorage(&krTrigger::links, krLinkKind::Normal);
    // Alternate links get their own list, kept apart from the normal links.
    AddLinkStorage(&krCheckpoint::alternateLinks, krLinkKind::Alternate);
}

krEditCheckpoint::krEditCheckpoint(const krEditCheckpoint& source) : krEditTrigger(source)
{
    // krTrigger::operator= copies the base trigger's part; the checkpoint's own saved fields and
    // alternate links follow one by one.
    krTrigger::operator=(source);
    position = source.position;
    rotation = source.rotation;
    size = source.size;
    meshName = source.meshName;
    soundName = source.soundName;
    hudTextureName = source.hudTextureName;
    visualTextureName = source.visualTextureName;
    alternateLinks = source.alternateLinks;
    alwaysVisible = source.alwaysVisible;
    rotate = source.rotate;
    time = source.time;
    sphereCheckPoint = source.sphereCheckPoint;
    planeCheckPoint = source.planeCheckPoint;
}

void krEditCheckpoint::Read(krSerializeLoad& reader)
{
    krCheckpoint::Read(reader);
    UpdateTexts();
}

bool krEditCheckpoint::ShowSettings(ui::WindowId /*parent*/)
{
    krCheckpointDialog dialog;
    dialog.Mesh = meshName.ToUtf8();
    dialog.Sound = soundName.ToUtf8();
    dialog.Hud = hudTextureName.ToUtf8();
    dialog.Visual = visualTextureName.ToUtf8();
    // Flags go to the dialog as 0 or 1 bytes, whatever nonzero value they held.
    dialog.AlwaysVisible = TickedByte(alwaysVisible);
    dialog.Rotate = TickedByte(rotate);
    dialog.SphereCheckPoint = TickedByte(sphereCheckPoint);
    dialog.PlaneCheckPoint = TickedByte(planeCheckPoint);
    dialog.Size = size;
    dialog.Time = time;
    // On cancel no field changes and false is returned.
    if (dialog.DoModal() != ui::kIdOk) return false;
    meshName = krString::FromUtf8(dialog.Mesh.c_str());
    soundName = krString::FromUtf8(dialog.Sound.c_str());
    hudTextureName = krString::FromUtf8(dialog.Hud.c_str());
    visualTextureName = krString::FromUtf8(dialog.Visual.c_str());
    // Written back folded to 0 or 1, so FormatBool and later saves see only those values.
    alwaysVisible = TickedByte(dialog.AlwaysVisible);
    rotate = TickedByte(dialog.Rotate);
    sphereCheckPoint = TickedByte(dialog.SphereCheckPoint);
    planeCheckPoint = TickedByte(dialog.PlaneCheckPoint);
    size = dialog.Size;
    time = dialog.Time;
    UpdateTexts();
    return true;
}

// Takes position and orientation from the pose; the line is not rebuilt because it shows only
// alwaysVisible.
void krEditCheckpoint::SetOrientationFromMessage(const krTriggerSendOrientationData& pose)
{
    position = pose.position;
    rotation = pose.orientation;
}

void krEditCheckpoint::UpdateTexts()
{
    krString shown;
    // An alwaysVisible of 1 shows as "AlwaysRender = True", 0 as "False".
    textLines.SetLine(0, krString::Format(u"AlwaysRender = %ls", FormatBool(shown, alwaysVisible)));
    ColourRaceNode(*this);
}

void krEditFinish::DeclareMessages(krMessageDeclarer<krEditFinish>& messages)
{
    DeclareNodeMessages(messages);
}

krEditFinish::krEditFinish()
{
    // Nothing in this file fills these two lines, so the finish shows them blank.
    textLines.SetCount(2);
    ColourRaceNode(*this);
    unconditionalLinks = true;
    AddLinkStorage(&krTrigger::links, krLinkKind::Normal);
    // Each kind has its own list: Subject goes to extraLinks, Target to lapLinks and Alternate to
    // racerSources.
    AddLinkStorage(&krFinish::extraLinks, krLinkKind::Subject);
    AddLinkStorage(&krFinish::lapLinks, krLinkKind::Target);
    AddLinkStorage(&krFinish::racerSources, krLinkKind::Alternate);
}

krEditFinish::krEditFinish(const krEditFinish& source) : krEditTrigger(source)
{
    // The base trigger's part is copied first, then the three extra link lists and the three
    // settings.
    krTrigger::operator=(source);
    extraLinks = source.extraLinks;
    lapLinks = source.lapLinks;
    racerSources = source.racerSources;
    lapCount = source.lapCount;
    trackDirection = source.trackDirection;
    aiLookAheadTime = source.aiLookAheadTime;
}

void krEditFinish::Read(krSerializeLoad& reader)
{
    krFinish::Read(reader);
    // The finish has no text to rebuild, so Read only recolours it.
    ColourRaceNode(*this);
}

bool krEditFinish::ShowSettings(ui::WindowId /*parent*/)
{
    krFinishDialog dialog;
    dialog.LapCount = lapCount;
    dialog.TrackDirection = trackDirection;
    dialog.AILookAheadTime = aiLookAheadTime;
    if (dialog.DoModal() != ui::kIdOk) return false;
    lapCount = dialog.LapCount;
    trackDirection = dialog.TrackDirection;
    aiLookAheadTime = dialog.AILookAheadTime;
    // All three settings change together, and only on OK.
    ColourRaceNode(*this);
    return true;
}
