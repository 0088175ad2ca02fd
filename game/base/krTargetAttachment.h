#pragma once
// An object that binds itself to a mission's trigger target to be updated and
// drawn at the target's place (the garage's presentation). The target keeps
// only its weak handle, so an object that is gone is never reached.
#include "engine/core/base/krMessageReceiver.h"
#include "engine/core/base/krWeakHandle.h"

class krTargetAttachment : public krMessageReceiver, public krWeakTarget<krTargetAttachment>
{
};
