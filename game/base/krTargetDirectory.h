#pragma once
// A game's mission trigger targets: the live ones in construction order and
// the one forwarding an update or a draw now, with what the presentation
// objects of the rungs below the missions (the garage) reach of them: binding
// themselves to the targets of a name, letting go of them, where a named target
// stands, and the pose of the target forwarding to them. The game owns it and
// outlives its targets; the missions implement the operations. Objects that
// may outlive the game keep its weak handle.
#include "engine/core/base/krString.h"
#include "engine/core/base/krWeakHandle.h"
#include "engine/core/math/krQuaternion.h"
#include "engine/core/math/krVertex.h"

#include <cstdint>
#include <span>
#include <vector>

class krTargetAttachment;
class krTriggerTarget;

class krTargetDirectory : public krWeakTarget<krTargetDirectory>
{
public:
    krTargetDirectory() = default;
    krTargetDirectory(const krTargetDirectory&) = delete;
    krTargetDirectory& operator=(const krTargetDirectory&) = delete;
    virtual ~krTargetDirectory() = default;

    // Every live target whose name equals name apart from letter case forwards
    // to object from now on, in place of its earlier one; their entity ids in
    // target order.
    virtual std::vector<int32_t> Bind(const krString& name, krTargetAttachment& object) = 0;
    // Of the live targets with these entity ids, those that still forward to
    // object forward to nothing.
    virtual void Unbind(std::span<const int32_t> ids, const krTargetAttachment& object) = 0;
    // The position of the last live target whose name equals name apart from
    // letter case; false, with position untouched, when there is none.
    virtual bool FindPosition(const krString& name, krVertex& position) const = 0;
    // The target forwarding a message now; false when none is.
    virtual bool GetCurrentPose(krVertex& position, krQuaternion& orientation) const = 0;

    // Not owned; each target enters and leaves itself.
    std::vector<krTriggerTarget*> targets;
    krTriggerTarget* current = nullptr;
};
