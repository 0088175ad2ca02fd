#include "game/base/views/krCarBodyView.h"

#include "engine/core/base/krMessageReceiver.h"
#include "game/base/views/krContactCar.h"

const krCarBodyView* AsCarBodyView(const krMessageReceiver* receiver)
{
    if (!receiver || receiver->GetClassId() != krContactCar::kCarClassId) return nullptr;
    return dynamic_cast<const krCarBodyView*>(receiver);
}
