#include "engine/menu/krMenuKeyControl.h"

#include "engine/core/base/krMessageReceiver.h"

const krMenuKeyControl* AsMenuKeyControl(krMessageReceiver* function)
{
    if (function == nullptr || function->GetClassId() != kKeyControlClassId) return nullptr;
    return dynamic_cast<const krMenuKeyControl*>(function);
}
