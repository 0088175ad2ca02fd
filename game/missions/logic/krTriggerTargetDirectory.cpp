/*
 * Implements the game's target directory over the targets list that krTriggerTarget maintains. It
 * binds attachments by name, unbinds them by id, looks up a named position and reports the current
 * target's pose.
 */
#include "game/missions/logic/krTriggerTargetDirectory.h"

#include "game/base/krTargetAttachment.h"
#include "game/missions/logic/krTriggerTarget.h"

#include <algorithm>

krTriggerTargetDirectory::~krTriggerTargetDirectory()
{
    // Iterates over a copy because LeaveDirectory erases from targets during the loop.
    for (krTriggerTarget* target : std::vector<krTriggerTarget*>(targets))
        target->LeaveDirectory();
}

std::vector<int32_t> krTriggerTargetDirectory::Bind(const krString& name, krTargetAttachment& object)
{
    std::vector<int32_t> ids;
    for (krTriggerTarget* target : targets)
        if (target->name.Equals(name))
        {
            // Every target with the name is bound, replacing any earlier attachment. The ids
            // returned are what Unbind expects back.
            target->attachedObject = object.GetHandle();
            ids.push_back(target->GetEntityId());
        }
    return ids;
}

// Only targets that still hold this object's handle and are listed in ids are cleared, so a target
// rebound to another object keeps that binding.
void krTriggerTargetDirectory::Unbind(std::span<const int32_t> ids, const krTargetAttachment& object)
{
    // Handles are never reused, so a target of another scene with one of
    // these ids cannot be forwarding to the object.
    for (krTriggerTarget* target : targets)
        if (target->attachedObject == object.GetHandle() &&
            std::find(ids.begin(), ids.end(), target->GetEntityId()) != ids.end())
            target->attachedObject = 0;
}

bool krTriggerTargetDirectory::FindPosition(const krString& name, krVertex& position) const
{
    // With several targets of the name, the last one listed supplies the position.
    bool found = false;
    for (const krTriggerTarget* target : targets)
        if (target->name.Equals(name))
        {
            position = target->position;
            found = true;
        }
    return found;
}

bool krTriggerTargetDirectory::GetCurrentPose(krVertex& position, krQuaternion& orientation) const
{
    // current is set by krTriggerTarget::Forward for the length of a forwarded message.
    if (!current) return false;
    position = current->position;
    orientation = current->orientation;
    return true;
}
