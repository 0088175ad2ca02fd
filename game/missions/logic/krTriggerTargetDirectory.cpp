#include "game/missions/logic/krTriggerTargetDirectory.h"

#include "game/base/krTargetAttachment.h"
#include "game/missions/logic/krTriggerTarget.h"

#include <algorithm>

namespace
{
class TriggerTargets : public krTargetDirectory
{
public:
    std::vector<int32_t> Bind(const krString& name, krTargetAttachment& object) override
    {
        std::vector<int32_t> ids;
        for (krTriggerTarget* target : krTriggerTarget::targets)
            if (target->name.Equals(name))
            {
                target->attachedObject = object.GetHandle();
                ids.push_back(target->GetEntityId());
            }
        return ids;
    }

    void Unbind(std::span<const int32_t> ids, const krTargetAttachment& object) override
    {
        // Handles are never reused, so a target of another scene with one of
        // these ids cannot be forwarding to the object.
        for (krTriggerTarget* target : krTriggerTarget::targets)
            if (target->attachedObject == object.GetHandle() &&
                std::find(ids.begin(), ids.end(), target->GetEntityId()) != ids.end())
                target->attachedObject = 0;
    }

    bool FindPosition(const krString& name, krVertex& position) const override
    {
        bool found = false;
        for (const krTriggerTarget* target : krTriggerTarget::targets)
            if (target->name.Equals(name))
            {
                position = target->position;
                found = true;
            }
        return found;
    }

    bool GetCurrentPose(krVertex& position, krQuaternion& orientation) const override
    {
        const krTriggerTarget* current = krTriggerTarget::current;
        if (!current) return false;
        position = current->position;
        orientation = current->orientation;
        return true;
    }
};
} // namespace

krTargetDirectory& TriggerTargetDirectory()
{
    // Never destroyed: garages the scripts end at exit still let go of targets.
    static auto& directory = *new TriggerTargets;
    return directory;
}
