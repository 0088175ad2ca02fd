/*
 * Finds the car body interface on a message receiver by a runtime type check.
 */
#include "game/base/views/krCarBodyView.h"

#include "engine/core/base/krMessageReceiver.h"

const krCarBodyView* AsCarBodyView(const krMessageReceiver* receiver)
{
    return dynamic_cast<const krCarBodyView*>(receiver);
}
