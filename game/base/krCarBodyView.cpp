/*
 * Casts a message receiver to a car body view, but only when its class id is the contact car's;
 * null otherwise.
 */
#include "game/base/krCarBodyView.h"

#include "engine/core/base/krMessageReceiver.h"
#include "game/base/krContactCar.h"

const krCarBodyView* AsCarBodyView(const krMessageReceiver* receiver)
{
    if (!receiver || receiver->GetClassId() != krContactCar::kCarClassId) return nullptr;
    return dynamic_cast<const krCarBodyView*>(receiver);
}
