/*
 * Holds the class id the game registers for key control in an atomic and hands a menu function
 * back as a key only when its own class id matches that one.
 */
#include "engine/menu/krMenuKeyControl.h"

#include "engine/core/base/krMessageReceiver.h"

#include <atomic>

namespace
{

std::atomic<int32_t> keyControlClassId{0};

} // namespace

void SetMenuKeyControlClass(int32_t classId)
{
    keyControlClassId.store(classId, std::memory_order_relaxed);
}

const krMenuKeyControl* AsMenuKeyControl(krMessageReceiver* function)
{
    const int32_t keyClass = keyControlClassId.load(std::memory_order_relaxed);
    if (function == nullptr || keyClass == 0 || function->GetClassId() != keyClass) return nullptr;
    return dynamic_cast<const krMenuKeyControl*>(function);
}
